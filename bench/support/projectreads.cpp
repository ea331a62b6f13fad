/*
 * Finds out at setup where a dialog's database rows appear in its captured controls, and later
 * repeats the same reads to refill those places. The constructor picks the statements by dialog
 * name, runs each once and searches the controls' entries for the rows as one unbroken run,
 * recording a place for each hit. read() then runs the statements again and splices the fresh rows
 * into the remembered entries. Statements, columns and places share one index, the read's number,
 * so their order must stay in step.
 */
#include "projectreads.h"

#include "data/sqltext.h"
#include "links/lookups.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace bench {

namespace {

struct Read {
    QString sql;
    QString column;
};

// What the dialog's fills read when it opens, statement by statement as they run them.
QList<Read> readsOf(const QString &dialogName, const QString &connectType, const host::VariablesPtr &list)
{
    const QString name = dialogName.toUpper();
    // Other dialogs get no reads, which leaves the object empty and makes read() return an empty
    // hash.
    if (name != QLatin1String("QM_PROCESS") && name != QLatin1String("QM_PIPERUN")) return {};
    // The spec server's statement; both spec families list its names.
    QList<Read> reads{{QStringLiteral("select NAME from PIPING_SPEC order by SEQ"), QStringLiteral("NAME")},
                      {ZodeUtil::AreaQuery, QStringLiteral("NAME")},
                      {ZodeUtil::ServiceQuery, QStringLiteral("NAME")}};
    if (name == QLatin1String("QM_PROCESS")) {
        // The stream list (in the database's own order over ODBC, else in tag order), and the operating
        // modes of the line's stream.
        reads.append(
            {connectType.toUpper() == QLatin1String("ODBC")
                 ? QStringLiteral("select tag_no, keytag from tag_reg where tag_type='QM_STREAM'")
                 : QStringLiteral("select tag_no, keytag from tag_reg where tag_type= 'QM_STREAM' order by tag_no"),
             QStringLiteral("tag_no")});
        QString streamId;
        // The first STREAM_ID item decides, even when its value is null; the mode statement is
        // then left out.
        for (const host::ItemPtr &item : list->items())
            if (item->name().toUpper() == QLatin1String("STREAM_ID")) {
                streamId = item->value().isNull() ? QString() : item->value().toText();
                break;
            }
        if (!streamId.isEmpty())
            reads.append({QStringLiteral("select * from stream where stream_id = %1").arg(data::sqlText(streamId)),
                          QStringLiteral("Oper_mode")});
    }
    return reads;
}

// First position at which rows stand in entries as an unbroken run, or -1. Entries x, a, b with
// rows a, b give 1. Rows longer than the entries never enter the loop.
qsizetype runAt(const QStringList &entries, const QStringList &rows)
{
    for (qsizetype at = 0; at + rows.size() <= entries.size(); ++at) {
        bool same = true;
        for (qsizetype i = 0; same && i < rows.size(); ++i) same = entries.at(at + i) == rows.at(i);
        if (same) return at;
    }
    return -1;
}

} // namespace

ProjectReads::ProjectReads(const QString &dialogName, host::ProjectDB &project, const DialogContent &content,
                           const host::VariablesPtr &list)
{
    const host::DatabasePathsPtr paths = project.databasepaths(QStringLiteral("projdata"));
    if (!paths) qFatal("the project gives no connection");
    db_ = paths->DB();
    const QList<Read> reads = readsOf(dialogName, paths->connecttype(), list);
    for (const Read &r : reads) {
        statements_ << r.sql;
        columns_ << r.column;
    }
    // A control takes at most one read, the earliest that matches, so two reads with equal rows do
    // not claim the same control.
    QSet<int> placed;
    for (int read = 0; read < reads.size(); ++read) {
        const QStringList got = rows(read);
        // Such a read gets no place, yet its statement stays listed and read() still runs it.
        if (got.isEmpty()) continue; // nothing of it is shown
        bool found = false;
        // The search goes on after a hit, so one read can fill several controls that show the same
        // rows.
        for (int c = 0; c < content.controls.size(); ++c) {
            if (placed.contains(c)) continue;
            const qsizetype at = runAt(content.controls.at(c).rows, got);
            if (at < 0) continue;
            places_.append({c, int(at), int(got.size()), read});
            shown_.insert(c, content.controls.at(c).rows);
            placed.insert(c);
            found = true;
        }
        if (!found)
            qFatal("%s: the rows of \"%s\" are not what the dialog showed", qPrintable(dialogName),
                   qPrintable(reads.at(read).sql));
    }
}

QStringList ProjectReads::rows(int read) const
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.exec(statements_.at(read))) qFatal("%s fails", qPrintable(statements_.at(read)));
    // QSqlRecord matches field names without regard to case, so the driver's spelling of the
    // column does not matter.
    const int column = query.record().indexOf(columns_.at(read));
    QStringList got;
    while (query.next()) got.append(query.value(column).toString());
    return got;
}

QHash<int, QStringList> ProjectReads::read() const
{
    QList<QStringList> got;
    got.reserve(statements_.size());
    // Each statement runs once, however many controls show its rows.
    for (int read = 0; read < statements_.size(); ++read) got.append(rows(read));
    QHash<int, QStringList> entries;
    for (const ReadPlace &place : places_) {
        const QStringList &shown = shown_.value(place.control);
        const QStringList &rows = got.at(place.read);
        if (place.at == 0 && place.count == shown.size()) {
            entries.insert(place.control, rows);
            continue;
        }
        // Keeps the entries around the run. With x, a, b shown, at 1 and count 2, fresh rows a, b,
        // c give x, a, b, c: count is the length found at setup, so the number of rows may change
        // since then.
        QStringList all = shown.mid(0, place.at);
        all.append(rows);
        all.append(shown.mid(place.at + place.count));
        entries.insert(place.control, all);
    }
    return entries;
}

} // namespace bench
