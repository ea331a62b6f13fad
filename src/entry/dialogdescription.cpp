// What a dialog shows, read off its control table: the tab control's tabs, and on each the controls that
// show a data list item, with the caption the person reads beside them.
#include "automation/error.h"
#include "binding/protocol.h"
#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "entry/componentdialogs.h"
#include "links/lookups.h"

#include <QHash>
#include <utility>

namespace {

// The kind of a control that shows an item; empty for one that shows none (a caption, a button, a line).
QString kindOf(const forms::ControlDef &d)
{
    const bool familyMember = (d.flags & forms::ShowsOtherField) != 0 && !ZodeUtil::HiddenFieldOf(d.name).isEmpty();
    switch (d.kind) {
    case forms::Kind::TextBox:
        if (d.flags & forms::Hidden) return {};
        return (d.flags & forms::MultiLine) ? QStringLiteral("multiLineText") : QStringLiteral("text");
    case forms::Kind::Label:
        return (d.flags & forms::Border) && d.caption.isEmpty() ? QStringLiteral("value") : QString();
    case forms::Kind::ListBox: return QStringLiteral("list");
    case forms::Kind::ComboBox:
        // A family's two members are one field; a stream list that edits other fields is a field of its own.
        if (familyMember) return d.index == 0 ? QStringLiteral("lookup") : QString();
        return (d.flags & forms::DropDownList) ? QStringLiteral("choice") : QStringLiteral("combo");
    case forms::Kind::DocGrid:
    case forms::Kind::DataGrid: return QStringLiteral("grid");
    default: return {};
    }
}

// The entries of the dialog's choice-only lists (a lookup family's by its hidden field), by item in upper
// case, as its own fills list them when it opens: the project's lists (streams) and the lookup families.
// Nothing while the dialog is up, whose lists are the person's, or when a fill fails.
QHash<QString, QStringList> projectEntries(forms::Form &dialog)
{
    QHash<QString, QStringList> entries;
    if (dialog.isLoaded()) return entries;
    // The fills read the data list being edited (the stream chosen); describing, none is.
    struct NoDataList {
        host::VariablesPtr kept = std::exchange(ZodeUtil::state().load.CurrentDataList, nullptr);
        ~NoDataList() { ZodeUtil::state().load.CurrentDataList = kept; }
    } noDataList;
    dialog.load();
    try {
        ZodeUtil::protocolOf(dialog).FillProjectLists();
        for (const ZodeUtil::ComboFamily &family : ZodeUtil::ComboFamilies())
            if (dialog.control(family.family)) ZodeUtil::FillComboFamily(dialog, family);
        for (const forms::ControlDef &d : dialog.table()) {
            if (d.kind != forms::Kind::ComboBox || !(d.flags & forms::DropDownList)) continue;
            const QString hidden = ZodeUtil::HiddenFieldOf(d.name);
            const bool familyMember = (d.flags & forms::ShowsOtherField) != 0 && !hidden.isEmpty();
            const QString item = familyMember ? hidden : d.name;
            const forms::Control *list = familyMember ? dialog.control(d.name, d.index) : dialog.control(d.name);
            if (item.isEmpty() || !list) continue;
            QStringList shown;
            for (int i = 0; i < list->listCount(); ++i) shown << list->list(i);
            entries.insert(item.toUpper(), shown);
        }
    } catch (const automation::AutomationError &) {
        entries.clear();
    }
    dialog.unload();
    return entries;
}

} // namespace

ComponentDialogs::DialogDescription ComponentDialogs::describe(const QString &dialogName, bool projectChoices)
{
    DialogDescription description;
    const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(dialogName.trimmed());
    if (!entry) return description;
    const forms::Form &dialog = ZodeUtil::dialogObject(*entry);
    description.form = dialogName.trimmed().toUpper();
    description.caption = dialog.definition().caption;

    QHash<QString, QString> labels;
    for (const FieldLabel &f : fieldLabels(dialogName)) labels.insert(f.field.toUpper(), f.label);

    const QHash<QString, QStringList> entries =
        projectChoices ? projectEntries(ZodeUtil::dialogObject(*entry)) : QHash<QString, QStringList>();
    const forms::ControlTable &table = dialog.table();
    QString tabControl;
    for (const forms::ControlDef &d : table)
        if (d.kind == forms::Kind::TabControl) {
            tabControl = d.name;
            for (const QString &caption : d.caption.split(QLatin1Char('|'))) description.tabs.push_back({caption, {}});
            break;
        }
    // A control in a frame stands on the tab its frame stands on.
    QHash<QString, const forms::ControlDef *> frames;
    for (const forms::ControlDef &d : table)
        if (d.kind == forms::Kind::Frame) frames.insert(d.name.toUpper(), &d);
    const auto tabOf = [&](const forms::ControlDef &control) {
        const forms::ControlDef *at = &control;
        for (int depth = 0; depth < 8 && at; ++depth) {
            if (!tabControl.isEmpty() && at->container.compare(tabControl, Qt::CaseInsensitive) == 0) return at->tab;
            at = frames.value(at->container.toUpper());
        }
        return -1;
    };
    for (const forms::ControlDef &d : table) {
        const QString kind = kindOf(d);
        if (kind.isEmpty()) continue;
        DescribedField field;
        // A lookup family's combo boxes show and edit its hidden field: that is the item.
        field.item = kind == QLatin1String("lookup") ? ZodeUtil::HiddenFieldOf(d.name) : d.name;
        field.label = labels.value(field.item.toUpper());
        field.kind = kind;
        field.maxLength = d.maxLength;
        field.choiceOnly = kind == QLatin1String("choice");
        field.readOnly = kind == QLatin1String("value") || (d.flags & forms::Disabled) != 0;
        const auto listed = entries.constFind(field.item.toUpper());
        if ((field.choiceOnly || kind == QLatin1String("lookup")) && listed != entries.cend()) {
            field.hasChoices = true;
            field.choices = *listed;
        }
        const int tab = tabOf(d);
        if (tab >= 0 && tab < description.tabs.size())
            description.tabs[tab].fields.push_back(field);
        else
            description.frameFields.push_back(field);
    }
    return description;
}
