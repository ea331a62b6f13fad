#include "forms/tablecells.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/keyboard.h"
#include "forms/readable.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace forms {

namespace {

// A value label read as a reader reads a cell: its name is what heads it, its value the text it shows
// (a plain label would give its text as its name and nothing as its value).
class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(QWidget *w) : QAccessibleWidget(w, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        auto *label = static_cast<QLabel *>(widget());
        switch (t) {
        case QAccessible::Name: return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
        case QAccessible::Value: return label->text();
        default: return QAccessibleWidget::text(t);
        }
    }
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
