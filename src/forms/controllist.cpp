// List and combo box operations. Click comes from a change of selection, also when code makes it.
#include "forms/control.h"
#include "forms/controlimpl.h"
#include "forms/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringListModel>
#include <QTableWidget>

namespace forms {

namespace {

struct Quiet {
    explicit Quiet(int &counter) : counter_(counter) { ++counter_; }
    ~Quiet() { --counter_; }
    int &counter_;
};

// From this many entries on, a combo box holds its entries as plain texts rather than item objects.
constexpr qsizetype LongComboList = 256;

void checkRow(int index, int count)
{
    if (index < 0 || index >= count) invalidCall();
}

} // namespace

void Control::clear()
{
    if (d->list) {
        Quiet quiet(d->quietClick);
        d->list->clear();
        return;
    }
    if (d->combo) {
        // The entries and the edit text go, as the combo boxes of the dialogs expect; no Click or
        // Change tells of it (a handler mirroring the text would otherwise empty its field).
        Quiet quiet(d->quietClick);
        Quiet quietChange(d->quietChange);
        d->combo->clear();
        if (d->combo->isEditable()) d->combo->setEditText(QString());
        return;
    }
    if (d->docGrid) {
        // The data rows go; the header row stays.
        Quiet quiet(d->quietClick);
        d->docGrid->setRowCount(0);
        return;
    }
    notSupported();
}

void Control::addItem(const QString &item, int index)
{
    if (d->list) {
        if (index < -1 || index > d->list->count()) invalidCall();
        Quiet quiet(d->quietClick);
        d->list->noteRow(item);
        d->list->insertItem(index < 0 ? d->list->count() : index, item);
        return;
    }
    if (d->combo) {
        if (index < -1 || index > d->combo->count()) invalidCall();
        const bool wasEmpty = d->combo->count() == 0;
        const QString text = d->combo->currentText();
        {
            // The first entry of a combo box must not become its choice, nor its text, by itself.
            Quiet quiet(d->quietClick);
            Quiet quietChange(d->quietChange);
            d->combo->insertItem(index < 0 ? d->combo->count() : index, item);
            if (wasEmpty) {
                d->combo->setCurrentIndex(-1);
                if (d->combo->isEditable()) d->combo->setEditText(text);
            }
        }
        return;
    }
    if (d->docGrid) {
        // Grid rows count from the header row 0.
        const int rows = d->docGrid->rowCount();
        if (index != -1 && (index < 1 || index > rows + 1)) invalidCall();
        const int row = index < 0 ? rows : index - 1;
        Quiet quiet(d->quietClick);
        d->docGrid->insertRow(row);
        const QStringList cells = item.split(QLatin1Char('\t'));
        for (int c = 0; c < d->docGrid->columnCount() && c < cells.size(); ++c) {
            auto *cell = new QTableWidgetItem(cells.at(c));
            if (d->alignments.contains(c)) cell->setTextAlignment(d->alignments.value(c) | Qt::AlignVCenter);
            d->docGrid->setItem(row, c, cell);
        }
        return;
    }
    notSupported();
}

void Control::addItems(const QStringList &items)
{
    if (items.isEmpty() && (d->list || d->combo)) return;
    if (d->list) {
        Quiet quiet(d->quietClick);
        d->list->noteRows(items);
        d->list->addItems(items);
        return;
    }
    if (d->combo) {
        const bool wasEmpty = d->combo->count() == 0;
        const int current = d->combo->currentIndex();
        const QString text = d->combo->currentText();
        Quiet quiet(d->quietClick);
        Quiet quietChange(d->quietChange);
        auto *texts = qobject_cast<QStringListModel *>(d->combo->model());
        if (!texts && d->combo->count() + items.size() >= LongComboList) {
            // A long list is held as plain texts: the box changes to a string list model once (the
            // change costs what a hundred item objects do), and the entries it had come along.
            QStringList had;
            had.reserve(d->combo->count());
            for (int i = 0; i < d->combo->count(); ++i) had.append(d->combo->itemText(i));
            texts = new QStringListModel(had, d->combo);
            d->combo->setModel(texts); // the box's own model goes with the change
        }
        if (texts) {
            // One reset of the model instead of an insertion per entry; the reset forgets the choice
            // and the edit text, which come back as they were.
            QStringList all = texts->stringList();
            all.append(items);
            texts->setStringList(all);
            d->combo->setCurrentIndex(wasEmpty ? -1 : current);
            if (d->combo->isEditable()) d->combo->setEditText(text);
            return;
        }
        d->combo->addItems(items);
        if (wasEmpty) {
            d->combo->setCurrentIndex(-1);
            if (d->combo->isEditable()) d->combo->setEditText(text);
        }
        return;
    }
    notSupported();
}

void Control::removeItem(int index)
{
    if (d->list) {
        checkRow(index, d->list->count());
        Quiet quiet(d->quietClick);
        // Removing the chosen entry leaves none chosen (Qt would move to a neighbour); an entry
        // removed before it only shifts its index.
        const bool wasCurrent = d->list->currentRow() == index;
        delete d->list->takeItem(index);
        if (wasCurrent) {
            d->list->clearSelection();
            d->list->setCurrentRow(-1);
        }
        return;
    }
    if (d->combo) {
        checkRow(index, d->combo->count());
        Quiet quiet(d->quietClick);
        Quiet quietChange(d->quietChange);
        // Removing the chosen entry leaves none chosen and the edit text as it was (Qt would choose a
        // neighbour and show its text).
        const bool wasCurrent = d->combo->currentIndex() == index;
        const QString text = d->combo->currentText();
        d->combo->removeItem(index);
        if (wasCurrent) {
            d->combo->setCurrentIndex(-1);
            if (d->combo->isEditable()) d->combo->setEditText(text);
        }
        return;
    }
    if (d->docGrid) {
        checkRow(index - 1, d->docGrid->rowCount());
        Quiet quiet(d->quietClick);
        d->docGrid->removeRow(index - 1);
        return;
    }
    notSupported();
}

int Control::listIndex() const
{
    if (d->list) return d->list->currentRow();
    if (d->combo) {
        const int current = d->combo->currentIndex();
        // Typing a text that is no entry leaves no entry chosen.
        if (current >= 0 && d->combo->isEditable() && d->combo->itemText(current) != d->combo->currentText()) return -1;
        return current;
    }
    notSupported();
}

void Control::setListIndex(int index)
{
    if (d->list) {
        if (index != -1) checkRow(index, d->list->count());
        if (index == -1) d->list->clearSelection();
        d->list->setCurrentRow(index);
        return;
    }
    if (d->combo) {
        if (index != -1) checkRow(index, d->combo->count());
        d->combo->setCurrentIndex(index);
        return;
    }
    notSupported();
}

int Control::listCount() const
{
    if (d->list) return d->list->count();
    if (d->combo) return d->combo->count();
    notSupported();
}

QString Control::list(int index) const
{
    if (d->list) {
        checkRow(index, d->list->count());
        return d->list->item(index)->text();
    }
    if (d->combo) {
        checkRow(index, d->combo->count());
        return d->combo->itemText(index);
    }
    notSupported();
}

bool Control::selected(int index) const
{
    if (!d->list) notSupported();
    checkRow(index, d->list->count());
    return d->list->item(index)->isSelected();
}

void Control::setSelected(int index, bool on)
{
    if (!d->list) notSupported();
    checkRow(index, d->list->count());
    if (on) {
        d->list->setCurrentRow(index);
        // The Click that choosing the row raises may have emptied or refilled the list: there may be no
        // such row any more.
        if (QListWidgetItem *row = d->list->item(index)) row->setSelected(true);
    } else if (d->list->item(index)->isSelected()) {
        d->list->item(index)->setSelected(false);
        if (d->list->currentRow() == index) {
            Quiet quiet(d->quietClick);
            d->list->setCurrentRow(-1);
        }
    }
}

void Control::setTabStop(int dialogUnits)
{
    if (!d->list) notSupported();
    if (dialogUnits <= 0) invalidCall();
    d->list->tabStops()->setTabStop(dialogUnits);
    d->list->viewport()->update();
}

} // namespace forms
