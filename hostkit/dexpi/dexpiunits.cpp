// Unit conversion for imported quantities: each unit as a factor and an offset to a base unit of its kind.
#include "hostkit/dexpi/dexpiunits.h"

#include <QHash>

namespace hostkit::dexpi {

namespace {

// One unit of the table. Two units convert into each other only when their kind strings are equal,
// so a new unit must repeat the exact text of its kind.
struct Unit {
    QString kind;
    double factor = 1; // base = value * factor + offset
    // Expressed in the base unit, as it is added after the factor: 32 DegreeFahrenheit gives 32 *
    // 5/9 + 273.15 - 32 * 5/9 = 273.15 Kelvin.
    double offset = 0;
};

const QHash<QString, Unit> &units()
{
    static const QHash<QString, Unit> table = {
        {QStringLiteral("BarGauge"), {QStringLiteral("gauge pressure"), 1e5, 0}},
        {QStringLiteral("KilopascalGauge"), {QStringLiteral("gauge pressure"), 1e3, 0}},
        {QStringLiteral("MegapascalGauge"), {QStringLiteral("gauge pressure"), 1e6, 0}},
        {QStringLiteral("PascalGauge"), {QStringLiteral("gauge pressure"), 1, 0}},
        {QStringLiteral("PoundForcePerSquareInchGauge"), {QStringLiteral("gauge pressure"), 6894.757293168, 0}},
        {QStringLiteral("DegreeCelsius"), {QStringLiteral("temperature"), 1, 273.15}},
        {QStringLiteral("Kelvin"), {QStringLiteral("temperature"), 1, 0}},
        {QStringLiteral("DegreeFahrenheit"), {QStringLiteral("temperature"), 5.0 / 9.0, 273.15 - 32 * 5.0 / 9.0}},
        {QStringLiteral("Millimetre"), {QStringLiteral("length"), 1e-3, 0}},
        {QStringLiteral("Centimetre"), {QStringLiteral("length"), 1e-2, 0}},
        {QStringLiteral("Metre"), {QStringLiteral("length"), 1, 0}},
        {QStringLiteral("Inch"), {QStringLiteral("length"), 0.0254, 0}},
        {QStringLiteral("Foot"), {QStringLiteral("length"), 0.3048, 0}},
    };
    return table;
}

} // namespace

QString convertUnit(const QString &value, const QString &from, const QString &to)
{
    const auto f = units().constFind(from), t = units().constFind(to);
    bool ok = false;
    const double v = value.toDouble(&ok);
    // Both iterators are compared with the end before their kinds are read; the order matters
    // because an end iterator must not be dereferenced. Text that is no number also comes back
    // unchanged with its source unit.
    if (!ok || f == units().constEnd() || t == units().constEnd() || f->kind != t->kind)
        return value + QLatin1Char(' ') + from;
    // Goes through the base unit, so no table of pairs is needed: 50 DegreeFahrenheit becomes
    // 283.15, and taking off 273.15 for DegreeCelsius leaves 10.
    const double base = v * f->factor + f->offset;
    // Ten significant digits hide the rounding noise of the two steps.
    return QString::number((base - t->offset) / t->factor, 'g', 10);
}

} // namespace hostkit::dexpi
