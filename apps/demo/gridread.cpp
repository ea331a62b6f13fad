/*
 * Two queries fill the grid for one tag type. The first gathers the stored fields of its
 * components, and their names go to columnsFor, which decides the columns; the second makes one
 * row per component, in SEQ order. The fields wait in memory until both columns and rows are
 * known, and a last pass puts each value in its cell by integer position. A failed query or a
 * closed project ends the reading early with the error set.
 */
#include "gridread.h"

#include "hostkit/boundtext.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace browser {

namespace {

// Binds the tag type to the statement's one placeholder. A failed prepare and a failed exec end
// the same way: false, with the query's error text in *error, which must not be null.
bool exec(QSqlQuery &q, const QString &sql, const QString &tagType, QString *error)
{
    // Has to be set before the query runs. The rows are walked once with next(), so Qt need not
    // cache them.
    q.setForwardOnly(true);
    if (q.prepare(sql)) {
        hostkit::addBindText(q, tagType);
        if (q.exec()) return true;
    }
    *error = q.lastError().text().trimmed();
    return false;
}

} // namespace

GridRead readGridRows(hostkit::ProjectDatabase &db, const QString &tagType,
                      const std::function<QList<GridColumn>(const QSet<QString> &)> &columnsFor,
                      QList<GridColumn> *columnsOut)
{
    GridRead read;
    if (!db.isOpen()) {
        read.error = QStringLiteral("the project is not open");
        return read;
    }
    const QSqlDatabase connection = db.connection();
    // The fields first: the names they have decide the columns. Each name gets a slot as it is first met,
    // so that a row's value is put in place without a look-up by text.
    struct Field {
        qsizetype component; // index into keytags
        int slot;
        QString value;
        bool readOnly;
    };
    QList<Field> stored;
    QStringList keytags;
    QHash<QString, int> slotOf; // the name as stored -> slot
    QStringList slotNames;      // upper-cased, by slot
    QSqlQuery fields(connection);
    if (!exec(fields,
              QStringLiteral("SELECT f.KEYTAG, f.NAME, f.VALUE, f.READ_ONLY FROM tag_reg t JOIN component_field f "
                             "ON f.KEYTAG = t.KEYTAG WHERE t.TAG_TYPE = ?"),
              tagType, &read.error))
        return read;
    while (fields.next()) {
        const QString keytag = fields.value(0).toString();
        // Only the last keytag is compared. The statement gives no order, so a keytag may be
        // entered twice: fields of A, A, B, A make the keytags A, B, A and the components 0, 0, 1,
        // 2. Both entries of A later find the same row.
        if (keytags.isEmpty() || keytag != keytags.last()) keytags << keytag;
        const QString name = fields.value(1).toString();
        auto slot = slotOf.constFind(name);
        if (slot == slotOf.cend()) {
            // Slots go by the name as stored. "Size" and "SIZE" get slots 0 and 1, but both
            // upper-case to one name and so end in one column.
            slot = slotOf.insert(name, int(slotNames.size()));
            slotNames << name.toUpper();
            read.fields.insert(slotNames.last());
        }
        stored.append({keytags.size() - 1, *slot, fields.value(2).toString(), fields.value(3).toInt() != 0});
    }
    *columnsOut = columnsFor(read.fields);
    const QList<GridColumn> &columns = *columnsOut;

    QHash<QString, int> columnOf; // upper-cased item -> column
    for (int c = 0; c < columns.size(); ++c) columnOf.insert(columns.at(c).item.toUpper(), c);
    const int tagNoColumn = columnOf.value(QStringLiteral("TAG_NO"), -1);
    const int statusColumn = columnOf.value(QStringLiteral("PROJ_STAT"), -1);
    const int lineColumn = columnOf.value(QStringLiteral("LTAG"), -1);

    QSqlQuery components(connection);
    if (!exec(components,
              QStringLiteral("SELECT c.KEYTAG, t.TAG_NO, c.PROJ_STAT, c.TAG_NO_READONLY, p.TAG_NO FROM tag_reg t "
                             "JOIN component c ON c.KEYTAG = t.KEYTAG LEFT JOIN tag_reg p ON p.KEYTAG = "
                             "c.PARENT_KEYTAG WHERE t.TAG_TYPE = ? ORDER BY c.SEQ"),
              tagType, &read.error))
        return read;
    QHash<QString, qsizetype> rowOf;
    // Every row starts with one entry per column, so the writes by column index below stay in
    // range.
    const QStringList empty(columns.size(), QString());
    const QList<bool> writable(columns.size(), false);
    while (components.next()) {
        GridRow row{components.value(0).toString(), empty, writable};
        if (tagNoColumn >= 0) {
            row.values[tagNoColumn] = components.value(1).toString();
            row.readOnly[tagNoColumn] = components.value(3).toInt() != 0;
        }
        if (statusColumn >= 0) row.values[statusColumn] = components.value(2).toString();
        // A run's line shows as its tag number, read-only, as the run's dialog shows it.
        if (lineColumn >= 0) {
            row.values[lineColumn] = components.value(4).toString();
            row.readOnly[lineColumn] = true;
        }
        // The size before the append is the index the new row gets.
        rowOf.insert(row.keytag, read.rows.size());
        read.rows << row;
    }
    QList<int> columnOfSlot;
    for (const QString &name : slotNames) columnOfSlot << columnOf.value(name, -1);
    QList<qsizetype> rowOfComponent;
    // -1 marks a field whose component is not among the rows; the pass below skips it.
    for (const QString &keytag : keytags) rowOfComponent << rowOf.value(keytag, -1);
    for (const Field &f : stored) {
        const int column = columnOfSlot.at(f.slot);
        // These three columns were filled from the component query, and a stored field of the same
        // name must not overwrite them.
        if (column < 0 || column == tagNoColumn || column == statusColumn || column == lineColumn) continue;
        const qsizetype at = rowOfComponent.at(f.component);
        if (at < 0) continue;
        GridRow &row = read.rows[at];
        row.values[column] = f.value;
        row.readOnly[column] = f.readOnly;
    }
    return read;
}

} // namespace browser
