#include "forms/tablecells.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/keyboard.h"
#include "forms/readable.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace forms {

namespace {

// A value label is read as read-only text, as a reader reads a read-only box: named by its caption (or, in a
// table, by what heads its cell), its text the value shown, and reachable by Tab. A plain label would be
// read by its value alone, with no text to step through.
class ValueLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ValueLabelAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: {
            // Its own name (a cell's), else its caption's, else the value itself.
            const QString name = QAccessibleWidget::text(t);
            return name.isEmpty() ? shown() : name;
        }
        case QAccessible::Value: return shown();
        default: return QAccessibleWidget::text(t);
        }
    }

    // The text, for a reader to step through; nothing of it can be selected or changed.
    QString text(int startOffset, int endOffset) const override
    {
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return QString();
    }

private:
    QString shown() const { return static_cast<QLabel *>(widget())->text(); }
};

QAccessibleInterface *valueLabelFactory(const QString &, QObject *object)
{
    if (auto *label = qobject_cast<ValueLabelWidget *>(object)) return new ValueLabelAccessible(label);
    return nullptr;
}

QString headingText(const Control *heading)
{
    if (!heading) return QString();
    QString text = heading->caption();
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

} // namespace

void readValueLabelsAsCells()
{
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    (void)installed;
}

void nameTableCells(Form &form, KeyboardSettings &settings)
{
    for (Control *cell : form.controls()) {
        const ControlDef &d = cell->definition();
        if (d.columnHeading.isEmpty() || !cell->widget()) continue;
        const QString row = headingText(form.control(d.rowHeading));
        const QString column = headingText(form.control(d.columnHeading));
        QStringList parts;
        if (!row.isEmpty()) parts << row;
        if (!column.isEmpty()) parts << column;
        if (!parts.isEmpty()) settings.accessibleName(*cell, parts.join(QStringLiteral(", ")));
    }
}

} // namespace forms
