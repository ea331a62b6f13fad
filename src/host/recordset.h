#pragma once
// A forward-read result of a project database query.
#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>
#include <memory>

namespace host {

class COMPONENTDIALOGS_EXPORT Recordset : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("Recordset"); }
    // EOF of the host's recordset (EOF itself is a C macro).
    virtual bool eof() const = 0;
    virtual void MoveNext() = 0;
    virtual void MoveFirst() = 0;
    virtual void Close() = 0;
    // The default member with a column name, and Fields(name).Value; names ignore case.
    virtual automation::Variant value(const QString &column) const = 0;
    // Fields(position).Value, 0 first.
    virtual automation::Variant value(int position) const = 0;
    virtual int fieldCount() const = 0;
    virtual int32_t RecordCount() const = 0;
};
using RecordsetPtr = std::shared_ptr<Recordset>;

// The recordset a query's by-reference variable came back with; null when none did (Nothing, or no object).
inline RecordsetPtr recordsetIn(const automation::Variant &variable)
{
    if (!variable.isObject() || variable.isNothing()) return nullptr;
    return std::dynamic_pointer_cast<Recordset>(variable.toObject());
}

} // namespace host
