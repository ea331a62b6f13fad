// Recording a change and reading the history back, on every back end.
#include "hostkit/history.h"

#include "hostkit/boundtext.h"
#include "hostkit/sqlitehistory.h"
#include "hostkit/statements.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace hostkit {

namespace {

// Guards programName, which may be set and read from different threads.
QMutex programMutex;
// Hands out a reference to the shared text: hold programMutex for as long as it is used.
QString &programName()
{
    static QString name;
    return name;
}

// Prefers the database's own message and falls back to Qt's combined text when there is none.
QString errorText(const QSqlError &e) { return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed(); }

// Kept beside the value's text so that valueOf can tell the number 5 from the text "5", and Null
// from an empty text.
QString jsonTypeOf(const automation::Variant &v)
{
    if (v.isNull() || v.isEmpty() || v.isNothing()) return QStringLiteral("null");
    if (v.isNumber()) return QStringLiteral("number");
    return QStringLiteral("string");
}

// Null, Empty, Nothing and objects are stored as SQL NULL, typed as text to suit the column. An
// object thus reads back as Null, although its type says "string".
QVariant storedText(const automation::Variant &v)
{
    if (v.isNull() || v.isEmpty() || v.isNothing() || v.isObject()) return QVariant(QMetaType(QMetaType::QString));
    return v.toTextOr();
}

// "12.5" with type "number" gives the number 12.5; whole numbers come back as doubles too. Text
// marked as a number that does not parse is returned as text, so nothing recorded is lost.
automation::Variant valueOf(const QVariant &text, const QString &type)
{
    if (type == QLatin1String("null") || text.isNull()) return automation::Variant::null();
    if (type == QLatin1String("number")) {
        bool ok = false;
        const double d = text.toString().toDouble(&ok);
        if (ok) return automation::Variant(d);
    }
    return automation::Variant(text.toString());
}

// Both forms give UTC with three decimals and a Z, such as "2027-01-02T03:04:05.678Z". The fixed
// width makes text order equal time order, which the since filter relies on. clock_timestamp moves
// on within a transaction, where now() would give each change the transaction's start.
QString nowExpression(SqlDialect dialect)
{
    return dialect == SqlDialect::SQLite
               ? QStringLiteral("strftime('%Y-%m-%dT%H:%M:%fZ', 'now')")
               : QStringLiteral("to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')");
}

} // namespace

void setHistoryProgram(const QString &name)
{
    QMutexLocker lock(&programMutex);
    programName() = name;
}

QString historyProgram()
{
    {
        // The name is copied out before the lock is released. An empty name counts as not set and
        // falls through to the application's name.
        QMutexLocker lock(&programMutex);
        if (!programName().isEmpty()) return programName();
    }
    const QString app = QCoreApplication::applicationName();
    return app.isEmpty() ? QStringLiteral("host") : app;
}

QString operatingSystemUser()
{
    // Takes the effective user. Without an account entry USER is tried, and failing that the bare
    // number, such as "1000", so the result is not empty.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QString::number(geteuid()) : user;
}

QString newEditId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// The context's who is used on SQLite only. There the values are handed to this connection's
// history functions; on a server they become settings of the session.
bool applyHistoryContext(const QSqlDatabase &db, const HistoryContext &context, QString *error)
{
    if (dialectOf(db) == SqlDialect::SQLite) {
        setSqliteHistoryContext(db, context.who, context.program, context.edit);
        return true;
    }
    QSqlQuery q(db);
    // The last argument, false, makes the settings outlive the transaction, unlike the quiet
    // setting, which ends with it.
    q.prepare(QStringLiteral("SELECT set_config('componentdialogs.program', ?, false), "
                             "set_config('componentdialogs.edit', ?, false)"));
    addBindText(q, context.program);
    addBindText(q, context.edit);
    // Bookkeeping of the connection, once per edit, like the SQLite functions: not one of the statements
    // the dialogs and the store send, which the statement log counts.
    if (q.exec()) return true;
    if (error) *error = errorText(q.lastError());
    return false;
}

bool setHistoryQuiet(const QSqlDatabase &db, bool quiet, QString *error)
{
    if (dialectOf(db) == SqlDialect::SQLite) {
        setSqliteHistoryQuiet(db, quiet);
        return true;
    }
    QSqlQuery q(db);
    // On a server the setting ends with the transaction, whichever way it ends.
    const QString sql = QStringLiteral("SELECT set_config('componentdialogs.quiet', '%1', true)").arg(quiet ? 1 : 0);
    noteStatement(sql);
    if (q.exec(sql)) return true;
    if (error) *error = errorText(q.lastError());
    return false;
}

bool recordChange(const QSqlDatabase &db, const HistoryContext &context, const HistoryChange &change, QString *error)
{
    return recordChanges(db, context, {change}, error);
}

// Opens no transaction and stops at the first failure; rows inserted before it stay until the
// caller rolls back. An empty list succeeds without touching the database.
bool recordChanges(const QSqlDatabase &db, const HistoryContext &context, const QList<HistoryChange> &changes,
                   QString *error)
{
    if (changes.isEmpty()) return true;
    const SqlDialect dialect = dialectOf(db);
    QSqlQuery q(db);
    // The time comes from the database, and change.when and change.who are ignored. WHO is a bound
    // value on SQLite but current_user on a server, so the statement has 13 placeholders on the
    // one and 12 on the other.
    q.prepare(QStringLiteral("INSERT INTO change_history (CHANGED_AT, WHO, PROGRAM, EDIT_ID, KEYTAG, TAG_NO, ITEM, "
                             "OLD_VALUE, OLD_TYPE, NEW_VALUE, NEW_TYPE, TARGET, TARGET_KEY, OPERATION) "
                             "VALUES (%1, %2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(nowExpression(dialect),
                       dialect == SqlDialect::SQLite ? QStringLiteral("?") : QStringLiteral("current_user")));
    // Prepared once: an import records tens of thousands of changes.
    for (const HistoryChange &change : changes) {
        // Counts positions because they shift: the program is bound at 1 on SQLite, after who, and
        // at 0 on a server.
        int at = 0;
        if (dialect == SqlDialect::SQLite) bindText(q, at++, context.who);
        // The order must match the column list from PROGRAM to OPERATION; a value out of place
        // would land in the wrong column without an error.
        for (const QVariant &v :
             {QVariant(context.program), QVariant(context.edit), QVariant(change.keytag), QVariant(change.tagNo),
              QVariant(change.item), storedText(change.oldValue), QVariant(jsonTypeOf(change.oldValue)),
              storedText(change.newValue), QVariant(jsonTypeOf(change.newValue)), QVariant(change.target),
              QVariant(change.targetKey), QVariant(change.operation)})
            bindText(q, at++, v);
        noteStatement(q.lastQuery());
        if (!q.exec()) {
            if (error) *error = errorText(q.lastError());
            return false;
        }
    }
    return true;
}

QList<HistoryChange> readHistory(const QSqlDatabase &db, const HistoryFilter &filter, QString *error)
{
    QList<HistoryChange> out;
    const SqlDialect dialect = dialectOf(db);
    // No table means no history: the list is empty and *error stays untouched, so callers can tell
    // this from a failed read.
    if (dialect == SqlDialect::SQLite && !sqliteHasTable(db, QStringLiteral("change_history"))) return out;
    // to_regclass gives NULL for an unknown table. Selecting from a missing one would raise an
    // error and, on PostgreSQL, abort a transaction the caller has open.
    if (dialect != SqlDialect::SQLite) {
        QSqlQuery look(db);
        const QString sql = dialect == SqlDialect::SQLite
                                ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                                 "name = 'change_history'")
                                : QStringLiteral("SELECT 1 WHERE to_regclass('change_history') IS NOT NULL");
        noteStatement(sql);
        if (!look.exec(sql)) {
            if (error) *error = errorText(look.lastError());
            return out;
        }
        if (!look.next()) return out;
    }
    // Conditions and values are added in pairs, because the placeholders are bound by position.
    // Only the fixed conditions enter the SQL text; the filter's own texts are bound.
    QStringList where;
    QVariantList values;
    if (!filter.keytag.isEmpty()) where << QStringLiteral("KEYTAG = ?"), values << filter.keytag;
    if (!filter.since.isEmpty()) where << QStringLiteral("CHANGED_AT >= ?"), values << filter.since;
    if (!filter.edit.isEmpty()) where << QStringLiteral("EDIT_ID = ?"), values << filter.edit;
    QString sql = QStringLiteral("SELECT SEQ, CHANGED_AT, WHO, PROGRAM, EDIT_ID, KEYTAG, TAG_NO, ITEM, OLD_VALUE, "
                                 "OLD_TYPE, NEW_VALUE, NEW_TYPE, TARGET, TARGET_KEY, OPERATION FROM change_history");
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // A limit needs the newest rows, so they are read backwards: of SEQ 1 to 5 with limit 2 come 5
    // and 4, which are reversed at the end to 4 and 5.
    sql += filter.limit > 0 ? QStringLiteral(" ORDER BY SEQ DESC LIMIT %1").arg(filter.limit)
                            : QStringLiteral(" ORDER BY SEQ");
    QSqlQuery q(db);
    // The rows are read once from first to last, so the query need not keep a long history in
    // memory as well.
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : values) addBindText(q, v);
    noteStatement(sql);
    if (!q.exec()) {
        if (error) *error = errorText(q.lastError());
        return out;
    }
    while (q.next()) {
        // The numbers are positions in the SELECT list above; a column added in the middle shifts
        // all that follow. Each value's text is followed by its type.
        HistoryChange c;
        c.seq = q.value(0).toLongLong();
        c.when = q.value(1).toString();
        c.who = q.value(2).toString();
        c.program = q.value(3).toString();
        c.edit = q.value(4).toString();
        c.keytag = q.value(5).toString();
        c.tagNo = q.value(6).toString();
        c.item = q.value(7).toString();
        c.oldValue = valueOf(q.value(8), q.value(9).toString());
        c.newValue = valueOf(q.value(10), q.value(11).toString());
        c.target = q.value(12).toString();
        c.targetKey = q.value(13).toString();
        c.operation = q.value(14).toString();
        out << c;
    }
    if (filter.limit > 0) std::reverse(out.begin(), out.end());
    return out;
}

QString historyTimeOf(const QString &text)
{
    // The time is optional as a whole, and so are its seconds and fraction. A zone may follow a
    // bare date as well.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?)?"
                       "(Z|[+-]\\d{2}:?\\d{2})?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Parts left out are captured as empty and read as 0, so a bare date means midnight. The
    // fraction is padded on the right: ".5" becomes 500 milliseconds, not 5.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     m.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
    // The pattern checks only the digits; a date such as 2027-02-30 or an hour of 25 is refused
    // here.
    if (!date.isValid() || !time.isValid()) return {};
    QDateTime at;
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        at = QDateTime(date, time);
    } else if (zone == QLatin1String("Z")) {
        at = QDateTime(date, time, Qt::UTC);
    } else {
        QString digits = zone.mid(1);
        digits.remove(QLatin1Char(':'));
        // Offset in seconds: "+05:30" gives (5 * 60 + 30) * 60 = 19800. With it,
        // "2027-01-02T03:04+05:30" becomes "2027-01-01T21:34:00.000Z".
        const int offset = (digits.left(2).toInt() * 60 + digits.mid(2).toInt()) * 60;
        if (digits.left(2).toInt() > 23 || digits.mid(2).toInt() > 59) return {};
        at = QDateTime(date, time, Qt::OffsetFromUTC, zone.startsWith(QLatin1Char('-')) ? -offset : offset);
    }
    if (!at.isValid()) return {};
    // Must keep the exact form nowExpression records, since CHANGED_AT is compared with it as
    // text.
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace hostkit
