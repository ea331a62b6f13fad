#pragma once
// The data list: the host's ordered collection of named values for one component.
#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/componentdialogs_export.h>

#include <QList>
#include <QString>
#include <memory>

namespace host {

class COMPONENTDIALOGS_EXPORT Item : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("Variable"); }
    virtual void setValue(const automation::Variant &value) = 0;
    virtual automation::Variant value() const = 0;
    virtual QString name() const = 0;
};
using ItemPtr = std::shared_ptr<Item>;

class COMPONENTDIALOGS_EXPORT Variables : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("Variables"); }
    // Appends a new item at the end and returns it. All three arguments are by reference.
    virtual ItemPtr add(QString &name, automation::Variant &value, QString &third) = 0;
    // The item at a position (1 to count); raises "Subscript out of range" otherwise.
    virtual ItemPtr item(int32_t position) const = 0;
    // The item of that name; raises when there is none.
    virtual ItemPtr item(const QString &name) const = 0;
    virtual int32_t count() const = 0;
    // Removes the item at a position; later items move up one.
    virtual void remove(int32_t position) = 0;
    // Enumeration: the items in position order (a snapshot).
    virtual QList<ItemPtr> items() const = 0;

    // Convenience for callers that pass temporaries.
    ItemPtr add(const QString &name, const automation::Variant &value, const QString &third = QString())
    {
        QString n = name, t = third;
        automation::Variant v = value;
        return add(n, v, t);
    }
};
using VariablesPtr = std::shared_ptr<Variables>;

} // namespace host
