/*
 * Runs a select, copies its whole result into memory and lets callers move through the rows, read
 * cells and write single cells back to the table. Opening also works out from the catalogue which
 * table column each field shows and which key identifies a row. Where that fails, the recordset
 * still opens, but with a reason why it cannot be updated. A write goes to the database first,
 * guarded by the value read earlier, and the copy in memory changes only after it succeeds. Reads
 * and moves work on the copy alone, so later changes in the table show only after a write, a
 * resync or a new open.
 */
#include "data/recordset.h"

#include "data/boundtext.h"

#include "data/selectshape.h"
#include "data/sqlvalue.h"
#include "data/statements.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace data {

using automation::AutomationError;
using automation::Variant;

namespace {

// Error numbers of the data-access run time.
constexpr int ErrNoCurrentRecord = 3021;
constexpr int ErrNoSuchField = 3265;
constexpr int ErrClosed = 3704;

// Names the extra first column of the select; its values are read by index 0, not by this name.
const QString RowKeyAlias = QStringLiteral("cd_hidden_rowkey");

AutomationError failure(const QString &text) { return AutomationError(automation::ErrHostCallFailed, text); }

// Returns the catalogue's own spelling rather than the caller's, or an empty string when nothing
// matches.
QString matchName(const QStringList &names, const QString &name)
{
    for (const QString &n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return n;
    return QString();
}

} // namespace

// Each row holds one value per field, in field order. While the recordset can be updated,
// baseColumns runs parallel to fields, and rowKeys runs parallel to rows when keyField is -1.
struct Recordset::Impl {
    QSqlDatabase db;
    bool open = false;
    QString table;          // the table the select reads, when known
    QString readOnlyReason; // why rows cannot be written back; empty when they can
    QStringList fields;
    QStringList baseColumns; // per field: the table column it shows, or ""
    QVector<QVector<Variant>> rows;
    QVector<QVariant> rowKeys; // the hidden rowid per row, when the key is not a shown field
    int keyField = -1;         // the shown field that holds the primary key, or -1 for the rowid
    // Runs from -1 (before the first row) to rows.size() (past the last); both ends are valid
    // positions without a current record.
    int pos = 0;

    void requireOpen() const
    {
        if (!open)
            throw AutomationError(ErrClosed, QStringLiteral("Operation is not allowed when the recordset is closed."));
    }
    void requireCurrent() const
    {
        requireOpen();
        if (pos < 0 || pos >= rows.size())
            throw AutomationError(
                ErrNoCurrentRecord,
                QStringLiteral("There is no current record: the recordset is at its beginning or its end."));
    }
    // When two fields share a name, the first one wins; the second can be reached by position
    // only.
    int field(const QString &name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    void requireField(int position) const
    {
        if (position < 0 || position >= fields.size())
            throw AutomationError(ErrNoSuchField,
                                  QStringLiteral("The recordset has no field at position %1.").arg(position));
    }
};

Recordset::Recordset() : d(new Impl) {}

Recordset::~Recordset() = default;

// The cursor type is ignored, and of the lock types only ReadOnly makes a difference. The old
// content goes first and the open flag is set last, so a failure on the way leaves the recordset
// closed.
void Recordset::open(const QString &sql, const QSqlDatabase &connection, CursorType, LockType lock)
{
    close();
    if (!connection.isValid() || !connection.isOpen()) throw failure(QStringLiteral("The connection is not open."));

    const SelectShape shape = lock == LockType::ReadOnly ? SelectShape() : SelectShape::of(sql);
    // An empty reason means "still updatable": each step below runs only while it is empty, and
    // the first obstacle found fills it. A read-only open therefore makes no catalogue queries.
    QString reason = lock == LockType::ReadOnly ? QStringLiteral("it was opened read-only") : shape.readOnlyReason;
    QString table;
    QStringList tableColumns;
    QStringList base;
    QString primaryKey;

    if (reason.isEmpty()) {
        reportStatement(QStringLiteral("-- catalogue: the tables"));
        table = matchName(connection.tables(QSql::Tables), shape.table);
        if (table.isEmpty()) {
            reportStatement(QStringLiteral("-- catalogue: the views"));
            reason = matchName(connection.tables(QSql::Views), shape.table).isEmpty()
                         ? QStringLiteral("it reads no table named %1").arg(shape.table)
                         : QStringLiteral("it reads the view %1, not a table").arg(shape.table);
        }
    }
    if (reason.isEmpty()) {
        reportStatement(QStringLiteral("-- catalogue: the columns of ") + table);
        const QSqlRecord rec = connection.record(table);
        for (int i = 0; i < rec.count(); ++i) tableColumns.append(rec.fieldName(i));
        // Builds one entry per result column. With table columns A, B and C, a select list of *
        // and an unknown X gives A, B, C and "", so the positions stay aligned.
        for (const QString &c : shape.columns) {
            if (c == QLatin1String("*"))
                base.append(tableColumns);
            else
                base.append(matchName(tableColumns, c));
        }
        reportStatement(QStringLiteral("-- catalogue: the primary key of ") + table);
        const QSqlIndex pk = connection.primaryIndex(table);
        // A key of several columns leaves primaryKey empty, and the rows are then identified by
        // rowid.
        if (pk.count() == 1) primaryKey = pk.fieldName(0);
        bool anyColumn = false;
        for (const QString &c : base) anyColumn = anyColumn || !c.isEmpty();
        if (!anyColumn) reason = QStringLiteral("it shows no column of %1").arg(table);
    }

    int keyField = -1;
    bool hiddenKey = false;
    if (reason.isEmpty()) {
        for (int i = 0; i < base.size() && !primaryKey.isEmpty(); ++i)
            if (base[i].compare(primaryKey, Qt::CaseInsensitive) == 0) {
                keyField = i;
                break;
            }
        // The key column is added in front of the others, so ORDER BY 2 would then sort by what
        // was column 1.
        hiddenKey = keyField < 0;
        // A column read alongside would shift the positions that ORDER BY names.
        if (hiddenKey && shape.ordersByPosition) {
            hiddenKey = false;
            reason = QStringLiteral("it orders by column position and does not show the key of %1").arg(table);
        }
    }

    QSqlQuery q(connection);
    q.setForwardOnly(true);
    bool ran = false;
    if (hiddenKey) {
        // The table's rowid, read alongside and never shown, identifies the row for writing back.
        const QString keyed = sql.left(shape.selectKeywordEnd) + QStringLiteral(" rowid AS ") + RowKeyAlias
                              + QLatin1Char(',') + sql.mid(shape.selectKeywordEnd);
        // For "SELECT A FROM T" with the keyword ending at 6, this is "SELECT rowid AS
        // cd_hidden_rowkey, A FROM T".
        reportStatement(keyed);
        ran = q.exec(keyed);
        // A failure here costs only the ability to update: the caller's own select runs next, on a
        // fresh query, and an error in that one is raised.
        if (!ran) {
            hiddenKey = false;
            reason = QStringLiteral("the table %1 has no row key").arg(table);
            q = QSqlQuery(connection);
            q.setForwardOnly(true);
        }
    }
    if (!ran) reportStatement(sql);
    if (!ran && !q.exec(sql)) throw failure(q.lastError().text().trimmed());

    const QSqlRecord rec = q.record();
    const int first = hiddenKey ? 1 : 0;
    for (int i = first; i < rec.count(); ++i) d->fields.append(rec.fieldName(i));
    // Writing relies on field i showing base column i. If the counts differ, that pairing cannot
    // be trusted and the rows become read-only.
    if (reason.isEmpty() && base.size() != d->fields.size())
        reason = QStringLiteral("its columns could not be matched to the columns of %1").arg(table);

    while (q.next()) {
        QVector<Variant> row;
        row.reserve(d->fields.size());
        for (int i = first; i < rec.count(); ++i) row.append(fromSql(q.value(i)));
        d->rows.append(row);
        if (hiddenKey) d->rowKeys.append(q.value(0));
    }
    // next() returns false at the end of the rows and also on an error; without this check a
    // result cut short would pass for a complete one.
    if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
        throw failure(q.lastError().text().trimmed());
    q.finish(); // no statement may keep holding its read lock on the file

    d->db = connection;
    d->table = table.isEmpty() ? shape.table : table;
    d->readOnlyReason = reason;
    // Left empty for a read-only recordset, which is how resync recognises that there is no column
    // to read again.
    d->baseColumns = reason.isEmpty() ? base : QStringList();
    d->keyField = keyField;
    d->pos = 0;
    d->open = true;
}

void Recordset::close()
{
    d->open = false;
    d->rows.clear();
    d->rowKeys.clear();
    d->fields.clear();
    d->baseColumns.clear();
    d->table.clear();
    d->readOnlyReason.clear();
    d->keyField = -1;
    d->pos = 0;
    // Lets go of the connection handle, since Qt expects no copies to be left when a connection is
    // removed.
    d->db = QSqlDatabase();
}

bool Recordset::isOpen() const { return d->open; }

bool Recordset::eof() const
{
    d->requireOpen();
    return d->pos >= d->rows.size();
}

// An empty recordset counts as being at its beginning wherever pos stands; after opening, eof is
// true for it as well.
bool Recordset::bof() const
{
    d->requireOpen();
    return d->pos < 0 || d->rows.isEmpty();
}

// Raises nothing on an empty recordset: position 0 then equals the row count, so eof holds.
void Recordset::MoveFirst()
{
    d->requireOpen();
    d->pos = 0;
}

// Needs a current row, so pos stops one past the last. With 3 rows the step from 2 to 3 reaches
// eof, and the next call raises 3021.
void Recordset::MoveNext()
{
    d->requireCurrent();
    ++d->pos;
}

// From row 0 this goes to -1, where bof holds. MoveNext fails from there too; MoveFirst, MoveLast
// or setPosition leads back.
void Recordset::MovePrevious()
{
    d->requireCurrent();
    --d->pos;
}

void Recordset::MoveLast()
{
    d->requireOpen();
    d->pos = d->rows.isEmpty() ? 0 : d->rows.size() - 1;
}

int Recordset::position() const { return d->pos; }

// Accepts both ends, so a value saved from position() can be restored: with 3 rows, -1 to 3 are
// valid.
void Recordset::setPosition(int row)
{
    d->requireOpen();
    if (row < -1 || row > d->rows.size())
        throw AutomationError(ErrNoCurrentRecord, QStringLiteral("There is no record %1.").arg(row));
    d->pos = row;
}

int32_t Recordset::RecordCount() const
{
    d->requireOpen();
    return static_cast<int32_t>(d->rows.size());
}

int Recordset::fieldCount() const
{
    d->requireOpen();
    return d->fields.size();
}

QString Recordset::fieldName(int position) const
{
    d->requireOpen();
    d->requireField(position);
    return d->fields[position];
}

int Recordset::fieldPosition(const QString &name) const
{
    d->requireOpen();
    return d->field(name);
}

Variant Recordset::value(int position) const
{
    d->requireCurrent();
    d->requireField(position);
    return d->rows[d->pos][position];
}

// An unknown name is reported before a missing current row, because the field is looked up first.
Variant Recordset::value(const QString &name) const
{
    d->requireOpen();
    const int f = d->field(name);
    if (f < 0) throw AutomationError(ErrNoSuchField, QStringLiteral("The recordset has no field named %1.").arg(name));
    return value(f);
}

// Takes its own row number and neither needs nor moves the current position.
Variant Recordset::valueAt(int row, int position) const
{
    d->requireOpen();
    d->requireField(position);
    if (row < 0 || row >= d->rows.size())
        throw AutomationError(ErrNoCurrentRecord, QStringLiteral("There is no record %1.").arg(row));
    return d->rows[row][position];
}

// Writes one cell to the table at once, with no batch or pending state. An exception from the
// checks or the update leaves the value in memory as it was.
void Recordset::setValueAt(int row, int position, const Variant &value)
{
    // Also validates the row and the position, so the indexing below stays in range.
    const Variant old = valueAt(row, position);
    if (!d->readOnlyReason.isEmpty())
        throw failure(QStringLiteral("The recordset cannot be updated: %1.").arg(d->readOnlyReason));
    const QString column = d->baseColumns.value(position);
    if (column.isEmpty())
        throw failure(QStringLiteral("The field %1 cannot be updated: it is not a column of %2.")
                          .arg(d->fields[position], d->table));
    if (!d->db.isOpen()) throw failure(QStringLiteral("The connection is not open."));

    const QString keyExpr = d->keyField >= 0 ? quoteIdentifier(d->baseColumns[d->keyField]) : QStringLiteral("rowid");
    // The key comes from the row as held in memory, not from the table.
    const QVariant key = d->keyField >= 0 ? toSql(d->rows[row][d->keyField]) : d->rowKeys[row];
    const QString tableName = quoteIdentifier(d->table);
    const QString col = quoteIdentifier(column);

    // Optimistic: the row must still hold the value it had when it was read.
    QSqlQuery q(d->db);
    // IS NOT DISTINCT FROM lets a null old value match a null in the table, which = would not. The
    // names go in through one arg() call, so a %1 inside a name is not replaced again.
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = :new WHERE %3 = :key AND %2 IS NOT DISTINCT FROM :old")
                  .arg(tableName, col, keyExpr));
    bindText(q, QStringLiteral(":new"), toSql(value));
    bindText(q, QStringLiteral(":key"), key);
    bindText(q, QStringLiteral(":old"), toSql(old));
    reportStatement(q.lastQuery());
    if (!q.exec()) throw failure(q.lastError().text().trimmed());
    // No row matched both key and old value. A resync of the cell fetches the table's value,
    // against which a new attempt is then compared.
    if (q.numRowsAffected() == 0)
        throw failure(QStringLiteral("The row was changed or deleted by another user since it was read"));
    q.finish();

    // Keep what the table now holds (its column affinity may have converted the value).
    const QVariant newKey = d->keyField == position ? toSql(value) : key;
    QSqlQuery back(d->db);
    back.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key").arg(col, tableName, keyExpr));
    bindText(back, QStringLiteral(":key"), newKey);
    // Stays as the result if reading back fails: the update has already succeeded by then, so no
    // error is raised.
    Variant stored = value;
    reportStatement(back.lastQuery());
    if (back.exec() && back.next()) stored = fromSql(back.value(0));
    back.finish();
    d->rows[row][position] = stored;
}

// Replaces one cell in memory with the table's present value. False means it could not be read,
// for example because the row is gone, and the old value stays; a closed recordset or a bad
// position raises instead.
bool Recordset::resync(int row, int position)
{
    // Called for its checks alone; the value is not used.
    valueAt(row, position);
    const QString column = d->baseColumns.value(position);
    // Also protects the lookups below, since a read-only recordset has no baseColumns to index and
    // may have no row keys.
    if (column.isEmpty() || !d->db.isOpen()) return false;
    const QString keyExpr = d->keyField >= 0 ? quoteIdentifier(d->baseColumns[d->keyField]) : QStringLiteral("rowid");
    const QVariant key = d->keyField >= 0 ? toSql(d->rows[row][d->keyField]) : d->rowKeys[row];
    QSqlQuery q(d->db);
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :key")
                  .arg(quoteIdentifier(column), quoteIdentifier(d->table), keyExpr));
    bindText(q, QStringLiteral(":key"), key);
    reportStatement(q.lastQuery());
    if (!q.exec() || !q.next()) return false;
    d->rows[row][position] = fromSql(q.value(0));
    return true;
}

void Recordset::setValue(int position, const Variant &value)
{
    d->requireCurrent();
    setValueAt(d->pos, position, value);
}

QString Recordset::table() const { return d->table; }

} // namespace data
