/*
 * Quotes text for SQL statements and checks which values and names may enter them; sqlText itself
 * does not test for U+0000.
 */
#include "data/sqltext.h"

#include <QRegularExpression>

namespace data {

QString sqlText(const QString &value)
{
    QString v = value;
    // Done before the outer quotes go on, or those would be doubled too.
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

bool isSqlWritable(const QString &value) { return !value.contains(QChar(u'\0')); }

bool isPlainIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace data
