// The history table, what keeps it insert-only, and the triggers that record the writes made straight on
// the tables the dialogs write.
#include "hostkit/history.h"

#include "hostkit/sqlitehistory.h"
#include "hostkit/statements.h"

#include <QSqlError>
#include <QSqlQuery>

namespace hostkit {

namespace {

// The tables whose writes the triggers record: the column holding the component's keytag, the column
// that names the row, and how an item is named ("" for the tag register's own columns).
struct Recorded {
    const char *table;
    const char *keytagColumn;
    // Its value is stored as TARGET_KEY, which is how an undo finds the row again; keyColumnOf()
    // in historyundo.cpp has to name the same column.
    const char *keyColumn;
    // Also selects the recording branch: "" names an item by its column alone, "DOC_ID" records
    // whole links, and other text becomes the prefix of the item.
    const char *kind;
};
// The two columns differ where a row belongs to a component but has a key of its own. For stream,
// STREAM_ID holds the component's keytag and KEYTAG is the key of the stream row itself.
constexpr Recorded RecordedTables[] = {
    {"tag_reg", "KEYTAG", "KEYTAG", ""},
    {"doc_link", "KEYTAG", "KEYTAG", "DOC_ID"},
    {"stream", "STREAM_ID", "KEYTAG", "stream"},
    {"RelationshipInstance", "ID1", "RELATIONSHIPID", "RelationshipInstance"},
};

// The fourteen columns a recorder fills, in the order of the SELECT list in sqliteTriggers(); a
// change here needs the same change there. SEQ is left out because the database assigns it.
const char *const Columns = "CHANGED_AT, WHO, PROGRAM, EDIT_ID, KEYTAG, TAG_NO, ITEM, OLD_VALUE, OLD_TYPE, "
                            "NEW_VALUE, NEW_TYPE, TARGET, TARGET_KEY, OPERATION";

QString tableStatement(SqlDialect dialect)
{
    // SEQ gives the order of the changes, which the check for later changes in an undo depends on.
    // In SQLite an INTEGER PRIMARY KEY is the rowid and is filled in when the insert leaves it
    // out; the server needs an identity column for that.
    const QString seq = dialect == SqlDialect::SQLite ? QStringLiteral("SEQ INTEGER PRIMARY KEY")
                                                      : QStringLiteral("SEQ BIGINT GENERATED ALWAYS AS IDENTITY "
                                                                       "PRIMARY KEY");
    // The type columns can be NOT NULL because a missing value has the type 'null', written as a
    // word. The value columns hold text or NULL, so the type tells the number 5 from the string
    // "5".
    return QStringLiteral("CREATE TABLE change_history (%1, CHANGED_AT TEXT NOT NULL, WHO TEXT, PROGRAM TEXT, "
                          "EDIT_ID TEXT, KEYTAG TEXT, TAG_NO TEXT, ITEM TEXT NOT NULL, OLD_VALUE TEXT, "
                          "OLD_TYPE TEXT NOT NULL, NEW_VALUE TEXT, NEW_TYPE TEXT NOT NULL, TARGET TEXT, "
                          "TARGET_KEY TEXT, OPERATION TEXT)")
        .arg(seq);
}

// One function for every recorded table: the trigger's arguments say which columns are the keytag and
// the row's key and how items are named. Column names come from the row as JSON, in lower case.
const char *const ServerRecorder =
    "CREATE FUNCTION cd_history_record() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "DECLARE\n"
    "  o jsonb := '{}'; n jsonb := '{}'; r jsonb; c text; k text; rowkey text; tagno text; item text;\n"
    "  op text := lower(TG_OP);\n"
    "  prog text := current_setting('componentdialogs.program', true);\n"
    "  ed text := current_setting('componentdialogs.edit', true);\n"
    "  at text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"');\n"
    "BEGIN\n"
    "  IF coalesce(current_setting('componentdialogs.quiet', true), '') = '1' THEN RETURN NULL; END IF;\n"
    "  IF TG_OP <> 'INSERT' THEN o := to_jsonb(OLD); END IF;\n"
    "  IF TG_OP <> 'DELETE' THEN n := to_jsonb(NEW); END IF;\n"
    "  r := CASE WHEN TG_OP = 'DELETE' THEN o ELSE n END;\n"
    "  k := r->>TG_ARGV[0];\n"
    "  rowkey := r->>TG_ARGV[1];\n"
    "  IF TG_TABLE_NAME = 'tag_reg' THEN tagno := r->>'tag_no';\n"
    "  ELSE SELECT t.tag_no INTO tagno FROM tag_reg t WHERE t.keytag = k; END IF;\n"
    "  IF TG_ARGV[2] = 'DOC_ID' THEN\n"
    "    IF TG_OP = 'UPDATE' AND (o->'doc_id') IS NOT DISTINCT FROM (n->'doc_id') THEN RETURN NULL; END IF;\n"
    "    IF TG_OP <> 'INSERT' THEN\n"
    "      INSERT INTO change_history (CHANGED_AT, WHO, PROGRAM, EDIT_ID, KEYTAG, TAG_NO, ITEM, OLD_VALUE, OLD_TYPE,\n"
    "        NEW_VALUE, NEW_TYPE, TARGET, TARGET_KEY, OPERATION)\n"
    "      VALUES (at, current_user, prog, ed, o->>'keytag', tagno, 'DOC_ID|' || coalesce(o->>'doc_id', ''),\n"
    "        o->>'doc_id', coalesce(jsonb_typeof(o->'doc_id'), 'null'), NULL, 'null', TG_TABLE_NAME,\n"
    "        o->>'keytag', 'delete');\n"
    "    END IF;\n"
    "    IF TG_OP <> 'DELETE' THEN\n"
    "      INSERT INTO change_history (CHANGED_AT, WHO, PROGRAM, EDIT_ID, KEYTAG, TAG_NO, ITEM, OLD_VALUE, OLD_TYPE,\n"
    "        NEW_VALUE, NEW_TYPE, TARGET, TARGET_KEY, OPERATION)\n"
    "      VALUES (at, current_user, prog, ed, n->>'keytag', tagno, 'DOC_ID|' || coalesce(n->>'doc_id', ''),\n"
    "        NULL, 'null', n->>'doc_id', coalesce(jsonb_typeof(n->'doc_id'), 'null'), TG_TABLE_NAME,\n"
    "        n->>'keytag', 'insert');\n"
    "    END IF;\n"
    "    RETURN NULL;\n"
    "  END IF;\n"
    "  FOR c IN SELECT jsonb_object_keys(r) LOOP\n"
    "    IF TG_OP = 'UPDATE' AND (o->c) IS NOT DISTINCT FROM (n->c) THEN CONTINUE; END IF;\n"
    "    IF TG_OP <> 'UPDATE' AND jsonb_typeof(r->c) = 'null' THEN CONTINUE; END IF;\n"
    "    item := CASE WHEN TG_ARGV[2] = '' THEN upper(c) ELSE TG_ARGV[2] || '|' || coalesce(rowkey, '') || ' ' "
    "|| upper(c) END;\n"
    "    INSERT INTO change_history (CHANGED_AT, WHO, PROGRAM, EDIT_ID, KEYTAG, TAG_NO, ITEM, OLD_VALUE, OLD_TYPE,\n"
    "      NEW_VALUE, NEW_TYPE, TARGET, TARGET_KEY, OPERATION)\n"
    "    VALUES (at, current_user, prog, ed, k, tagno, item, o->>c, coalesce(jsonb_typeof(o->c), 'null'),\n"
    "      n->>c, coalesce(jsonb_typeof(n->c), 'null'), TG_TABLE_NAME, rowkey, op);\n"
    "  END LOOP;\n"
    "  RETURN NULL;\n"
    "END $$";

// Serves both the row trigger and the TRUNCATE trigger. It needs no RETURN, since the exception
// ends the statement before a value is asked for.
const char *const ServerKeeper = "CREATE FUNCTION cd_history_kept() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                                 "BEGIN\n"
                                 "  RAISE EXCEPTION 'the history of a project is never changed';\n"
                                 "END $$";

QString errorText(const QSqlError &e) { return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed(); }

// Notes the statement before running it, so one that fails is noted too. On failure the error
// reads "statement -- database message"; on success `error` is left as it was.
bool exec(QSqlQuery &q, const QString &sql, QString *error)
{
    noteStatement(sql);
    if (q.exec(sql)) return true;
    if (error) *error = QStringLiteral("%1 -- %2").arg(sql, errorText(q.lastError()));
    return false;
}

// The column list of a SQLite table, in order.
QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList columns;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA main.table_info(%1)").arg(table))) return columns;
    while (q.next()) columns << q.value(1).toString();
    return columns;
}

// Gives an SQL expression, not a result: it maps SQLite's storage classes to the names
// jsonb_typeof uses on the server, so both databases fill OLD_TYPE and NEW_TYPE alike. A stored
// 3.5 is 'real' and becomes 'number'; text and blobs become 'string'.
QString jsonType(const QString &value)
{
    return QStringLiteral("CASE typeof(%1) WHEN 'null' THEN 'null' WHEN 'integer' THEN 'number' WHEN 'real' THEN "
                          "'number' ELSE 'string' END")
        .arg(value);
}

// The temporary triggers of one table on a SQLite connection: one row per changed column, or one per
// document link added or removed.
QStringList sqliteTriggers(const QSqlDatabase &db, const Recorded &t)
{
    const QStringList columns = columnsOf(db, QString::fromLatin1(t.table));
    // A project without this table gets no triggers for it. CREATE TRIGGER on a missing table
    // would fail and make installHistoryRecorder() fail with it.
    if (columns.isEmpty()) return {};
    const QString table = QString::fromLatin1(t.table);
    const QString kind = QString::fromLatin1(t.kind);
    // UTC with milliseconds and a closing Z, the same shape the server's recorder writes, so the
    // times of both compare as text.
    const QString at = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', 'now')");
    QStringList out;
    for (const QString &op : {QStringLiteral("insert"), QStringLiteral("update"), QStringLiteral("delete")}) {
        // A delete trigger has no NEW row and an insert trigger has no OLD one, so the keys come
        // from NEW except on a delete.
        const QString row = op == QLatin1String("delete") ? QStringLiteral("OLD") : QStringLiteral("NEW");
        const QString keytag = row + QLatin1Char('.') + QLatin1String(t.keytagColumn);
        const QString rowKey = row + QLatin1Char('.') + QLatin1String(t.keyColumn);
        // The other tables have no tag number of their own and look it up by keytag; it is NULL
        // when tag_reg has no such component.
        const QString tagNo = table == QLatin1String("tag_reg")
                                  ? row + QStringLiteral(".TAG_NO")
                                  : QStringLiteral("(SELECT TAG_NO FROM tag_reg WHERE KEYTAG = %1)").arg(keytag);
        QStringList parts;
        const QStringList shown = kind == QLatin1String("DOC_ID") ? QStringList{QStringLiteral("DOC_ID")} : columns;
        for (const QString &c : shown) {
            // The side that does not exist is the literal NULL. Its type then comes out as 'null'
            // through the same jsonType() expression.
            const QString oldV = op == QLatin1String("insert") ? QStringLiteral("NULL") : QStringLiteral("OLD.") + c;
            const QString newV = op == QLatin1String("delete") ? QStringLiteral("NULL") : QStringLiteral("NEW.") + c;
            // IS NOT compares NULL as a value: from NULL to 'x' counts as a change, from NULL to
            // NULL does not. With <> both would give NULL, and the WHERE clause would drop the
            // first. Inserts and deletes record the columns that hold something.
            const QString changed =
                op == QLatin1String("update")
                    ? QStringLiteral("%1 IS NOT %2").arg(oldV, newV)
                    : QStringLiteral("%1 IS NOT NULL").arg(op == QLatin1String("insert") ? newV : oldV);
            // An SQL expression for the item's name. For a column FLOW this is 'FLOW' in tag_reg,
            // and 'stream|17 FLOW' for the stream row with key 17. The undo takes the text after
            // the last space as the column, so the column has to stay last.
            QString item;
            if (kind.isEmpty())
                item = QStringLiteral("'%1'").arg(c.toUpper());
            else if (kind == QLatin1String("DOC_ID"))
                item = QStringLiteral("'DOC_ID|' || coalesce(%1.DOC_ID, '')").arg(row);
            else
                item = QStringLiteral("'%1|' || coalesce(%2, '') || ' %3'").arg(kind, rowKey, c.toUpper());
            // One SELECT per column, each yielding one candidate row. The value is cast to text
            // while its type is taken from the uncast value, since after the cast it would be text
            // for every value but NULL.
            parts << QStringLiteral("SELECT %1 AS item, CAST(%2 AS TEXT) AS ov, %3 AS ot, CAST(%4 AS TEXT) AS nv, "
                                    "%5 AS nt, %6 AS changed")
                         .arg(item, oldV, jsonType(oldV), newV, jsonType(newV), changed);
        }
        // The candidates are joined into a single INSERT and those with `changed` false fall away.
        // An update that alters two of ten columns therefore adds two history rows, and one that
        // alters none adds no row.
        QString body = QStringLiteral("INSERT INTO change_history (%1) SELECT %2, cd_history_who(), "
                                      "cd_history_program(), cd_history_edit(), %3, "
                                      "%4, c.item, c.ov, c.ot, c.nv, c.nt, '%5', %6, '%7' FROM "
                                      "(%8) c WHERE c.changed;")
                           .arg(QLatin1String(Columns), at, keytag, tagNo, table, rowKey, op,
                                parts.join(QStringLiteral(" UNION ALL ")));
        if (kind == QLatin1String("DOC_ID") && op == QLatin1String("update"))
            continue; // a link is added or removed; the dialogs never rewrite one
        // A temporary trigger belongs to this connection and is not stored in the project file.
        // That matters because it calls cd_history_ functions registered on this connection; a
        // stored trigger would fail for a program without them. IF NOT EXISTS lets the recorder be
        // installed twice on one connection, keeping the triggers already there.
        out << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS cd_history_%1_%2 AFTER %3 ON main.%1 "
                              "WHEN NOT cd_history_quiet() BEGIN %4 END")
                   .arg(table, op, op.toUpper(), body);
    }
    return out;
}

} // namespace

// The statements run in list order: the table before its indexes and triggers, each function
// before the triggers that execute it.
QStringList historyStatements(SqlDialect dialect)
{
    QStringList s{
        tableStatement(dialect),
        QStringLiteral("CREATE INDEX change_history_keytag ON change_history (KEYTAG, SEQ)"),
        QStringLiteral("CREATE INDEX change_history_edit ON change_history (EDIT_ID)"),
    };
    if (dialect == SqlDialect::SQLite) {
        // A SQLite trigger takes one kind of event, hence one for UPDATE and one for DELETE. These
        // are stored in the project file, so they hold on other connections too. ABORT undoes the
        // refused statement and leaves the transaction open.
        s << QStringLiteral("CREATE TRIGGER change_history_kept BEFORE UPDATE ON change_history BEGIN "
                            "SELECT RAISE(ABORT, 'the history of a project is never changed'); END")
          << QStringLiteral("CREATE TRIGGER change_history_kept_rows BEFORE DELETE ON change_history BEGIN "
                            "SELECT RAISE(ABORT, 'the history of a project is never changed'); END");
        // The recording triggers are not in this list for SQLite; installHistoryRecorder() makes
        // them for each connection.
        return s;
    }
    // Row triggers do not fire on TRUNCATE, so emptying the table needs the separate statement
    // trigger.
    s << QString::fromLatin1(ServerKeeper)
      << QStringLiteral("CREATE TRIGGER change_history_kept BEFORE UPDATE OR DELETE ON change_history "
                        "FOR EACH ROW EXECUTE FUNCTION cd_history_kept()")
      << QStringLiteral("CREATE TRIGGER change_history_kept_whole BEFORE TRUNCATE ON change_history "
                        "FOR EACH STATEMENT EXECUTE FUNCTION cd_history_kept()")
      // The project's own role may read and add, nothing else.
      << QStringLiteral("REVOKE ALL ON change_history FROM PUBLIC")
      << QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON change_history FROM CURRENT_USER")
      << QStringLiteral("GRANT SELECT, INSERT ON change_history TO CURRENT_USER")
      << QString::fromLatin1(ServerRecorder);
    // The arguments arrive as TG_ARGV[0] to [2]; for stream they are 'stream_id', 'keytag' and
    // 'stream'. Column names are lowered because the recorder looks them up as JSON keys, which
    // are case-sensitive: with 'KEYTAG' it would find nothing and record a NULL keytag.
    for (const Recorded &t : RecordedTables)
        s << QStringLiteral("CREATE TRIGGER cd_history_%1 AFTER INSERT OR UPDATE OR DELETE ON %2 FOR EACH ROW "
                            "EXECUTE FUNCTION cd_history_record('%3', '%4', '%5')")
                 .arg(QString::fromLatin1(t.table).toLower(), QLatin1String(t.table),
                      QString::fromLatin1(t.keytagColumn).toLower(), QString::fromLatin1(t.keyColumn).toLower(),
                      QLatin1String(t.kind));
    return s;
}

// Creates the history table with all that belongs to it, or leaves the database as it was. Calling
// it again once the table exists changes nothing.
bool ensureHistory(const QSqlDatabase &db, QString *error)
{
    const SqlDialect dialect = dialectOf(db);
    if (dialect == SqlDialect::SQLite && sqliteHasTable(db, QStringLiteral("change_history"))) return true;
    QSqlQuery q(db);
    // to_regclass gives NULL for an unknown name where a direct query would raise an error.
    const QString look = dialect == SqlDialect::SQLite
                             ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                              "name = 'change_history'")
                             : QStringLiteral("SELECT 1 WHERE to_regclass('change_history') IS NOT NULL");
    // Asked before anything is opened here, so the answer is about the caller's transaction. It
    // decides whether the commit at the end is ours or the caller's.
    const bool inTransaction = dialect == SqlDialect::SQLite ? false : serverTransactionOpen(db);
    {
        StatementSavepoint savepoint(db);
        if (!exec(q, look, error)) return false;
        savepoint.end(true);
    }
    if (q.next()) return true;
    q.finish();
    // Inside a transaction (a server's savepoint keeps a failure from spoiling it); otherwise one of its own.
    QString why;
    // `own` means two things. On the server it says that no transaction was open and one must be
    // begun here. On SQLite it says that the savepoint could not be opened, which ends the call
    // just below, so further down it is false for SQLite.
    const bool own =
        dialect == SqlDialect::SQLite ? !QSqlQuery(db).exec(QStringLiteral("SAVEPOINT cd_history")) : !inTransaction;
    if (dialect == SqlDialect::SQLite && own) {
        if (error) *error = errorText(QSqlQuery(db).lastError());
        return false;
    }
    if (dialect != SqlDialect::SQLite) {
        // Under a caller's transaction only a savepoint is set, so a failure here does not cost
        // the caller's earlier writes.
        if (own ? !beginWrite(db, &why) : !QSqlQuery(db).exec(QStringLiteral("SAVEPOINT cd_history"))) {
            if (error) *error = why.isEmpty() ? QStringLiteral("no transaction for the history table") : why;
            return false;
        }
    }
    // Table and trigger definitions are transactional in both databases, so the first failure
    // takes back the statements that had already succeeded.
    for (const QString &statement : historyStatements(dialect)) {
        if (exec(q, statement, &why)) continue;
        q.finish();
        if (dialect == SqlDialect::SQLite || !own) {
            // ROLLBACK TO undoes the work but keeps the savepoint itself; the RELEASE removes it.
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK TO SAVEPOINT cd_history"));
            QSqlQuery(db).exec(QStringLiteral("RELEASE SAVEPOINT cd_history"));
        } else {
            rollbackWrite(db);
        }
        if (error) *error = why;
        return false;
    }
    q.finish();
    if (dialect == SqlDialect::SQLite || !own) {
        // Inside a caller's transaction the new table becomes permanent only with the caller's
        // commit. On SQLite with no transaction open, the savepoint began one and this release
        // commits it.
        if (!exec(q, QStringLiteral("RELEASE SAVEPOINT cd_history"), error)) return false;
        return true;
    }
    return commitWrite(db, error);
}

// To be called for each SQLite connection that is to record its writes. On the server there is
// nothing to do, as the triggers are created along with the table.
bool installHistoryRecorder(const QSqlDatabase &db, QString *error)
{
    if (dialectOf(db) != SqlDialect::SQLite) return true;
    // The triggers call these functions whenever they fire, so a connection with triggers but no
    // functions could not write to the recorded tables.
    if (!registerHistoryFunctions(db, error)) return false;
    // Set-up of this connection alone, like its SQL functions: nothing the project is sent.
    QSqlQuery q(db);
    for (const Recorded &t : RecordedTables)
        for (const QString &statement : sqliteTriggers(db, t))
            if (!q.exec(statement)) {
                if (error) *error = QStringLiteral("%1 -- %2").arg(statement, errorText(q.lastError()));
                return false;
            }
    return true;
}

} // namespace hostkit
