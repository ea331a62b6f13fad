#pragma once
// The automation variant: what data list values, recordset fields and late-bound arguments hold.
#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/automation/object.h>
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>
#include <cstdint>
#include <memory>

namespace automation {

class COMPONENTDIALOGS_EXPORT Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Double, String, Object };

    Variant() = default;       // Empty
    Variant(bool b);           // Boolean (true is -1)
    Variant(int16_t i);        // 16-bit Integer
    Variant(int32_t l);        // Long
    Variant(double d);         // Double
    Variant(const QString &s); // String
    Variant(const char *s);    // String
    Variant(ObjectPtr o);      // Object; a null pointer is Nothing
    template <class T>
    Variant(std::shared_ptr<T> o) : Variant(std::static_pointer_cast<Object>(std::move(o)))
    {}

    static Variant null();
    static Variant nothing() { return Variant(ObjectPtr{}); }

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isObject() const { return type_ == Type::Object; }
    bool isNothing() const { return type_ == Type::Object && !obj_; }
    // Boolean, Integer, Long or Double.
    bool isNumber() const;
    // A number, or a text that reads as one (the IsNumeric test).
    bool isNumeric() const;

    // "Empty", "Null", "Boolean", "Integer", "Long", "Double", "String", "Nothing", or the object's own name.
    QString typeName() const;

    // The text of the value as the host shows it. Empty gives ""; Null and objects raise.
    QString toText() const;
    // The text, or "" for Empty and Null (never raises for those).
    QString toTextOr(const QString &fallback = QString()) const;
    bool toBool() const;
    // 16-bit conversion rounding half to even; raises "Overflow" out of range.
    int16_t toInt16() const;
    int32_t toLong() const;
    double toDouble() const;
    // The object (null for Nothing); raises "Type mismatch" for a non-object.
    ObjectPtr toObject() const;
    template <class T>
    std::shared_ptr<T> as() const
    {
        auto o = toObject();
        if (!o) throw AutomationError::notSet();
        auto t = std::dynamic_pointer_cast<T>(o);
        if (!t) throw AutomationError::notSupported();
        return t;
    }

    // Identity for objects, value and type for the rest.
    bool operator==(const Variant &other) const;
    bool operator!=(const Variant &other) const { return !(*this == other); }

private:
    Type type_ = Type::Empty;
    bool b_ = false;
    int32_t l_ = 0; // Integer and Long
    double d_ = 0.0;
    QString s_;
    ObjectPtr obj_;
};

// The host convention for Booleans: true = -1, false = 0.
constexpr int16_t HostTrue = -1;
constexpr int16_t HostFalse = 0;

// Banker's rounding to 16 bits; raises "Overflow".
COMPONENTDIALOGS_EXPORT int16_t toInt16(double value);
// The text of a double as the host shows it (15 significant digits, no trailing zeros).
COMPONENTDIALOGS_EXPORT QString numberText(double value);

} // namespace automation
