#include "hostkit/schema.h"

#include "hostkit/diagnostics.h"
#include "hostkit/history.h"
#include "hostkit/statements.h"

#include <QSqlError>
#include <QSqlQuery>

namespace hostkit {

namespace {

// cint() on the server, as on SQLite: half to even, "Overflow" outside 16 bits, NULL stays NULL, text
// read as a number or "Type mismatch".
const char *const ServerCint[] = {
    "CREATE FUNCTION cint(x double precision) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $$\n"
    "DECLARE f double precision;\n"
    "BEGIN\n"
    "  IF x IS NULL THEN RETURN NULL; END IF;\n"
    "  f := floor(x);\n"
    "  IF x - f > 0.5 OR (x - f = 0.5 AND mod(f::numeric, 2) <> 0) THEN f := f + 1; END IF;\n"
    "  IF f < -32768 OR f > 32767 THEN RAISE EXCEPTION 'Overflow'; END IF;\n"
    "  RETURN f::integer;\n"
    "END $$",
    "CREATE FUNCTION cint(x text) RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $$\n"
    "DECLARE d double precision;\n"
    "BEGIN\n"
    "  IF x IS NULL THEN RETURN NULL; END IF;\n"
    "  BEGIN\n"
    "    d := btrim(x)::double precision;\n"
    "  EXCEPTION WHEN invalid_text_representation THEN\n"
    "    RAISE EXCEPTION 'Type mismatch';\n"
    "  END;\n"
    "  RETURN cint(d);\n"
    "END $$",
};

// The statements written once for SQLite, in the server's words where the two differ: REAL is a
// double there too, and field names compare without regard to case through upper() on both.
QString forServer(QString statement)
{
    statement.replace(QLatin1String(" REAL"), QLatin1String(" DOUBLE PRECISION"));
    statement.replace(QLatin1String(" COLLATE NOCASE"), QString());
    statement.replace(QLatin1String(", PRIMARY KEY (KEYTAG, NAME))"), QLatin1String(")"));
    return statement;
}

} // namespace

QStringList schemaStatements(SqlDialect dialect)
{
    QStringList statements = schemaStatements();
    if (dialect == SqlDialect::SQLite) return statements + historyStatements(dialect);
    for (QString &s : statements) s = forServer(s);
    statements << QStringLiteral("CREATE UNIQUE INDEX component_field_name ON component_field (KEYTAG, upper(NAME))");
    for (const char *f : ServerCint) statements << QString::fromLatin1(f);
    return statements + historyStatements(dialect);
}

QStringList schemaStatements()
{
    return {
        // The project itself, and the counters behind GetNextID.
        QStringLiteral("CREATE TABLE project (PROJ_ID TEXT PRIMARY KEY, NAME TEXT NOT NULL, DESCRIPTION TEXT)"),
        QStringLiteral("CREATE TABLE id_counter (NAME TEXT PRIMARY KEY, LAST_ID INTEGER NOT NULL)"),

        // Applications registered in the project, and the P&ID application's view of its tag types.
        QStringLiteral("CREATE TABLE app_reg (REGAPP TEXT PRIMARY KEY, APP_CODE TEXT NOT NULL, APP_DESC TEXT)"),
        QStringLiteral("CREATE TABLE pid_tagdef (TAG_TYPE TEXT PRIMARY KEY, VIEW_DEF TEXT, DLG_NAME TEXT, "
                       "TAG_CAPTION TEXT, TAG_FORMAT TEXT)"),
        QStringLiteral("CREATE VIEW PID_view AS SELECT TAG_TYPE AS tag_type, VIEW_DEF AS view_def, "
                       "DLG_NAME AS dlg_name, TAG_CAPTION AS tag_caption, TAG_FORMAT AS tag_format FROM pid_tagdef"),

        // The tag register: one row per tagged item; streams are rows of tag type QM_STREAM.
        QStringLiteral("CREATE TABLE tag_reg (KEYTAG TEXT PRIMARY KEY, TAG_NO TEXT, TAG_TYPE TEXT NOT NULL, "
                       "TAG_CODE TEXT, DESCRIPTION TEXT, PROJ_ID TEXT)"),
        QStringLiteral("CREATE INDEX tag_reg_type ON tag_reg (TAG_TYPE, TAG_NO)"),

        // Documents and the links from items to them (a document may be linked twice).
        QStringLiteral("CREATE TABLE doc_reg (DOC_ID TEXT PRIMARY KEY, DOC_NAME TEXT, DOC_DESC TEXT, DOC_TYPE TEXT, "
                       "DOC_FNAME TEXT, REGAPP TEXT, LOCATION TEXT)"),
        QStringLiteral("CREATE TABLE doc_link (KEYTAG TEXT NOT NULL, DOC_ID TEXT)"),
        QStringLiteral("CREATE INDEX doc_link_keytag ON doc_link (KEYTAG)"),

        // Operating-mode records of streams (STREAM_ID is the stream's keytag).
        QStringLiteral("CREATE TABLE stream (KEYTAG TEXT PRIMARY KEY, STREAM_ID TEXT NOT NULL, OPER_MODE TEXT, "
                       "MODE_DESC TEXT, FLUID_CODE TEXT, FLUID_DESC TEXT, FLOW_NORM REAL, OPER_PRESS REAL, "
                       "OPER_TEMP REAL, FLUID_PHAS TEXT, FLOW_LIQ REAL, DENS_LIQ REAL, VISC_LIQ REAL, "
                       "FLOW_VAP REAL, DENS_VAP REAL, VISC_VAP REAL, MW_VAP REAL, PROJ_ID TEXT)"),
        QStringLiteral("CREATE INDEX stream_stream_id ON stream (STREAM_ID)"),

        // Typed relationships between items; identifiers are held as text.
        QStringLiteral("CREATE TABLE RelationshipInstance (RELATIONSHIPID TEXT NOT NULL, RELATIONSHIPTYPE INTEGER "
                       "NOT NULL, ID1 TEXT, ID2 TEXT)"),
        QStringLiteral("CREATE INDEX relationship_id1 ON RelationshipInstance (ID1, RELATIONSHIPTYPE)"),
        QStringLiteral("CREATE INDEX relationship_id2 ON RelationshipInstance (ID2)"),

        // Lookup lists.
        QStringLiteral("CREATE TABLE AREA3D (NAME TEXT PRIMARY KEY, DESCRIPTION TEXT)"),
        QStringLiteral("CREATE TABLE SERVICE3D (NAME TEXT PRIMARY KEY, DESCRIPTION TEXT)"),
        QStringLiteral(
            "CREATE TABLE PIPING_SPEC (SEQ INTEGER PRIMARY KEY, NAME TEXT NOT NULL UNIQUE, DESCRIPTION TEXT)"),

        // What the host keeps of each item to build its data list: the item, its fields by name, and its
        // links to other items (the runs an instrument sits on, the to/from connections of a run).
        QStringLiteral("CREATE TABLE component (KEYTAG TEXT PRIMARY KEY, TAG_TYPE TEXT NOT NULL, "
                       "PARENT_KEYTAG TEXT, SEQ INTEGER NOT NULL, PROJ_STAT TEXT, "
                       "TAG_NO_READONLY INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral("CREATE INDEX component_parent ON component (PARENT_KEYTAG, SEQ)"),
        QStringLiteral("CREATE INDEX component_seq ON component (SEQ, KEYTAG)"),
        QStringLiteral("CREATE TABLE component_field (KEYTAG TEXT NOT NULL, SEQ INTEGER NOT NULL, "
                       "NAME TEXT NOT NULL COLLATE NOCASE, "
                       "VALUE TEXT, READ_ONLY INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (KEYTAG, NAME))"),
        QStringLiteral("CREATE TABLE component_link (KEYTAG TEXT NOT NULL, KIND TEXT NOT NULL, SEQ INTEGER NOT NULL, "
                       "TARGET TEXT NOT NULL, DIRECTION TEXT, PRIMARY KEY (KEYTAG, KIND, SEQ))"),
    };
}

QStringList laterIndexStatements()
{
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS component_seq ON component (SEQ, KEYTAG)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS relationship_id2 ON RelationshipInstance (ID2)")};
}

void addLaterIndexes(const QSqlDatabase &db, const QStringList &tables)
{
    const QStringList statements = laterIndexStatements();
    QStringList names;
    for (const QString &statement : statements) names << QLatin1Char('\'') + statement.section(u' ', 5, 5) + u'\'';
    // Asked first, in one statement, so that a project that has them never waits for a write lock here.
    const QString existing =
        dialectOf(db) == SqlDialect::SQLite
            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name IN (%1)")
                  .arg(names.join(u','))
            : QStringLiteral(
                  "SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname IN (%1)")
                  .arg(names.join(u','));
    QSqlQuery q(db);
    noteStatement(existing);
    if (!q.exec(existing)) return;
    QStringList present;
    while (q.next()) present << q.value(0).toString();
    q.finish();
    for (const QString &statement : statements) {
        const QString name = statement.section(u' ', 5, 5);
        if (present.contains(name) || !tables.contains(statement.section(u' ', 7, 7).toLower())) continue;
        noteStatement(statement);
        if (!q.exec(statement))
            diagnostics().add(QStringLiteral("Project database: the index %1 was not added: %2 -- %3")
                                  .arg(name, statement, q.lastError().text().trimmed()));
        q.finish();
    }
}

bool createSchema(const QSqlDatabase &db, QString *error)
{
    if (!beginWrite(db, error)) return false;
    QSqlQuery q(db);
    for (const QString &statement : schemaStatements(dialectOf(db))) {
        if (!q.exec(statement)) {
            if (error) *error = QStringLiteral("%1 -- %2").arg(statement, q.lastError().text().trimmed());
            q.finish();
            rollbackWrite(db);
            return false;
        }
    }
    q.finish();
    return commitWrite(db, error);
}

} // namespace hostkit
