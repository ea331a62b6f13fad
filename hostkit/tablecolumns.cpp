// Which of a dialog's fields a table of its tag type shows.
#include "hostkit/tablecolumns.h"

#include "hostkit/componentsql.h"
#include "hostkit/tablecells.h"

#include <QSet>
#include <QSqlQuery>

namespace hostkit {

namespace {

// Items the tag register and the component row hold, not component_field.
const QSet<QString> OwnItems{QStringLiteral("TAG_NO"), QStringLiteral("PROJ_STAT"), QStringLiteral("TAG_CODE")};

// The value is trimmed and compared in upper case, so " yes " counts as on. If reading it throws,
// the setting counts as off.
bool settingOn(ProjectDatabase &db, const QString &key)
{
    static const QSet<QString> on{QStringLiteral("1"), QStringLiteral("ON"), QStringLiteral("YES"),
                                  QStringLiteral("EDIT"), QStringLiteral("TRUE")};
    try {
        return on.contains(db.getini(QStringLiteral("General"), key).trimmed().toUpper());
    } catch (...) {
        return false;
    }
}

QStringList names(const QSqlDatabase &c, const QString &table)
{
    // A table name cannot be bound as a parameter and is put into the statement's text, so callers
    // must pass fixed names, never input.
    QStringList out;
    QSqlQuery q = store::run(c, QStringLiteral("SELECT NAME FROM %1 ORDER BY NAME").arg(table));
    while (q.next()) out << q.value(0).toString().trimmed();
    return out;
}

} // namespace

// First collects which items the type's components store and which of them hold only numbers, then
// filters the described columns in their order. A closed project or a failed read of the fields
// gives an empty list.
QList<TableColumn> tableColumns(ProjectDatabase &db, const QString &tagType, const QList<TableColumn> &described)
{
    QList<TableColumn> columns;
    if (!db.isOpen()) return columns;
    const QSqlDatabase c = db.connection();
    // What the type's components store, and whether every value held is a number.
    QSet<QString> stored = OwnItems;
    QHash<QString, bool> numeric;
    try {
        QSqlQuery q = store::run(c,
                                 QStringLiteral("SELECT upper(f.NAME), f.VALUE FROM component_field f JOIN component k "
                                                "ON k.KEYTAG = f.KEYTAG WHERE upper(k.TAG_TYPE) = upper(?)"),
                                 {tagType});
        while (q.next()) {
            const QString name = q.value(0).toString();
            // An item counts as stored even if its value is empty; the empty value is then
            // skipped, so it does not decide whether the column is numeric.
            stored.insert(name);
            const QString value = q.value(1).toString();
            if (value.isEmpty()) continue;
            auto it = numeric.find(name);
            const bool isNumber = isNumberText(value);
            // The first value sets the flag and a single text clears it for good: "10", "2.5",
            // "n/a" ends as false, in whatever order they come.
            if (it == numeric.end())
                numeric.insert(name, isNumber);
            else if (!isNumber)
                *it = false;
        }
    } catch (const store::StoreError &) {
        return columns;
    }
    const bool fixedLookups = settingOn(db, QStringLiteral("NoEditOfZodePullDownList"));
    QSet<QString> seen;
    // Taken by value, since the flags and choices are changed below and the caller's list must
    // stay as it is.
    for (TableColumn column : described) {
        const QString upper = column.item.toUpper();
        if (column.item.isEmpty() || seen.contains(upper)) continue;
        if (column.kind == QLatin1String("list") || column.kind == QLatin1String("grid")) continue;
        if (column.kind == QLatin1String("value") && !stored.contains(upper)) continue;
        if (column.kind == QLatin1String("choice") && !stored.contains(upper)) continue;
        // Entered only after the checks above, so a column that was left out does not block a
        // later one for the same item. Of two that pass, the first is kept; case does not matter.
        seen.insert(upper);
        if (upper == QLatin1String("TAG_NO")) column.readOnly = true;
        if (column.kind == QLatin1String("lookup") && fixedLookups) {
            try {
                // Only these two items have a table of choices here; other lookups stay as
                // described even when the setting is on.
                const QString table = upper == QLatin1String("PAREA")   ? QStringLiteral("AREA3D")
                                      : upper == QLatin1String("PSERV") ? QStringLiteral("SERVICE3D")
                                                                        : QString();
                if (!table.isEmpty()) {
                    column.choices = names(c, table);
                    column.choiceOnly = true;
                }
            } catch (const store::StoreError &) {
                // Without the list an entry could not be checked against it, so the column takes
                // no changes.
                column.readOnly = true;
            }
        }
        // An item for which no value was found is not numeric.
        column.number = numeric.value(upper, false);
        columns << column;
    }
    return columns;
}

} // namespace hostkit
