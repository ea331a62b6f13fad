#pragma once
// The values of a data list by item path, to tell what an edit changed and what another program changed
// meanwhile. A path names an item by its field (case-insensitive, without a read-only "#"), its occurrence
// among items of that field, and the entry it sits in: "NOZKEY|K000012/NDIRECT#0". Values are compared as
// stored text: Null and Empty read back as "", so they equal "".
#include <ComponentDialogs/host/variables.h>

#include <QHash>
#include <QString>

namespace hostkit {

using ItemValues = QHash<QString, QString>;

// Gives the paths of one list level's items in order.
class ItemPaths {
public:
    explicit ItemPaths(QString prefix = QString()) : prefix_(std::move(prefix)) {}
    QString next(const QString &itemName);

private:
    QString prefix_;
    QHash<QString, int> seen_;
};

// The text an item's value is compared by; objects have none.
QString comparedText(const automation::Variant &value);
// Every scalar item of the list and of its nested lists.
ItemValues itemValues(const host::Variables &list);
// A copy that shares no nested list with the original.
host::VariablesPtr deepCopy(const host::Variables &list);

} // namespace hostkit
