#pragma once
// Several data lists of one tag type seen as one: the list a single display shows (a value all lists share
// as it is, a value they do not share as mixed) and the write of what that display changed into each list.
#include "host/variables.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace ZodeUtil {

class ManyLists {
public:
    // Checks the lists (at least one, each of the tag type and with a keytag of its own) and raises
    // AutomationError naming the list that is wrong; nothing is changed then.
    ManyLists(const QString &tagType, const QVector<host::VariablesPtr> &lists);

    // The list the display shows: every item that is no nested entry, once by name, in the order first met;
    // a mixed item shows the empty text. Built on first use.
    host::VariablesPtr shown();
    // Whether the field (any case) shows no one value: the lists hold different values, or not all hold it.
    bool isMixed(const QString &fieldName) const;
    // The distinct values of a mixed field, as texts, in the order first met.
    QStringList valuesOf(const QString &fieldName) const;
    // Whether the field (any case) appears in a nested entry of some list: it belongs to one entry of one
    // component.
    bool isNestedField(const QString &fieldName) const
    {
        const QString upper = fieldName.toUpper();
        return nestedFields_.contains(upper) && !topFields_.contains(upper);
    }

    // Writes the shown items of those fields (upper case) whose values the display changed into every list
    // that holds the item; items of other fields stay as they were.
    void writeChanged(const QSet<QString> &changedFields);

private:
    struct Shown {
        QString name;
        automation::Variant value; // what the display starts from
        QString key;               // the value as compared
        bool mixed = false;
        QStringList values; // the distinct values, once mixed
        QSet<QString> keys; // their keys
    };
    void addValue(Shown &shown, const QString &key, const automation::Variant &value);
    QVector<host::VariablesPtr> lists_;
    QVector<Shown> items_;
    QHash<QString, int> mixedByField_; // upper field name -> how many mixed items it has
    QHash<QString, QStringList> valuesByField_;
    QSet<QString> nestedFields_;
    QSet<QString> topFields_; // fields of items that are no nested entries
    host::VariablesPtr shown_;
};

} // namespace ZodeUtil
