/*
 * Binds values to a query through one function, which decides from the value's type and the
 * query's driver whether a text needs a second U+FEFF.
 */
#include "hostkit/boundtext.h"

#include <QSqlDriver>

namespace hostkit {

namespace {

bool onSqlite(const QSqlQuery &q) { return q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite; }

} // namespace

QVariant boundText(const QVariant &value, bool sqlite)
{
    // U+FEFF followed by "A" goes out as U+FEFF, U+FEFF, "A"; only the first character is looked
    // at.
    if (sqlite && value.typeId() == QMetaType::QString && value.toString().startsWith(QChar(0xFEFF)))
        return QString(QChar(0xFEFF)) + value.toString();
    return value;
}

void bindText(QSqlQuery &q, int pos, const QVariant &value) { q.bindValue(pos, boundText(value, onSqlite(q))); }

void bindText(QSqlQuery &q, const QString &placeholder, const QVariant &value)
{
    q.bindValue(placeholder, boundText(value, onSqlite(q)));
}

void addBindText(QSqlQuery &q, const QVariant &value) { q.addBindValue(boundText(value, onSqlite(q))); }

} // namespace hostkit
