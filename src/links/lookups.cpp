#include "links/lookups.h"

#include "automation/error.h"
#include "automation/registry.h"
#include "automation/resume.h"
#include "core/state.h"
#include "forms/heldnotifications.h"
#include "host/application.h"
#include "host/progids.h"
#include "host/recordset.h"

#include <QDialog>
#include <QSet>

namespace ZodeUtil {

using automation::AutomationError;
using automation::Variant;

namespace {

const QString DefaultColumn = QStringLiteral("NAME");

host::ProjectDBPtr project()
{
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) throw AutomationError::notSet();
    return db;
}

bool settingIsOn(const QString &key, const QSet<QString> &onValues)
{
    return onValues.contains(project()->getini(QStringLiteral("General"), key).toUpper());
}

forms::Control &typingMember(forms::Form &dialog, const QString &family) { return dialog.at(family, 0); }
forms::Control &choiceMember(forms::Form &dialog, const QString &family) { return dialog.at(family, 1); }

// The first steps of both fills: the hidden field out of sight, both members emptied, member 0 showing
// the value.
void emptyFamily(forms::Form &dialog, const QString &family, const QString &hiddenField)
{
    forms::Control &hidden = dialog.at(hiddenField);
    hidden.setVisible(false);
    forms::Control &typing = typingMember(dialog, family);
    typing.clear();
    typing.setText(hidden.text());
    choiceMember(dialog, family).clear();
}

void listInFamily(forms::Form &dialog, const QString &family, const QStringList &entries)
{
    typingMember(dialog, family).addItems(entries);
    choiceMember(dialog, family).addItems(entries);
}

// Member 1 selects the first entry equal to the text or gets it added and selected; an empty text
// changes nothing.
void chooseText(forms::Form &dialog, const QString &family, const QString &text)
{
    if (text.isEmpty()) return;
    forms::Control &choice = choiceMember(dialog, family);
    const int count = choice.listCount();
    for (int i = 0; i < count; ++i) {
        if (choice.list(i) == text) {
            choice.setListIndex(i);
            return;
        }
    }
    // Member 1 holds at most one value beyond the lookup (member 0 holds the lookup alone): a value
    // brought in step while the person types replaces the one added before instead of piling up.
    const int listed = typingMember(dialog, family).listCount();
    for (int extra = choice.listCount() - 1; extra >= listed; --extra) choice.removeItem(extra);
    choice.addItem(text);
    choice.setListIndex(choice.listCount() - 1);
}

// Member 0 takes the text; member 1 selects the first entry equal to it or gets it added and selected.
void showText(forms::Form &dialog, const QString &family, const QString &text)
{
    typingMember(dialog, family).setText(text);
    chooseText(dialog, family, text);
}

// The rows read for this fill earlier in the same preparation of the dialog's window, or nullptr.
const QStringList *preparedRows(forms::Form &dialog, const QString &key)
{
    LookupRows &kept = state().lookupRows;
    if (!kept.Window) kept.Rows.clear(); // the window they were read for is gone
    QWidget *window = dialog.window();
    if (!window || window->isVisible() || kept.Window != window) return nullptr;
    const auto found = kept.Rows.constFind(key);
    return found == kept.Rows.cend() ? nullptr : &*found;
}

// Rows read while the window is not up yet serve the other fills of its preparation.
void keepRows(forms::Form &dialog, const QString &key, const QStringList &rows)
{
    LookupRows &kept = state().lookupRows;
    QWidget *window = dialog.window();
    if (!window || window->isVisible()) return;
    if (kept.Window != window) {
        kept.Rows.clear();
        kept.Window = window;
    }
    kept.Rows.insert(key, rows);
}

const QString SpecServerRows = QStringLiteral("\nspec server");

// Closes the recordset however the fill ends.
struct Closing {
    host::RecordsetPtr rs;
    ~Closing()
    {
        if (rs) automation::step([this] { rs->Close(); });
    }
};

} // namespace

const QVector<ComboFamily> &ComboFamilies()
{
    static const QVector<ComboFamily> families{SpecFamily, NominalSpecFamily, AreaFamily, ServiceFamily};
    return families;
}

QString HiddenFieldOf(const QString &family)
{
    for (const ComboFamily &f : ComboFamilies())
        if (f.family.compare(family, Qt::CaseInsensitive) == 0) return f.hiddenField;
    return QString();
}

void ReadEditOptions()
{
    static const QSet<QString> noEditValues{"1", "ON", "YES", "EDIT", "TRUE"};
    static const QSet<QString> inSyncValues{"1", "ON", "YES", "INSYNC", "TRUE"};
    EditOptions &options = state().options;
    options.NoEditOfPullDownLists = settingIsOn(QStringLiteral("NoEditOfZodePullDownList"), noEditValues);
    options.SpecFieldsInSync = settingIsOn(QStringLiteral("SpecFieldsInSyncInZode"), inSyncValues);
}

void FillComboFamilyFromQuery(forms::Form &dialog, const QString &family, const QString &hiddenField,
                              const QString &query, const QString &column)
{
    // What the fill shows must not reach the hidden fields through the family's own mirroring.
    forms::HeldNotifications held(dialog, {family});
    Closing closing;
    // The rows are read first and listed in one go: a combo box takes a hundred thousand entries at
    // once far faster than one by one.
    QStringList entries;
    bool listed = false;
    try {
        emptyFamily(dialog, family, hiddenField);
        const QString name = column.isEmpty() ? DefaultColumn : column;
        const QString key = family.toUpper() + QLatin1Char('\n') + query + QLatin1Char('\n') + name;
        if (const QStringList *rows = preparedRows(dialog, key)) {
            listed = true;
            listInFamily(dialog, family, *rows);
            ShowFieldInComboFamily(dialog, family, hiddenField);
            return;
        }
        Variant variable = Variant::nothing();
        const bool ok = project()->ExecuteSQL(query, variable);
        closing.rs = host::recordsetIn(variable);
        if (!ok || !closing.rs) return;
        host::Recordset &rs = *closing.rs;
        // An empty table has no first row to move to; its family still shows the stored value.
        if (!rs.eof()) rs.MoveFirst();
        while (!rs.eof()) {
            entries.append(rs.value(name).toText());
            rs.MoveNext();
        }
        listed = true;
        keepRows(dialog, key, entries);
        listInFamily(dialog, family, entries);
        ShowFieldInComboFamily(dialog, family, hiddenField);
    } catch (const AutomationError &) {
        // The rows read before the failure stay listed; member 1 shows the value only after a full fill.
        if (!listed) automation::step([&] { listInFamily(dialog, family, entries); });
    }
}

void FillComboFamilyFromSpecServer(forms::Form &dialog, const QString &family, const QString &hiddenField)
{
    forms::HeldNotifications held(dialog, {family});
    try {
        emptyFamily(dialog, family, hiddenField);
        const QString key = family.toUpper() + SpecServerRows;
        if (const QStringList *rows = preparedRows(dialog, key)) {
            listInFamily(dialog, family, *rows);
            ShowFieldInComboFamily(dialog, family, hiddenField);
            return;
        }
        std::shared_ptr<host::SpecServer> server;
        try {
            server = std::dynamic_pointer_cast<host::SpecServer>(automation::createObject(host::progid::SpecServer));
        } catch (const AutomationError &) {
        }
        if (!server) return;
        server->setProjDb(project());
        QStringList entries;
        for (const host::SpecElement &spec : server->Specs()) entries.append(spec.Name);
        keepRows(dialog, key, entries);
        listInFamily(dialog, family, entries);
        ShowFieldInComboFamily(dialog, family, hiddenField);
    } catch (const AutomationError &) {
    }
}

void FillComboFamily(forms::Form &dialog, const ComboFamily &family)
{
    if (family.query.isEmpty())
        FillComboFamilyFromSpecServer(dialog, family.family, family.hiddenField);
    else
        FillComboFamilyFromQuery(dialog, family.family, family.hiddenField, family.query, DefaultColumn);
}

void ShowFieldInComboFamily(forms::Form &dialog, const QString &family, const QString &hiddenField)
{
    forms::HeldNotifications held(dialog, {family});
    automation::step([&] { showText(dialog, family, dialog.at(hiddenField).text()); });
}

void SyncSpecFamily(forms::Form &dialog, const QString &partnerFamily, const QString &sourceHiddenField)
{
    if (!state().options.SpecFieldsInSync) return;
    const QString partnerHidden = HiddenFieldOf(partnerFamily);
    forms::HeldNotifications held(dialog, {partnerFamily});
    automation::step([&] {
        const QString text = dialog.at(sourceHiddenField).text();
        showText(dialog, partnerFamily, text);
        // An emptied value leaves the partner's list without a choice rather than showing the old one.
        if (text.isEmpty()) choiceMember(dialog, partnerFamily).setListIndex(-1);
        if (!partnerHidden.isEmpty()) dialog.at(partnerHidden).setText(text);
    });
}

void ClearComboSelections(forms::Form &dialog)
{
    QList<forms::Control *> combos;
    for (forms::Control *control : dialog.controls())
        if (control->kind() == forms::Kind::ComboBox) combos.append(control);
    // Replacing an empty selection changes no text, yet the toolkit reports it as a change; were that
    // passed on, a family's typing member would put its older text over the person's choice.
    forms::HeldNotifications held(combos);
    for (forms::Control *control : combos) {
        automation::step([&] { control->setSelLength(0); });
        automation::step([&] { control->setSelText(QString()); });
        automation::step([&] { control->setSelStart(0); });
    }
}

void ShowComboFamilyMembers(forms::Form &dialog, const QStringList &families)
{
    const bool choiceOnly = state().options.NoEditOfPullDownLists;
    for (const QString &family : families) {
        automation::step([&] {
            // A family edits its hidden field, so it is usable exactly when that field is.
            const QString hidden = HiddenFieldOf(family);
            const bool usable = hidden.isEmpty() || dialog.at(hidden).enabled();
            for (int member = 0; member < 2; ++member) {
                forms::Control &c = dialog.at(family, member);
                c.setVisible((member == 1) == choiceOnly);
                c.setEnabled(usable);
            }
        });
    }
}

void ConnectComboFamily(forms::Form &dialog, const ComboFamily &family)
{
    forms::Form *form = &dialog;
    auto take = [form, family](forms::Control &from, const QString &text) {
        automation::step([&] {
            // Only a change is passed on: the toolkit also reports a choice when member 0 merely
            // loses the focus showing a listed name, which must not overwrite the partner's value.
            forms::Control &hidden = form->at(family.hiddenField);
            if (hidden.text() == text) return;
            hidden.setText(text);
            // The other member shows the value too: one left showing the old value would hand it back
            // to the hidden field whenever the toolkit reports its text or choice again.
            automation::step([&] {
                forms::HeldNotifications held(*form, {family.family});
                if (from.index() != 0) {
                    typingMember(*form, family.family).setText(text);
                } else if (text.isEmpty()) {
                    choiceMember(*form, family.family).setListIndex(-1);
                } else {
                    chooseText(*form, family.family, text);
                }
            });
            if (!family.partner.isEmpty()) SyncSpecFamily(*form, family.partner, family.hiddenField);
        });
    };
    dialog.on(family.family, forms::Event::Click, [take](forms::Control &c) {
        const int chosen = c.listIndex();
        if (chosen >= 0) take(c, c.list(chosen));
    });
    dialog.on(family.family, forms::Event::Change, [take](forms::Control &c) {
        if (c.index() == 0) take(c, c.text());
    });
}

} // namespace ZodeUtil
