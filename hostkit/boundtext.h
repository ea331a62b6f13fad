#pragma once
// Values bound to a statement, text kept whole on SQLite. Qt's SQLite driver hands bound text over as UTF-16,
// and SQLite takes a U+FEFF at its start for a byte order mark and drops it: such a text goes with one more
// U+FEFF in front, which SQLite drops instead. Other values, and other back ends, are bound as given.
#include <QSqlQuery>
#include <QVariant>

namespace hostkit {

QVariant boundText(const QVariant &value, bool sqlite);

// As QSqlQuery::bindValue and addBindValue, through boundText for the query's driver.
void bindText(QSqlQuery &q, int pos, const QVariant &value);
void bindText(QSqlQuery &q, const QString &placeholder, const QVariant &value);
void addBindText(QSqlQuery &q, const QVariant &value);

} // namespace hostkit
