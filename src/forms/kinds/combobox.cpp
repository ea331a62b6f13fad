// The combo box: an editable drop-down, or choice only. Click comes from a change of choice, also when code
// makes it; the first entry added never becomes the choice by itself.
#include "automation/error.h"
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/readable.h"
#include "forms/widgets.h"

#include <QLineEdit>
#include <QStringListModel>
#include <limits>

namespace forms {

namespace {

// From this many entries on, a combo box holds its entries as plain texts rather than item objects.
constexpr qsizetype LongComboList = 256;

class ComboBoxAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        // The box's own model at first: giving every box a model of its own costs as much as a hundred
        // entries do. A long lookup list changes it to plain texts (addItems).
        combo_ = new ComboBoxWidget(place.parent);
        combo_->setEditable(!(d.def.flags & DropDownList));
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setMaxVisibleItems(8);
        if (combo_->lineEdit()) {
            combo_->setCompleter(nullptr);
            // Qt's default limit of 32767 would cut a long value set by code.
            combo_->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
            watchMouse(combo_->lineEdit());
            keepBorderVisible(combo_);
        }
        watchMouse(combo_);
        return combo_;
    }

    void wire() override
    {
        QObject::connect(combo_, &QComboBox::currentIndexChanged, &control, [this](int index) {
            if (!d.quietClick && index >= 0) fire(Event::Click);
        });
        QObject::connect(combo_, &QComboBox::activated, &control, [this] { d.editedByPerson = true; });
        if (combo_->isEditable()) {
            QObject::connect(combo_, &QComboBox::editTextChanged, &control, [this] {
                if (!d.quietChange) fire(Event::Change);
            });
            QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, &control, [this] { d.editedByPerson = true; });
        }
    }

    Surface surface() const override { return Surface::Base; }

    void setPlaceholderText(const QString &text) override
    {
        combo_->setPlaceholderText(text);
        if (combo_->lineEdit()) combo_->lineEdit()->setPlaceholderText(text);
    }
    QString placeholderText() const override { return combo_->placeholderText(); }

    QString text() const override { return combo_->currentText(); }

    void setText(const QString &text) override
    {
        if (combo_->isEditable()) {
            combo_->setEditText(text);
            return;
        }
        // A choice-only combo box takes a text only when it is one of its entries.
        const int found = combo_->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (found < 0) throw automation::AutomationError(383, QStringLiteral("'Text' property is read-only"));
        combo_->setCurrentIndex(found);
    }

    void typeText(const QString &text) override
    {
        QLineEdit *edit = editField();
        edit->selectAll();
        edit->insert(text);
    }

    void clear() override
    {
        // The entries and the edit text go, as the combo boxes of the dialogs expect; no Click or
        // Change tells of it (a handler mirroring the text would otherwise empty its field).
        Quiet quiet(d.quietClick);
        Quiet quietChange(d.quietChange);
        combo_->clear();
        if (combo_->isEditable()) combo_->setEditText(QString());
    }

    void addItem(const QString &item, int index) override
    {
        if (index < -1 || index > combo_->count()) invalidCall();
        const bool wasEmpty = combo_->count() == 0;
        const QString text = combo_->currentText();
        // The first entry of a combo box must not become its choice, nor its text, by itself.
        Quiet quiet(d.quietClick);
        Quiet quietChange(d.quietChange);
        combo_->insertItem(index < 0 ? combo_->count() : index, item);
        if (wasEmpty) keepNoChoice(text);
    }

    void addItems(const QStringList &items) override
    {
        if (items.isEmpty()) return;
        const bool wasEmpty = combo_->count() == 0;
        const int current = combo_->currentIndex();
        const QString text = combo_->currentText();
        Quiet quiet(d.quietClick);
        Quiet quietChange(d.quietChange);
        auto *texts = qobject_cast<QStringListModel *>(combo_->model());
        if (!texts && combo_->count() + items.size() >= LongComboList) {
            // A long list is held as plain texts: the box changes to a string list model once (the
            // change costs what a hundred item objects do), and the entries it had come along.
            QStringList had;
            had.reserve(combo_->count());
            for (int i = 0; i < combo_->count(); ++i) had.append(combo_->itemText(i));
            texts = new QStringListModel(had, combo_);
            combo_->setModel(texts); // the box's own model goes with the change
        }
        if (texts) {
            // One reset of the model instead of an insertion per entry; the reset forgets the choice
            // and the edit text, which come back as they were.
            QStringList all = texts->stringList();
            all.append(items);
            texts->setStringList(all);
            combo_->setCurrentIndex(wasEmpty ? -1 : current);
            if (combo_->isEditable()) combo_->setEditText(text);
            return;
        }
        combo_->addItems(items);
        if (wasEmpty) keepNoChoice(text);
    }

    void removeItem(int index) override
    {
        checkRow(index, combo_->count());
        Quiet quiet(d.quietClick);
        Quiet quietChange(d.quietChange);
        // Removing the chosen entry leaves none chosen and the edit text as it was (Qt would choose a
        // neighbour and show its text).
        const bool wasCurrent = combo_->currentIndex() == index;
        const QString text = combo_->currentText();
        combo_->removeItem(index);
        if (wasCurrent) keepNoChoice(text);
    }

    int listIndex() const override
    {
        const int current = combo_->currentIndex();
        // Typing a text that is no entry leaves no entry chosen.
        if (current >= 0 && combo_->isEditable() && combo_->itemText(current) != combo_->currentText()) return -1;
        return current;
    }

    void setListIndex(int index) override
    {
        if (index != -1) checkRow(index, combo_->count());
        combo_->setCurrentIndex(index);
    }

    int listCount() const override { return combo_->count(); }

    QString list(int index) const override
    {
        checkRow(index, combo_->count());
        return combo_->itemText(index);
    }

    int selStart() const override { return lineSelStart(editField()); }
    void setSelStart(int start) override { setLineSelStart(editField(), start); }
    int selLength() const override { return lineSelLength(editField()); }
    void setSelLength(int length) override { setLineSelLength(editField(), length); }
    void setSelText(const QString &text) override { editField()->insert(text); }

private:
    // The edit field; a choice-only box has none, and so no text selection.
    QLineEdit *editField() const
    {
        QLineEdit *edit = combo_->lineEdit();
        if (!edit) notSupported();
        return edit;
    }

    // No entry chosen, and the edit text as it was.
    void keepNoChoice(const QString &text)
    {
        combo_->setCurrentIndex(-1);
        if (combo_->isEditable()) combo_->setEditText(text);
    }

    ComboBoxWidget *combo_ = nullptr;
};

} // namespace

std::unique_ptr<KindAdapter> makeComboBox(Control &control) { return std::make_unique<ComboBoxAdapter>(control); }

} // namespace forms
