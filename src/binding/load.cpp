// Loading a data list into a dialog: every control shows the item of its field name.
#include "binding/binding.h"

#include "automation/resume.h"
#include "binding/kinds.h"
#include "binding/selections.h"
#include "core/state.h"
#include "forms/heldnotifications.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <utility>

namespace ZodeUtil {

using namespace kinds;

namespace {

const QString CaptionMark = QStringLiteral("**");

// A Null value shows as the empty text. Letting it raise would abandon the load, and the save would then
// write the empty text boxes of every later item over their values.
QString shownText(const automation::Variant &value) { return value.isNull() ? QString() : value.toText(); }

bool isDocumentValueLabel(const forms::Control &label)
{
    static const QStringList names{QStringLiteral("DOC_DESC"), QStringLiteral("DOC_TYPE"), QStringLiteral("DOC_FNAME"),
                                   QStringLiteral("DOC_ID"), QStringLiteral("REGAPP")};
    return names.contains(label.name().toUpper());
}

// The rows a fill adds to its lists, added in one go per list when something could next look at them: a
// list told of each row on its own lays itself out again per row. Nothing that runs a handler or reads a
// list happens while rows are held: every such step of the fill empties the batch first. Between those
// steps no control comes or goes, so the control of each item name met is looked up once.
class RowBatch {
public:
    RowBatch() = default;
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;
    // Rows are still held here only when the fill ends with an error: the rows added before it stay, as
    // they would have been added one by one. Only list and combo boxes are given rows, and their batched
    // add raises nothing.
    ~RowBatch() { flush(); }

    void add(forms::Control &control, const QString &row)
    {
        if (held_.isEmpty() || held_.last().control != &control) {
            for (Held &h : held_)
                if (h.control == &control) {
                    h.rows.append(row);
                    return;
                }
            held_.append(Held{&control, {}});
        }
        held_.last().rows.append(row);
    }

    forms::Control *controlOf(forms::Form &dialog, const QString &itemName)
    {
        const auto known = controls_.constFind(itemName);
        if (known != controls_.cend()) return *known;
        forms::Control *control = ControlOfField(dialog, FieldNameOf(itemName));
        controls_.insert(itemName, control);
        return control;
    }

    void flush()
    {
        controls_.clear();
        const QList<Held> held = std::exchange(held_, {});
        for (const Held &h : held)
            if (h.control) h.control->addItems(h.rows);
    }

private:
    struct Held {
        QPointer<forms::Control> control;
        QStringList rows;
    };
    QList<Held> held_;
    QHash<QString, forms::Control *> controls_;
};

// Row 0 becomes the chosen row of a list box once per fill: every later entry of the fill finds it chosen
// already, and choosing it again would change nothing (it fires no Click), so it is not asked for again.
// Should a Click handler have chosen another row meanwhile, row 0 is chosen again as before.
//
// Only the row a top-level entry's list gets from the load of the data list raises its Click (the
// dialogs' handlers make that entry the current one). A row chosen for an entry inside an entry, or
// while SelectListEntry loads an entry, raises none: its handler would select the outer entry, whose
// load chooses the same row again, and so on without end.
void selectFirstRow(forms::Control &control, RowBatch &batch, bool quiet)
{
    if (!isListBox(control)) {
        // A combo box showing row 0 already takes nothing from choosing it again.
        if (control.listIndex() == 0) return;
        batch.flush();
        if (control.listCount() == 0) return; // a list left without rows has no row to choose
        std::optional<forms::HeldNotifications> held;
        if (quiet) held.emplace(QList<forms::Control *>{&control});
        control.setListIndex(0);
        return;
    }
    if (control.listIndex() == 0 && control.selected(0)) return;
    batch.flush();
    if (control.listCount() == 0) return;
    std::optional<forms::HeldNotifications> held;
    if (quiet) held.emplace(QList<forms::Control *>{&control});
    control.setSelected(0, true);
}

bool loadNestedList(const host::ItemPtr &entry, forms::Form &dialog, bool inner, RowBatch &batch);

} // namespace

bool LoadItemOrSkip(const host::ItemPtr &item, forms::Form &dialog)
{
    auto &unloaded = state().load.UnloadedItems;
    if (automation::step([&] { LoadItem(item, dialog); })) {
        unloaded.remove(item.get());
        return true;
    }
    unloaded.insert(item.get());
    return false;
}

void LoadDataList(const host::VariablesPtr &dataList, forms::Form &dialog)
{
    // A display that ended with Cancel or the close box after a tag change leaves the tag-change state set;
    // a fresh load starts without it so that it never reaches the save of a later edit call.
    state().tags.TagNoChanged = false;
    state().tags.PreviousTagNo.clear();

    auto &load = state().load;
    load.UnloadedItems.clear();
    ClearDialog(dialog);
    load.CurrentDataList = dataList;
    load.LoadedDialog = &dialog;
    if (!dataList) throw automation::AutomationError::notSet();

    // Item by item: a value one control cannot take costs that item alone, never the items after it.
    RowBatch batch;
    for (const host::ItemPtr &item : ItemsOf(dataList)) {
        if (!IsNestedEntry(item)) {
            batch.flush();
            LoadItemOrSkip(item, dialog);
            continue;
        }
        load.FillLists = true;
        bool registered = false;
        if (!automation::step([&] { registered = loadNestedList(item, dialog, false, batch); }))
            load.UnloadedItems.insert(item.get());
        if (registered) {
            batch.flush();
            for (const host::ItemPtr &field : ItemsOf(NestedListOf(item))) LoadItemOrSkip(field, dialog);
        }
    }
    batch.flush();
}

void ClearDialog(forms::Form &dialog)
{
    auto &loadedTexts = state().load.LoadedTexts;
    loadedTexts.clear();
    for (forms::Control *control : dialog.controls()) {
        control->setTag(QString());
        if (isTextBox(*control)) {
            control->setText(QString());
            loadedTexts.insert(control, control->text());
        } else if (isListBox(*control) || isComboBox(*control)) {
            control->clear();
        } else if (isLabel(*control)) {
            const QString caption = control->caption();
            if (caption.endsWith(CaptionMark))
                control->setCaption(caption.left(qMax(0, caption.size() - 3)));
            else if (isDocumentValueLabel(*control))
                control->setCaption(QString());
        }
    }
}

void LoadItem(const host::ItemPtr &item, forms::Form &dialog)
{
    const QString name = item->name();
    forms::Control *control = ControlOfField(dialog, FieldNameOf(name));
    if (!control) return;

    if (isTextBox(*control)) {
        control->setText(shownText(item->value()));
        state().load.LoadedTexts.insert(control, control->text());
    } else if (isLabel(*control)) {
        const QString value = shownText(item->value());
        if (value == CaptionMark) {
            if (!control->caption().endsWith(CaptionMark))
                control->setCaption(control->caption() + QStringLiteral(" **"));
        } else {
            control->setCaption(value);
            control->setToolTipText(value);
        }
    } else if (isComboBox(*control)) {
        control->setText(shownText(item->value()));
    }
    if (!name.startsWith(QLatin1Char('#'))) control->setTag(QStringLiteral("x"));
}

bool LoadNestedList(const host::ItemPtr &entry, forms::Form &dialog, bool inner)
{
    RowBatch batch;
    const bool registered = loadNestedList(entry, dialog, inner, batch);
    batch.flush();
    return registered;
}

namespace {

bool loadNestedList(const host::ItemPtr &entry, forms::Form &dialog, bool inner, RowBatch &batch)
{
    auto &load = state().load;
    bool fill = inner ? load.FillLists : true;
    bool registered = false;
    const QString entryField = FieldNameOf(entry->name());

    for (const host::ItemPtr &field : ItemsOf(NestedListOf(entry))) {
        if (IsNestedEntry(field)) {
            bool nestedLoaded = false;
            if (!automation::step([&] { nestedLoaded = loadNestedList(field, dialog, true, batch); }))
                load.UnloadedItems.insert(field.get());
            if (nestedLoaded) {
                batch.flush();
                for (const host::ItemPtr &own : ItemsOf(NestedListOf(field))) LoadItemOrSkip(own, dialog);
            }
            continue;
        }
        forms::Control *control = batch.controlOf(dialog, field->name());
        if (!control) continue;
        const bool list = isListBox(*control);
        if (!list && !isComboBox(*control)) continue; // text fields arrive through LoadItem

        // A value no row can show still gets its (empty) row, so that row n stays the n-th entry.
        QString row;
        if (!automation::step([&] { row = shownText(field->value()); })) load.UnloadedItems.insert(field.get());
        if (fill) batch.add(*control, row);
        control->setTag(QStringLiteral("x"));
        if (selections::find(entryField)) {
            load.FillLists = false;
            fill = false;
        } else {
            selections::list()->add(entryField, automation::Variant(NestedListOf(entry)), QString());
            registered = true;
        }
        selectFirstRow(*control, batch, inner || load.SelectingEntry > 0);
    }

    if ((entryField == QLatin1String("PDIRECT") || entryField == QLatin1String("NEQUIP")) && load.ToFromList
        && !inner) {
        batch.flush();
        AddToFromRow(entry, fill);
    }
    return registered;
}

} // namespace

void AddToFromRow(const host::ItemPtr &entry, bool fill)
{
    if (!fill) return;
    auto &toFromList = state().load.ToFromList;
    if (!toFromList) throw automation::AutomationError::notSet();

    QString direction, tag;
    bool haveDirection = false, haveTag = false;
    for (const host::ItemPtr &field : ItemsOf(NestedListOf(entry))) {
        const QString fieldName = FieldNameOf(field->name());
        if (!haveDirection && fieldName == QLatin1String("PDIRECT")) {
            direction = shownText(field->value());
            haveDirection = true;
        } else if (!haveTag && fieldName == QLatin1String("ETAG")) {
            tag = shownText(field->value());
            haveTag = true;
        }
    }
    toFromList->addItem(ProperCase(direction) + QLatin1Char('\t') + tag);
}

void SetListTabStop(forms::Control &listBox, int32_t position) { listBox.setTabStop(position); }

} // namespace ZodeUtil
