#include "automation/variant.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace automation {

Variant::Variant(bool b) : type_(Type::Boolean), b_(b) {}
// Integer shares l_ with Long; only type_ tells the two apart.
Variant::Variant(int16_t i) : type_(Type::Integer), l_(i) {}
Variant::Variant(int32_t l) : type_(Type::Long), l_(l) {}
Variant::Variant(double d) : type_(Type::Double), d_(d) {}
Variant::Variant(const QString &s) : type_(Type::String), s_(s) {}
Variant::Variant(const char *s) : type_(Type::String), s_(QString::fromUtf8(s)) {}
Variant::Variant(ObjectPtr o) : type_(Type::Object), obj_(std::move(o)) {}

Variant Variant::null()
{
    Variant v;
    v.type_ = Type::Null;
    return v;
}

bool Variant::isNumber() const
{
    return type_ == Type::Boolean || type_ == Type::Integer || type_ == Type::Long || type_ == Type::Double;
}

static bool parseNumber(const QString &text, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    // Qt reads "inf" and "nan"; the host's numeric test does not.
    ok = ok && std::isfinite(d);
    if (ok && out) *out = d;
    return ok;
}

bool Variant::isNumeric() const
{
    if (isNumber() || type_ == Type::Empty) return true;
    if (type_ == Type::String) return parseNumber(s_, nullptr);
    return false;
}

QString Variant::typeName() const
{
    switch (type_) {
    case Type::Empty: return QStringLiteral("Empty");
    case Type::Null: return QStringLiteral("Null");
    case Type::Boolean: return QStringLiteral("Boolean");
    case Type::Integer: return QStringLiteral("Integer");
    case Type::Long: return QStringLiteral("Long");
    case Type::Double: return QStringLiteral("Double");
    case Type::String: return QStringLiteral("String");
    case Type::Object: return obj_ ? obj_->typeName() : QStringLiteral("Nothing");
    }
    return QString();
}

QString numberText(double value)
{
    if (std::isnan(value)) return QStringLiteral("NaN");
    // Catches negative zero as well, which would otherwise show a sign.
    if (value == 0) return QStringLiteral("0");
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
    QString s = QString::number(value, 'G', 15);
    // The host writes exponents as E+20 / E-05.
    static const QRegularExpression exp(QStringLiteral("E([+-])(\\d+)$"));
    auto m = exp.match(s);
    if (m.hasMatch()) {
        QString digits = m.captured(2);
        while (digits.size() < 2) digits.prepend(QLatin1Char('0'));
        s = s.left(m.capturedStart()) + QLatin1Char('E') + m.captured(1) + digits;
    }
    return s;
}

QString Variant::toText() const
{
    switch (type_) {
    case Type::Empty: return QString();
    case Type::Null: throw AutomationError::invalidUseOfNull();
    case Type::Boolean: return b_ ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Integer:
    case Type::Long: return QString::number(l_);
    case Type::Double: return numberText(d_);
    case Type::String: return s_;
    case Type::Object: throw obj_ ? AutomationError::typeMismatch() : AutomationError::notSet();
    }
    return QString();
}

QString Variant::toTextOr(const QString &fallback) const
{
    // Takes out the types for which toText() raises, so objects get the fallback too. Empty also
    // yields the fallback, not necessarily "".
    if (type_ == Type::Empty || type_ == Type::Null || type_ == Type::Object) return fallback;
    return toText();
}

double Variant::toDouble() const
{
    switch (type_) {
    case Type::Empty: return 0;
    case Type::Null: throw AutomationError::invalidUseOfNull();
    // True is -1 here, and so in toInt16() and toLong() as well.
    case Type::Boolean: return b_ ? -1 : 0;
    case Type::Integer:
    case Type::Long: return l_;
    case Type::Double: return d_;
    case Type::String: {
        double d = 0;
        if (!parseNumber(s_, &d)) throw AutomationError::typeMismatch();
        return d;
    }
    case Type::Object: throw AutomationError::typeMismatch();
    }
    return 0;
}

bool Variant::toBool() const
{
    if (type_ == Type::Boolean) return b_;
    if (type_ == Type::String) {
        const QString t = s_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    }
    // Other text must read as a number: "0" is false, "2.5" is true, "yes" and "" raise "Type
    // mismatch". Empty is false and Null raises.
    return toDouble() != 0;
}

int16_t toInt16(double value)
{
    // NaN compares false with both limits, so it would slip through the range test into an
    // undefined cast.
    if (std::isnan(value)) throw AutomationError::overflow();
    // 2.5 gives 2 and 3.5 gives 4. Rounding comes before the range test, so 32767.4 passes as
    // 32767 while 32767.5 becomes 32768 and raises.
    const double r = std::nearbyint(value); // the default rounding mode is half to even
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        throw AutomationError::overflow();
    return static_cast<int16_t>(r);
}

int16_t Variant::toInt16() const { return automation::toInt16(toDouble()); }

int32_t Variant::toLong() const
{
    // Going through double loses nothing, since a double holds each 32-bit integer exactly.
    const double d = toDouble();
    if (std::isnan(d)) throw AutomationError::overflow();
    const double r = std::nearbyint(d);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        throw AutomationError::overflow();
    return static_cast<int32_t>(r);
}

ObjectPtr Variant::toObject() const
{
    if (type_ != Type::Object) throw AutomationError::typeMismatch();
    // Nothing comes back as a null pointer without raising; as<T>() turns that into "Object
    // variable not set".
    return obj_;
}

bool Variant::operator==(const Variant &o) const
{
    // No conversion takes place: Integer 1 differs from Long 1. Null equals Null here.
    if (type_ != o.type_) return false;
    switch (type_) {
    case Type::Empty:
    case Type::Null: return true;
    case Type::Boolean: return b_ == o.b_;
    case Type::Integer:
    case Type::Long: return l_ == o.l_;
    case Type::Double: return d_ == o.d_;
    case Type::String: return s_ == o.s_;
    case Type::Object: return obj_ == o.obj_;
    }
    return false;
}

} // namespace automation
