/*
 * Maps driver values to variants and back, one switch per direction. The two are not exact
 * inverses: a byte array is read as UTF-8 text and would be bound as text, and a Boolean is bound
 * as a number.
 */
#include "data/sqlvalue.h"

#include <QByteArray>
#include <limits>

namespace data {

using automation::Variant;

Variant fromSql(const QVariant &value)
{
    // A null QVariant can still carry a type, so it is caught before the switch; a null Int would
    // otherwise come out as 0.
    if (!value.isValid() || value.isNull()) return Variant::null();
    switch (value.typeId()) {
    case QMetaType::Bool: return Variant(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong: {
        const qlonglong n = value.toLongLong();
        // 2147483647 still fits and becomes a Long, 2147483648 becomes a Double.
        if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
            return Variant(static_cast<int32_t>(n));
        return Variant(static_cast<double>(n));
    }
    case QMetaType::Double:
    case QMetaType::Float: return Variant(value.toDouble());
    case QMetaType::QByteArray: return Variant(QString::fromUtf8(value.toByteArray()));
    default: return Variant(value.toString());
    }
}

QVariant toSql(const Variant &value)
{
    switch (value.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null: return QVariant();
    case Variant::Type::Boolean: return QVariant(value.toBool() ? -1 : 0);
    case Variant::Type::Integer:
    case Variant::Type::Long: return QVariant(static_cast<qlonglong>(value.toLong()));
    case Variant::Type::Double: return QVariant(value.toDouble());
    case Variant::Type::String: return QVariant(value.toText());
    case Variant::Type::Object: break;
    }
    // An Object ends up here, since it has no form that can be bound.
    throw automation::AutomationError::typeMismatch();
}

} // namespace data
