/*
 * Merges several data lists into one list for a single display and carries the display's changes
 * back. The constructor checks the lists and builds items_, one record per item name, marking as
 * mixed those whose values differ or that some list lacks. shown() turns these records into a new
 * list, which the display edits in place of the originals. writeChanged() then compares that list
 * with the records and sets the differing values in the original lists. It pairs the two by
 * position, so the shown list must keep the order of items_.
 */
#include "entry/manylists.h"

#include "automation/error.h"
#include "automation/registry.h"
#include "binding/binding.h"
#include "binding/protocolitems.h"
#include "core/translatemod.h"
#include "host/progids.h"

namespace ZodeUtil {

namespace {

using automation::AutomationError;
using automation::Variant;

AutomationError refused(const QString &text)
{
    return AutomationError(automation::ErrInvalidProcedureCall, TranslateMod::Translate(text));
}

// Two values are one when both are Null or both read as the same text.
QString valueKey(const Variant &value)
{
    // The leading control character keeps Null apart from a text that reads "Null".
    if (value.isNull()) return QStringLiteral("\x01Null");
    // An Empty value and an empty text get the same key, so they count as one value.
    if (value.isEmpty()) return QString();
    // Objects compare by type name alone; their contents play no part.
    if (value.isObject()) return QStringLiteral("\x01") + value.typeName();
    return value.toTextOr();
}

QString shownText(const Variant &value) { return value.isNull() ? QStringLiteral("Null") : value.toTextOr(); }

host::VariablesPtr nestedIn(const Variant &value)
{
    if (!value.isObject() || value.isNothing() || value.typeName() != QLatin1String("Variables")) return nullptr;
    return value.as<host::Variables>();
}

bool isKeytagName(const QString &itemName)
{
    const QString field = FieldNameOf(itemName).toUpper();
    return field == items::KEYTAG || field == QLatin1String("MLINE");
}

// Gathers the upper-case field names of an entry and, by recursion, of the entries nested in it at
// any depth.
void collectNested(const host::VariablesPtr &entry, QSet<QString> &fields)
{
    if (!entry) return;
    for (const host::ItemPtr &field : ItemsOf(entry)) {
        fields.insert(FieldNameOf(field->name()).toUpper());
        if (IsNestedEntry(field)) collectNested(NestedListOf(field), fields);
    }
}

} // namespace

// One pass over each list adds new names to items_ and compares known ones with the value first
// met; a second pass sums the mixed items up by field. lists_ shares its pointers with the caller,
// so later writes reach the caller's own lists.
ManyLists::ManyLists(const QString &tagType, const QVector<host::VariablesPtr> &lists) : lists_(lists)
{
    if (lists.isEmpty()) throw refused(QStringLiteral("EditMany needs at least one data list; it was given none."));
    QHash<QString, int> keytags;
    QHash<QString, int> firstMet;   // item name -> index in items_
    QSet<QString> entriesCollected; // the fields of one entry of a field stand for those of all its entries
    for (int n = 0; n < lists.size(); ++n) {
        const QString which = QStringLiteral(" [%1]").arg(n + 1);
        const host::VariablesPtr &list = lists[n];
        if (!list) throw refused(QStringLiteral("A data list of EditMany is Nothing.") + which);
        QString keytag;
        bool haveKeytag = false;
        QSet<int> seen; // the shown items this list holds
        for (const host::ItemPtr &item : ItemsOf(list)) {
            const QString name = item->name();
            const Variant value = item->value();
            if (const host::VariablesPtr entry = nestedIn(value)) {
                const QString field = FieldNameOf(name).toUpper();
                nestedFields_.insert(field);
                if (!entriesCollected.contains(field)) {
                    entriesCollected.insert(field);
                    collectNested(entry, nestedFields_);
                }
                // Nested entries never get into items_, so they are neither shown nor compared.
                continue;
            }
            if (name == QLatin1String("^TAG_TYPE")) {
                // A missing or blank type passes. The item's type is upper-cased but tagType is
                // compared as given, so the caller must pass it in upper case.
                const QString type = value.toTextOr().trimmed().toUpper();
                if (!type.isEmpty() && type != tagType)
                    throw refused(QStringLiteral("A data list of EditMany is of another tag type")
                                  + QStringLiteral(" [%1: %2, not %3].").arg(n + 1).arg(type, tagType));
            }
            // Only the first keytag item counts: if it is Null or blank the list is refused below,
            // even when a later one has text.
            if (!haveKeytag && isKeytagName(name)) {
                haveKeytag = true;
                keytag = value.isNull() ? QString() : value.toTextOr().trimmed();
            }
            const auto known = firstMet.constFind(name);
            if (known == firstMet.cend()) {
                const int at = int(items_.size());
                firstMet.insert(name, at);
                topFields_.insert(FieldNameOf(name).toUpper());
                items_.append({name, value, valueKey(value), false, {}, {}});
                // Met first in a later list: the lists before lack it.
                if (n > 0) {
                    items_[at].mixed = true;
                    addValue(items_[at], items_[at].key, value);
                }
                seen.insert(at);
                continue;
            }
            if (seen.contains(*known)) continue; // a repeated name: the first item is the one shown
            seen.insert(*known);
            Shown &shown = items_[*known];
            const QString key = valueKey(value);
            // With 5, 5 and 7 in three lists, the item turns mixed at the third: 5 is recorded
            // here and 7 just below, giving the values 5, 7.
            if (!shown.mixed && shown.key != key) {
                shown.mixed = true;
                addValue(shown, shown.key, shown.value);
            }
            if (shown.mixed) addValue(shown, key, value);
        }
        if (keytag.isEmpty()) throw refused(QStringLiteral("A data list of EditMany has no keytag (KEYTAG).") + which);
        const auto twice = keytags.constFind(keytag);
        if (twice != keytags.cend())
            throw refused(QStringLiteral("Two data lists of EditMany are the same component")
                          + QStringLiteral(" [%1 and %2: %3].").arg(*twice + 1).arg(n + 1).arg(keytag));
        keytags.insert(keytag, n);
        // An item some list lacks has no one value either.
        if (seen.size() < items_.size())
            for (int i = 0; i < items_.size(); ++i)
                if (!items_[i].mixed && !seen.contains(i)) {
                    // Only the value is recorded, not its absence, so an item held by one list
                    // alone is mixed with a single value.
                    items_[i].mixed = true;
                    addValue(items_[i], items_[i].key, items_[i].value);
                }
    }
    for (const Shown &shown : std::as_const(items_)) {
        if (!shown.mixed) continue;
        const QString field = FieldNameOf(shown.name).toUpper();
        mixedByField_[field] += 1;
        QStringList &values = valuesByField_[field];
        // Several items can share one field name. The first mixed one gives its values, later ones
        // add what is new: 1, 2 and then 2, 3 give 1, 2, 3.
        if (values.isEmpty()) {
            values = shown.values;
            continue;
        }
        for (const QString &v : shown.values)
            if (!values.contains(v)) values << v;
    }
}

void ManyLists::addValue(Shown &shown, const QString &key, const Variant &value)
{
    if (shown.keys.contains(key)) return;
    shown.keys.insert(key);
    shown.values << shownText(value);
}

host::VariablesPtr ManyLists::shown()
{
    if (shown_) return shown_;
    auto list = std::dynamic_pointer_cast<host::Variables>(automation::createObject(host::progid::Variables));
    if (!list) throw AutomationError::notSupported();
    for (const Shown &item : items_) {
        QString name = item.name;
        Variant value = item.mixed ? Variant(QString()) : item.value;
        QString third;
        list->add(name, value, third);
    }
    // Kept only once complete, so a failure while filling leaves nothing half built. Later calls
    // return this same list, whose edits writeChanged() reads.
    shown_ = list;
    return shown_;
}

bool ManyLists::isMixed(const QString &fieldName) const { return mixedByField_.contains(fieldName.toUpper()); }

QStringList ManyLists::valuesOf(const QString &fieldName) const { return valuesByField_.value(fieldName.toUpper()); }

void ManyLists::writeChanged(const QSet<QString> &changedFields)
{
    if (!shown_ || changedFields.isEmpty()) return;
    const QList<host::ItemPtr> shownItems = ItemsOf(shown_);
    for (int i = 0; i < items_.size() && i < shownItems.size(); ++i) {
        const Shown &start = items_[i];
        if (!changedFields.contains(FieldNameOf(start.name).toUpper())) continue;
        const Variant now = shownItems[i]->value();
        // Must match what shown() put in. A mixed item starts as empty text, so one that still
        // reads empty is not written.
        const Variant from = start.mixed ? Variant(QString()) : start.value;
        if (valueKey(now) == valueKey(from)) continue;
        for (const host::VariablesPtr &list : lists_) {
            for (const host::ItemPtr &item : ItemsOf(list)) {
                if (item->name() != start.name || IsNestedEntry(item)) continue;
                // If the lists hold 5 and 7 and the display now has 7, only the first is set.
                if (valueKey(item->value()) != valueKey(now)) item->setValue(now);
                // Only the first item of that name is written, the same one the constructor
                // compared. A list without the item gets none added.
                break;
            }
        }
    }
}

} // namespace ZodeUtil
