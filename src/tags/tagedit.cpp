// Editing a component's tag number through the project database's tag-number object.
#include "tags/tags.h"

#include "automation/resume.h"
#include "binding/kinds.h"
#include "binding/protocolitems.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "forms/platform.h"
#include "host/recordset.h"

namespace ZodeUtil {

using automation::AutomationError;
using automation::step;

namespace {

// Raises the "not set" error in place of returning null, so callers can chain on the result; they
// must run inside a step or a try block, as must callers of the two functions below.
forms::Form &currentDialog()
{
    forms::Form *dialog = state().dispatch.CurrentDialog;
    if (!dialog) throw AutomationError::notSet();
    return *dialog;
}

host::TagNumberObjectPtr tagObject()
{
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) throw AutomationError::notSet();
    host::TagNumberObjectPtr tag = db->TagObject();
    if (!tag) throw AutomationError::notSet();
    return tag;
}

host::VariablesPtr currentDataList()
{
    const host::VariablesPtr list = state().load.CurrentDataList;
    if (!list) throw AutomationError::notSet();
    return list;
}

// The value of the first item named exactly "KEYTAG"; "" when there is none.
QString exactKeytag()
{
    // The name is compared with its case, unlike in DataListHasItem and SetDataListValue: an item
    // called "Keytag" is not found here.
    for (const host::ItemPtr &item : currentDataList()->items())
        if (item->name() == items::KEYTAG) return item->value().toText();
    return QString();
}

} // namespace

// Sets up the project's tag object, lets it prompt, then reads the number back and carries it into
// the dialog and the shared state. Each setting is a step of its own, so one that the object
// refuses does not stop the rest. Without a tag object every onTag step fails, asked stays false
// and no number is changed.
void EditTagNumber()
{
    auto &tags = state().tags;
    QString oldTagNo;
    step([&] { oldTagNo = currentDialog().at(tagfields::Tag_no).text(); });
    // The number before an earlier change of this display stays remembered until another change
    // replaces it, so that a later prompt left without a new number does not lose it for the save.

    host::TagNumberObjectPtr tag;
    step([&] { tag = tagObject(); });
    const auto onTag = [&](const std::function<void(host::TagNumberObject &)> &f) {
        step([&] {
            if (!tag) throw AutomationError::notSet();
            f(*tag);
        });
    };
    onTag([](host::TagNumberObject &t) { t.setAdvanceTagNo(false); });
    onTag([](host::TagNumberObject &t) { t.setCreateRecord(false); });
    onTag(
        [](host::TagNumberObject &t) { t.setTagCaption(TranslateMod::Translate(QStringLiteral("Edit Tag Number"))); });
    onTag([](host::TagNumberObject &t) { t.setTagType(currentDialog().name()); });
    onTag([&](host::TagNumberObject &t) { t.setTagno(oldTagNo); });
    onTag([](host::TagNumberObject &t) { t.setCreateTagLink(0); });
    onTag([](host::TagNumberObject &t) { t.setPromptMode(2); });
    onTag([](host::TagNumberObject &t) { t.setExistingTag(true); });

    QString keytag;
    step([&] { keytag = exactKeytag(); });
    // An empty keytag, as when the data list has none, gives an empty tag code rather than a
    // query.
    onTag([&](host::TagNumberObject &t) { t.setTagCode(ReadTagCode(keytag)); });

    bool asked = false;
    onTag([&](host::TagNumberObject &t) {
        t.CreateTagNo();
        // Set after the call has returned, so an error raised by the prompt leaves it false.
        asked = true;
    });

    QString newTagNo;
    onTag([&](host::TagNumberObject &t) { newTagNo = t.tagno(); });
    // ExistingTag and CreateTagLink get other values than during the prompt. These steps run after
    // a failed prompt as well.
    onTag([](host::TagNumberObject &t) { t.setExistingTag(false); });
    onTag([](host::TagNumberObject &t) { t.setCreateTagLink(2); });

    // A prompt that failed leaves the number it was given in tagno: that is no answer of the person's.
    if (asked && !newTagNo.isEmpty()) {
        step([&] { currentDialog().at(tagfields::Tag_no).setText(newTagNo); });
        // Only the new number is trimmed for the comparison: with "P-101" before, "P-101 " is no
        // change, while "P-102" sets "REN" and remembers "P-101".
        if (oldTagNo != newTagNo.trimmed()) {
            step([&] { currentDialog().at(tagfields::Proj_stat).setText(QStringLiteral("REN")); });
            tags.PreviousTagNo = oldTagNo;
            tags.TagNoChanged = true;
        }
        // Must follow the change of Tag_no, since it parses the text found in that box. It also
        // runs when the number came back unchanged.
        step([] { RefreshTagCodes(); });
    }

    tag.reset();
    // Sent however the prompt ended, also after an error or an empty answer.
    step([] { forms::SendKeys(QStringLiteral("{TAB}")); });
}

// Runs as one try block, so the order decides what survives an error: the TAG_CODE item is written
// first, then the parts one by one. An error at the third part leaves the first two copied.
void RefreshTagCodes()
{
    try {
        host::TagNumberObjectPtr tag = tagObject();
        const host::VariablesPtr list = currentDataList();
        const QString codes = tag->Tag_Codes();
        // The check ignores case, so an item already there under another spelling is meant to be
        // set rather than added a second time.
        if (DataListHasItem(items::TAG_CODE))
            list->item(items::TAG_CODE)->setValue(codes);
        else
            list->add(items::TAG_CODE, automation::Variant(codes), items::TAG_CODE);

        forms::Form &dialog = currentDialog();
        // The codes and the number are handed to the object before ParseTagNoList is asked for the
        // parts.
        tag->setTagCode(codes);
        tag->setTagno(dialog.at(tagfields::Tag_no).text());

        // Each part goes to the first data list item of its name and to every text box of that
        // name, case ignored. A part "Area" fills a text box "AREA", but not a combo box or label
        // so called. Parts without an item are not added to the list.
        for (const host::TagPart &part : tag->ParseTagNoList()) {
            const QString value = part.Value.toText();
            SetDataListValue(part.Name, value);
            const QString upper = part.Name.toUpper();
            for (forms::Control *control : dialog.controls())
                if (control->name().toUpper() == upper && control->kindName().toUpper() == QLatin1String("TEXTBOX"))
                    control->setText(value);
        }
    } catch (const AutomationError &) {
        // What was copied so far stays.
    }
}

bool DataListHasItem(const QString &name)
{
    try {
        const QString wanted = name.toUpper();
        for (const host::ItemPtr &item : currentDataList()->items())
            if (item->name().toUpper() == wanted) return true;
    } catch (const AutomationError &) {
    }
    // Reached also when there is no data list or an item cannot be read, so false does not prove
    // that the item is missing.
    return false;
}

void SetDataListValue(const QString &name, const QString &value)
{
    try {
        const QString wanted = name.toUpper();
        for (const host::ItemPtr &item : currentDataList()->items()) {
            if (item->name().toUpper() == wanted) {
                item->setValue(value);
                return;
            }
        }
    } catch (const AutomationError &) {
    }
}

// Every failure gives the same empty text as a missing row, so a caller cannot tell them apart.
QString ReadTagCode(const QString &keytag)
{
    // No register row can hold a keytag that no statement can carry.
    if (keytag.isEmpty() || !data::isSqlWritable(keytag)) return QString();
    try {
        const host::ProjectDBPtr db = state().entry.CurrentProjDb;
        if (!db) return QString();
        const QString table = tagObject()->tagreg_tab();
        // The table name goes into the statement unquoted, where sqlText cannot help, so only a
        // plain identifier is let through.
        if (!data::isPlainIdentifier(table)) return QString();
        automation::Variant result;
        if (!db->ExecuteSQL(
                QStringLiteral("select tag_code from %1 where Keytag = %2").arg(table, data::sqlText(keytag)), result))
            return QString();
        const host::RecordsetPtr rs = host::recordsetIn(result);
        if (!rs) return QString();
        QString code;
        // Only the first row is read.
        if (!rs->eof()) code = rs->value(QStringLiteral("Tag_Code")).toText().trimmed();
        rs->Close();
        return code;
    } catch (const AutomationError &) {
        return QString();
    }
}

} // namespace ZodeUtil
