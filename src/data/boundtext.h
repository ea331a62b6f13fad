#pragma once
// Values bound to a statement, text kept whole on SQLite: Qt's SQLite driver hands bound text over as UTF-16,
// and SQLite drops a U+FEFF at its start as a byte order mark. Such a text goes with one more U+FEFF in front,
// which SQLite drops instead. Other values, and other back ends, are bound as given.
#include <QSqlQuery>
#include <QVariant>

namespace data {

void bindText(QSqlQuery &q, const QString &placeholder, const QVariant &value);

} // namespace data
