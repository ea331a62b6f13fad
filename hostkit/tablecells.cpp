// Numbers in exchanged tables.
#include "hostkit/tablecells.h"

#include <QLocale>
#include <QRegularExpression>

namespace hostkit {

bool isNumberText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

bool isExactNumberText(const QString &text)
{
    static const QRegularExpression exact(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    // "-12.5" passes, while "007", "+3" and "1.50" do not. "-0" fits the pattern but is refused,
    // as numberText gives "0" for it.
    if (text == QLatin1String("-0") || !exact.match(text).hasMatch()) return false;
    QString digits = text;
    // Zeros in front are not significant: "0.00125" becomes "000125", then "125", which counts as
    // three digits.
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    return digits.size() <= 15;
}

QString numberText(double value)
{
    // Negative zero also equals 0 and loses its sign here.
    if (value == 0) return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace hostkit
