/*
 * Binds one value to an already prepared query, deciding from the query's driver and the value's
 * type whether a leading U+FEFF must be doubled.
 */
#include "data/boundtext.h"

#include <QSqlDriver>

namespace data {

void bindText(QSqlQuery &q, const QString &placeholder, const QVariant &value)
{
    const bool sqlite = q.driver() && q.driver()->dbmsType() == QSqlDriver::SQLite;
    if (sqlite && value.typeId() == QMetaType::QString && value.toString().startsWith(QChar(0xFEFF)))
        q.bindValue(placeholder, QString(QChar(0xFEFF)) + value.toString());
    else
        q.bindValue(placeholder, value);
}

} // namespace data
