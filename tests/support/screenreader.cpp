#include "support/screenreader.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QWidget>

namespace testsupport {

namespace {

// The name announced: the caption that labels the control, else its own.
QString nameOf(QAccessibleInterface *iface)
{
    const auto labels = iface->relations(QAccessible::Label);
    if (!labels.isEmpty() && labels.first().first)
        return labels.first().first->text(QAccessible::Name).remove(QLatin1Char('&')).trimmed();
    return iface->text(QAccessible::Name).trimmed();
}

// The role an input control of this kind is read with; NoRole for a widget that is no input control.
QAccessible::Role expectedRole(QWidget *w)
{
    if (qobject_cast<QComboBox *>(w)) return QAccessible::ComboBox;
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)
        || qobject_cast<QAbstractSpinBox *>(w))
        return w->inherits("QAbstractSpinBox") ? QAccessible::SpinBox : QAccessible::EditableText;
    if (qobject_cast<QTableView *>(w)) return QAccessible::Table;
    if (qobject_cast<QListView *>(w)) return QAccessible::List;
    return QAccessible::NoRole;
}

// A part of another control (the line edit of a combo box, a view's own editor) is read with it.
bool partOfAnother(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QAbstractItemView *>(p))
            return true;
    return false;
}

} // namespace

QStringList unreadControls(QWidget *window)
{
    QStringList faults;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || partOfAnother(w) || qobject_cast<QHeaderView *>(w)) continue;
        const QString where =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        if (!iface) {
            faults << where + QStringLiteral(": no accessible interface");
            continue;
        }
        if (qobject_cast<QAbstractButton *>(w)) {
            if (nameOf(iface).isEmpty()) faults << where + QStringLiteral(": button without a name");
            continue;
        }
        const QAccessible::Role role = expectedRole(w);
        if (role == QAccessible::NoRole) continue;
        if (nameOf(iface).isEmpty()) faults << where + QStringLiteral(": no name");
        if (iface->role() != role) faults << where + QStringLiteral(": role %1").arg(int(iface->role()));
    }
    return faults;
}

QStringList columnHeadingsRead(QWidget *grid)
{
    QStringList headings;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
    if (!iface || !iface->tableInterface()) return {QStringLiteral("<no table>")};
    QAccessibleTableInterface *table = iface->tableInterface();
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (child && child->role() == QAccessible::ColumnHeader) headings << child->text(QAccessible::Name);
    }
    if (table->rowCount() > 0)
        for (int c = 0; c < table->columnCount(); ++c) {
            QAccessibleInterface *cell = table->cellAt(0, c);
            QAccessibleTableCellInterface *cellIface = cell ? cell->tableCellInterface() : nullptr;
            const auto heads = cellIface ? cellIface->columnHeaderCells() : QList<QAccessibleInterface *>();
            const QString named =
                heads.isEmpty() || !heads.first() ? QString() : heads.first()->text(QAccessible::Name);
            if (c >= headings.size() || named != headings.at(c))
                headings << QStringLiteral("<cell %1 names \"%2\">").arg(c).arg(named);
            // The toolkit makes the heading cells it hands out afresh and keeps no hold of them; given to its
            // cache, they are freed there.
            for (QAccessibleInterface *head : heads)
                if (head) QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(head));
        }
    return headings;
}

} // namespace testsupport
