#pragma once
// The host's data list, in memory: ordered, names repeating freely.
#include <ComponentDialogs/host/variables.h>

#include <QList>

namespace hostkit {

class VariableItem : public host::Item {
public:
    VariableItem(QString name, automation::Variant value) : name_(std::move(name)), value_(std::move(value)) {}
    void setValue(const automation::Variant &value) override { value_ = value; }
    automation::Variant value() const override { return value_; }
    QString name() const override { return name_; }

private:
    QString name_;
    automation::Variant value_;
};

class VariablesList : public host::Variables {
public:
    using host::Variables::add;
    host::ItemPtr add(QString &name, automation::Variant &value, QString &third) override;
    host::ItemPtr item(int32_t position) const override;
    // The first item of that name, without regard to case.
    host::ItemPtr item(const QString &name) const override;
    int32_t count() const override { return static_cast<int32_t>(items_.size()); }
    void remove(int32_t position) override;
    QList<host::ItemPtr> items() const override { return items_; }
    // add without its by-reference arguments, for a list built in bulk.
    void append(QString name, automation::Variant value)
    {
        items_.append(std::make_shared<VariableItem>(std::move(name), std::move(value)));
    }
    void reserve(qsizetype size) { items_.reserve(size); }

private:
    QList<host::ItemPtr> items_;
};

host::VariablesPtr newVariables();

} // namespace hostkit
