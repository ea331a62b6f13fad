// The statements the project database sends while a person works: per dialog, an open of its sample
// component up to the first paint, an OK without an edit, a Cancel; the "Associated Docs" tab coming to
// the front with 10 and 1,000 linked documents; the stream manager opened on a project with many streams
// and a stream chosen in it. On SQLite, and on a PostgreSQL server natively and through ODBC when the
// server's settings are given as the tests take them (scripts/pgcluster exports them):
// COMPONENTDIALOGS_TEST_PGHOST, _PGPORT, _PGADMIN (a role that may create databases) and _PGUSER, the
// password as for any server project. Each back end gets a database of its own, dropped at the end.
//
//   bench_statements [--backends sqlite,postgresql,odbc] [--markdown] [--streams N] [--trace TAGTYPE]
//
// --trace prints the texts of what that dialog's open sends (or "documents", "streams", "relations",
// "tagnumber" for those rows).
#include "support/display.h"
#include "support/plant.h"

#include "binding/relationships.h"
#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "entry/componentdialogs.h"
#include "forms/answerer.h"
#include "forms/control.h"
#include "forms/form.h"
#include "hostkit/componentstore.h"
#include "hostkit/register.h"
#include "hostkit/sampleproject.h"
#include "hostkit/serverdb.h"
#include "hostkit/statements.h"
#include "streams/frmstreammanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

using namespace bench;

namespace {

// The tag type whose dialog shows the linked documents. countDocumentsTab links to this type and
// displays the same one, so the links and the display have to keep using one constant.
const QString DocumentsDialog = QStringLiteral("QM_EQPMP");
const QString DocumentsTab = QStringLiteral("Associated Docs");

// What the command line sets. parse stores trace in upper case, so main compares it with
// upper-case words such as "DOCUMENTS" and with the dialog names of the table.
struct Options {
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgresql"), QStringLiteral("odbc")};
    bool markdown = false;
    int streams = 1000;
    QString trace;
};

// An unset variable comes back as an empty string, so serverGiven treats unset and empty alike.
QString env(const char *name) { return qEnvironmentVariable(name); }

// ---- the server's throwaway databases

bool serverGiven() { return !env("COMPONENTDIALOGS_TEST_PGHOST").isEmpty(); }

// Runs one statement as the admin role on a connection opened for it alone. It connects to the
// "postgres" database because PostgreSQL cannot drop the database a session is connected to, and
// no transaction is begun because CREATE and DROP DATABASE are refused inside one. On false,
// *error holds the text of the failed open or of the failed statement.
bool adminExec(const QString &statement, QString *error)
{
    const QString name = QStringLiteral("bench-statements-admin");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(env("COMPONENTDIALOGS_TEST_PGHOST"));
        db.setPort(env("COMPONENTDIALOGS_TEST_PGPORT").toInt());
        db.setUserName(env("COMPONENTDIALOGS_TEST_PGADMIN"));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery q(db);
            ok = q.exec(statement);
            if (!ok) *error = q.lastError().text();
        }
        db.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection left when it is removed; the block
    // above ends their lives first. Removing it also frees the fixed name for the next call.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Owns one server database by name and drops it on destruction. An empty name means there is
// nothing to drop. Whatever uses the database should be gone before this object is.
struct ServerDatabase {
    QString name;
    ~ServerDatabase()
    {
        QString ignored;
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail. An error is discarded, since a destructor has no caller to report it to.
        if (!name.isEmpty()) adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name), &ignored);
    }
};

// ---- what is counted

struct Counts {
    // Statement counts of one dialog. firstOpen comes from the first display in countDialog and
    // stays apart from open, which is taken from a later one.
    int firstOpen = 0, open = 0, ok = 0, cancel = 0;
};

// One line of the result table. A back end without an entry in figures is printed as "-".
struct Row {
    QString label;
    QString unit;                   // what the figures count
    QMap<QString, QString> figures; // per back end
};

// Looks the dialog up in the library's table. An unknown tag type ends the program, so callers get
// a usable form without checking.
forms::Form &formOf(const QString &tagType)
{
    const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(tagType);
    if (!entry) qFatal("no dialog for %s", qPrintable(tagType));
    return ZodeUtil::dialogObject(*entry);
}

// A dialog without the tab control (the reducer's) only says something and is never shown.
bool everShown(const QString &tagType)
{
    for (const forms::ControlDef &row : formOf(tagType).table())
        if (row.kind == forms::Kind::TabControl) return true;
    return false;
}

void printTexts(const QString &what, const QStringList &texts)
{
    // The trace goes to stderr, so the table on stdout can be redirected by itself. Each text is
    // cut to 300 characters, but the heading gives the full number of statements.
    std::fprintf(stderr, "-- %s: %lld statements\n", qPrintable(what), qlonglong(texts.size()));
    for (const QString &t : texts) std::fprintf(stderr, "   %s\n", qPrintable(t.left(300)));
}

// One display of the tag type's sample component; *atPaint is what was sent up to the first paint.
int display(ComponentDialogs &dialogs, Plant &plant, const QString &tagType, Close close, int *atPaint,
            const LibraryAction &action = {}, QStringList *texts = nullptr)
{
    // The data list is fetched before the log exists, so what reading it sends stays out of this
    // display's figures.
    host::VariablesPtr list = plant.dataList(tagType);
    hostkit::StatementLog log;
    // The callback runs between the first paint and the close. The count is taken before the
    // action, so the action's statements are in the returned total but not in *atPaint.
    openLibrary(dialogs, tagType, list, close, false, [&](forms::Form &form) {
        *atPaint = log.count();
        if (action) action(form);
    });
    if (texts) *texts = log.texts();
    return log.count();
}

// Displays the dialog three times. The first fills firstOpen alone, so anything sent just once, at
// the first display, does not reach the printed figures. OK and Cancel are what came after the
// paint of their own display: with 32 statements at the paint and 40 in total, the close sent 8.
Counts countDialog(ComponentDialogs &dialogs, Plant &plant, const QString &tagType, bool trace)
{
    Counts c;
    int atPaint = 0;
    QStringList texts;
    display(dialogs, plant, tagType, Close::Cancel, &c.firstOpen);
    const int withOk = display(dialogs, plant, tagType, Close::Ok, &atPaint, {}, &texts);
    c.open = atPaint;
    c.ok = withOk - atPaint;
    if (trace) printTexts(tagType + QStringLiteral(" open and OK"), texts);
    // atPaint is overwritten here, so the figures of the OK display must be worked out before this
    // call.
    const int withCancel = display(dialogs, plant, tagType, Close::Cancel, &atPaint, {}, &texts);
    c.cancel = withCancel - atPaint;
    if (trace) printTexts(tagType + QStringLiteral(" open and Cancel"), texts);
    return c;
}

// The two counts are those of the last round, while ms is the median over the rounds.
struct TabCount {
    int statements = 0;
    int registerQueries = 0;
    double ms = 0;
};

// The documents tab brought to the front, the first time in a display (median time of five).
TabCount countDocumentsTab(ComponentDialogs &dialogs, Plant &plant, int links, bool trace)
{
    // The check in the loop wants exactly this many rows listed. After the call for 10, the call
    // for 1,000 must therefore leave 1,000 links and not 1,010.
    plant.linkDocuments(DocumentsDialog, links);
    TabCount result;
    QList<double> times;
    // Each round is a display of its own, so the tab comes to the front for the first time in each
    // of them.
    for (int round = 0; round < 5; ++round) {
        int ignored = 0;
        hostkit::StatementLog log;
        int before = 0;
        display(dialogs, plant, DocumentsDialog, Close::Cancel, &ignored, [&](forms::Form &form) {
            // This log was made before display was called, so it already holds the opening's
            // statements. Their number marks where the tab's own begin: with 40 before and 43
            // after, mid(40) leaves the 3 that the tab sent.
            before = log.count();
            QElapsedTimer timer;
            timer.start();
            libraryTab(DocumentsTab)(form);
            // The time is taken before the texts are copied and searched, so that work is not part
            // of it. Nanoseconds divided by 1e6 give milliseconds.
            times << double(timer.nsecsElapsed()) / 1e6;
            const QStringList texts = log.texts().mid(before);
            result.statements = int(texts.size());
            result.registerQueries = int(std::count_if(texts.begin(), texts.end(), [](const QString &t) {
                return t.contains(QLatin1String("from doc_reg"), Qt::CaseInsensitive);
            }));
            if (trace && round == 0) printTexts(QStringLiteral("documents tab, %1 links").arg(links), texts);
            // A list of the wrong length would make the count meaningless, so the run stops
            // instead of reporting it.
            if (form.at(QStringLiteral("Doc_name")).listCount() != links)
                qFatal("the documents tab lists %d of %d links", form.at(QStringLiteral("Doc_name")).listCount(),
                       links);
        });
    }
    std::sort(times.begin(), times.end());
    // Of five sorted times this is index 2, the middle one, so a single slow round does not move
    // the result.
    result.ms = times.at(times.size() / 2);
    return result;
}

// Streams "BS-00000" and on, each with three operating-mode records, among the sample's own.
void addStreams(Plant &plant, int count)
{
    // The inserts share one transaction, which spares a commit per row. A failed insert ends the
    // program before the commit.
    QSqlDatabase c = plant.db().connection();
    if (!c.transaction()) qFatal("no transaction: %s", qPrintable(c.lastError().text()));
    QSqlQuery tag(c), record(c);
    tag.prepare(QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES (?, ?, 'QM_STREAM')"));
    record.prepare(QStringLiteral("INSERT INTO stream (KEYTAG, STREAM_ID, OPER_MODE, MODE_DESC, FLUID_CODE) "
                                  "VALUES (?, ?, ?, ?, 'HC')"));
    int n = 0;
    // Inserted from the highest number down, so the order of insertion differs from the order of
    // the tag numbers.
    for (int i = count - 1; i >= 0; --i) {
        // Key and tag number are padded differently: stream 7 has the key "BS000007" and the tag
        // number "BS-00007".
        const QString keytag = QStringLiteral("BS%1").arg(i, 6, 10, QLatin1Char('0'));
        tag.addBindValue(keytag);
        tag.addBindValue(QStringLiteral("BS-%1").arg(i, 5, 10, QLatin1Char('0')));
        if (!tag.exec()) qFatal("%s", qPrintable(tag.lastError().text()));
        for (int m = 1; m <= 3; ++m) {
            // n runs on across the streams, so each record gets its own KEYTAG, from "BM0000001"
            // up. The stream a record belongs to goes into STREAM_ID, which holds the KEYTAG of
            // the tag_reg row.
            record.addBindValue(QStringLiteral("BM%1").arg(++n, 7, 10, QLatin1Char('0')));
            record.addBindValue(keytag);
            record.addBindValue(QStringLiteral("Case %1").arg(m));
            record.addBindValue(QStringLiteral("Operating case %1").arg(m));
            if (!record.exec()) qFatal("%s", qPrintable(record.lastError().text()));
        }
    }
    // Both statements are finished before the commit, so neither is still active on the connection
    // when the transaction ends.
    tag.finish();
    record.finish();
    if (!c.commit()) qFatal("the streams are not stored: %s", qPrintable(c.lastError().text()));
}

struct ManagerCounts {
    int open = 0, choose = 0;
};

// Counts the manager's opening and then the choice of one stream, each with a log of its own. The
// project must already hold the streams of addStreams.
ManagerCounts countStreamManager(Plant &plant, bool trace)
{
    ManagerCounts result;
    // The manager is handed no project here; the library's state has to name this plant's database
    // before load runs.
    ZodeUtil::state().entry.CurrentProjDb = plant.dbPtr();
    ZodeUtil::frmStreamManager &manager = ZodeUtil::streamManager();
    // streamManager returns a form that outlives this function. One still loaded is unloaded
    // first, so that load does its work inside the log below.
    if (manager.isLoaded()) manager.unload();
    {
        hostkit::StatementLog log;
        manager.load();
        manager.show();
        // Handles the events that load and show have posted while the log still exists, so
        // statements sent from them are counted too.
        QApplication::processEvents();
        result.open = log.count();
        if (trace) printTexts(QStringLiteral("stream manager open"), log.texts());
    }
    forms::Control &streams = manager.at(QStringLiteral("lbStreams"));
    // Looks for the stream addStreams makes for i = 7, which exists from a count of 8 upwards. The
    // search lies between the two logs, so it adds to neither figure.
    int target = -1;
    for (int i = 0; i < streams.listCount() && target < 0; ++i)
        if (streams.list(i) == QLatin1String("BS-00007")) target = i;
    if (target < 0) qFatal("the stream manager does not list the added streams");
    {
        hostkit::StatementLog log;
        streams.setListIndex(target);
        QApplication::processEvents();
        result.choose = log.count();
        if (trace) printTexts(QStringLiteral("stream chosen"), log.texts());
    }
    // Unloaded while this back end's database is still open; the next back end then loads the form
    // on its own project.
    manager.unload();
    return result;
}

// The rows a save writes for a process line whose tag number changed, related to count more components: what
// the save's transaction sends for them (rolled back, so the project stays as it was); -1 when it fails.
int countRelationshipRows(Plant &plant, int count, bool trace)
{
    // Takes the first process line listed as the component whose relations are written.
    QString line;
    for (const hostkit::ComponentRow &row : hostkit::listComponents(plant.db()))
        if (row.tagType == QLatin1String("QM_PROCESS") && line.isEmpty()) line = row.keytag;
    QSqlDatabase c = plant.db().connection();
    if (!c.transaction()) qFatal("no transaction: %s", qPrintable(c.lastError().text()));
    QSqlQuery q(c);
    // Removes the rows an earlier call added, recognised by their "BR" prefix. After the call for
    // 1, the call for 100 thus has 100 added rows and not 101.
    if (!q.exec(QStringLiteral("DELETE FROM RelationshipInstance WHERE ID2 LIKE 'BR%'")))
        qFatal("%s", qPrintable(q.lastError().text()));
    q.prepare(QStringLiteral("INSERT INTO RelationshipInstance (RELATIONSHIPID, RELATIONSHIPTYPE, ID1, ID2) "
                             "VALUES (?, 2, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        q.addBindValue(QString::number(500000 + i));
        q.addBindValue(line);
        q.addBindValue(QStringLiteral("BR%1").arg(i));
        if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
    }
    q.finish();
    // The added relations are committed before the measured transaction starts, so the rollback
    // below undoes the save's rows and leaves these in place.
    if (!c.commit()) qFatal("the relations are not stored");
    ZodeUtil::state().entry.CurrentProjDb = plant.dbPtr();
    // Made after the preparation, so the DELETE and INSERT statements above are not counted.
    hostkit::StatementLog log;
    plant.db().BeginTrans();
    try {
        // With Raised, a failure arrives here as an AutomationError. It is noted on stderr, the
        // transaction is rolled back and -1 is returned, so the other measurements still run.
        ZodeUtil::WriteRelationshipInstances(line, ZodeUtil::RelationshipFailures::Raised);
    } catch (const automation::AutomationError &e) {
        std::fprintf(stderr, "note: the relationship rows are not written: %s\n", qPrintable(e.description()));
        plant.db().RollbackTrans();
        return -1;
    }
    plant.db().RollbackTrans();
    if (trace) printTexts(QStringLiteral("relationship rows"), log.texts());
    return log.count();
}

// The tag-number button of a new pump with advancing numbers, the next count numbers after its own in use.
int countTagNumberAdvance(Plant &plant, int count, bool trace)
{
    // Puts a block of consecutive numbers in use and has the tag object find the next free one.
    // For a count of 1000 the block is P-901A to P-1900A and the result must be P-1901A.
    QSqlDatabase c = plant.db().connection();
    if (!c.transaction()) qFatal("no transaction: %s", qPrintable(c.lastError().text()));
    QSqlQuery q(c);
    q.prepare(QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES (?, ?, 'QM_EQPMP')"));
    for (int i = 1; i <= count; ++i) {
        q.addBindValue(QStringLiteral("BT%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("P-%1A").arg(900 + i));
        if (!q.exec()) qFatal("%s", qPrintable(q.lastError().text()));
    }
    q.finish();
    if (!c.commit()) qFatal("the tag numbers are not stored");
    host::TagNumberObjectPtr tag = plant.db().TagObject();
    tag->setTagType(QStringLiteral("QM_EQPMP"));
    tag->setTagno(QStringLiteral("P-900A"));
    tag->setAdvanceTagNo(true);
    tag->setCreateRecord(false);
    tag->setExistingTag(false);
    tag->setPromptMode(0);
    // The log starts after the inserts and the property settings, so what CreateTagNo sends is
    // counted by itself.
    hostkit::StatementLog log;
    tag->CreateTagNo();
    // Checks that the search passed the whole block; if it had stopped earlier, the count would
    // belong to a shorter search.
    if (tag->tagno() != QStringLiteral("P-%1A").arg(901 + count))
        qFatal("the advanced number is %s", qPrintable(tag->tagno()));
    if (trace) printTexts(QStringLiteral("tag number"), log.texts());
    return log.count();
}

QString orFails(int count) { return count < 0 ? QStringLiteral("fails") : QString::number(count); }

// The order matches the unit "open / OK / Cancel" that main gives these rows.
QString cell(const Counts &c) { return QStringLiteral("%1 / %2 / %3").arg(c.open).arg(c.ok).arg(c.cancel); }

// The sample project of a back end in dir; nullopt (and why on stderr) when it cannot be made.
std::optional<QString> sampleProject(const QString &backend, const QTemporaryDir &dir, ServerDatabase *database)
{
    // Each back end gets its own folder in the shared temporary directory, also for server
    // projects.
    const QString home = dir.filePath(QStringLiteral("plant-") + backend);
    QString error;
    if (backend == QLatin1String("sqlite")) {
        // A failure is fatal for SQLite, which needs no server. The server back ends below return
        // nullopt instead, and main goes on with the next one.
        if (!hostkit::createSampleProject(home, &error)) qFatal("the sample project: %s", qPrintable(error));
        return home;
    }
    if (!serverGiven()) {
        std::fprintf(stderr, "note: no server given (COMPONENTDIALOGS_TEST_PGHOST); %s is not measured\n",
                     qPrintable(backend));
        return std::nullopt;
    }
    // The back end's name keeps the native and the ODBC database of one run apart, and the process
    // id keeps apart runs going on at the same time.
    database->name = QStringLiteral("cd_bench_statements_%1_%2").arg(backend).arg(QCoreApplication::applicationPid());
    if (!adminExec(
            QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database->name, env("COMPONENTDIALOGS_TEST_PGUSER")),
            &error)) {
        // Nothing was created, so the name is cleared and the destructor has nothing to drop. If a
        // later step fails the name stays, and the new database is dropped when the caller's
        // object goes.
        database->name.clear();
        std::fprintf(stderr, "note: %s is not measured: %s\n", qPrintable(backend), qPrintable(error));
        return std::nullopt;
    }
    hostkit::ServerConnection server;
    server.connectType = backend == QLatin1String("odbc") ? QStringLiteral("ODBC") : QStringLiteral("POSTGRESQL");
    server.server = env("COMPONENTDIALOGS_TEST_PGHOST");
    server.port = env("COMPONENTDIALOGS_TEST_PGPORT").toInt();
    server.database = database->name;
    // The project connects as the ordinary user, who owns the database. The admin role is used
    // just to create and drop it.
    server.user = env("COMPONENTDIALOGS_TEST_PGUSER");
    if (!hostkit::createSampleProject(home, &server, &error)) {
        std::fprintf(stderr, "note: %s is not measured: %s\n", qPrintable(backend), qPrintable(error));
        return std::nullopt;
    }
    return home;
}

// Reads the arguments QApplication has left, starting after the program's name. An unknown word,
// or an option that lacks its value at the end of the line, prints the usage and ends the program.
Options parse(const QStringList &args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        if (a == QLatin1String("--markdown"))
            o.markdown = true;
        else if (a == QLatin1String("--backends") && i + 1 < args.size())
            o.backends = args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (a == QLatin1String("--streams") && i + 1 < args.size())
            o.streams = args[++i].toInt();
        else if (a == QLatin1String("--trace") && i + 1 < args.size())
            o.trace = args[++i].toUpper();
        else
            qFatal("usage: bench_statements [--backends sqlite,postgresql,odbc] [--markdown] [--streams N] "
                   "[--trace TAGTYPE|documents|streams|relations|tagnumber]");
    }
    return o;
}

// Builds the lines once and prints them either as a Markdown table or in aligned columns. The
// columns follow the order of backends.
void print(const QList<Row> &rows, const QStringList &backends, bool markdown)
{
    QStringList heads{QStringLiteral("action"), QStringLiteral("counts")};
    for (const QString &b : backends) heads << b;
    QList<QStringList> lines;
    for (const Row &r : rows) {
        QStringList line{r.label, r.unit};
        for (const QString &b : backends) line << r.figures.value(b, QStringLiteral("-"));
        lines << line;
    }
    if (markdown) {
        // The second line is one bar followed by "---|" per column, so four columns give
        // "|---|---|---|---|".
        std::printf("| %s |\n|%s\n", qPrintable(heads.join(QStringLiteral(" | "))),
                    qPrintable(QStringLiteral("---|").repeated(heads.size())));
        for (const QStringList &l : lines) std::printf("| %s |\n", qPrintable(l.join(QStringLiteral(" | "))));
        return;
    }
    QList<int> widths;
    for (int i = 0; i < heads.size(); ++i) {
        int w = int(heads[i].size());
        // A column is as wide as its longest cell, heading included. This relies on each line
        // having as many cells as there are headings.
        for (const QStringList &l : lines) w = std::max(w, int(l[i].size()));
        widths << w;
    }
    auto printLine = [&](const QStringList &l) {
        QString text;
        // Two extra spaces separate the columns; trimmed takes the padding off the end of the line
        // again.
        for (int i = 0; i < l.size(); ++i) text += l[i].leftJustified(widths[i] + 2);
        std::printf("%s\n", qPrintable(text.trimmed()));
    };
    printLine(heads);
    for (const QStringList &l : lines) printLine(l);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the QApplication is constructed, because Qt picks its platform plugin there. No
    // screen is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options o = parse(app.arguments());
    hostkit::registerComponents();
    // A message box during a run would wait for a person: answered, and counted like everything else.
    forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());

    QTemporaryDir dir;
    QList<Row> rows;
    QStringList measured;
    // Finds the row by its label or appends it, so the figures of several back ends meet in one
    // row. The reference may dangle once another row is appended, so it is used within the
    // statement that asks for it.
    auto rowOf = [&rows](const QString &label, const QString &unit) -> Row & {
        for (Row &r : rows)
            if (r.label == label) return r;
        rows.append(Row{label, unit, {}});
        return rows.last();
    };

    for (const QString &backend : o.backends) {
        // Declared outside the block below, so it is destroyed after the plant and the dialogs,
        // and the database is dropped when they are gone. This also holds when the iteration is
        // left by continue.
        ServerDatabase database;
        const std::optional<QString> home = sampleProject(backend, dir, &database);
        if (!home) continue;
        // Back ends that were skipped never get here and so have no column in the table.
        measured << backend;
        {
            Plant plant(*home);
            auto dialogs = std::make_unique<ComponentDialogs>();
            automation::Variant db(std::static_pointer_cast<automation::Object>(plant.dbPtr()));
            QString appName = QStringLiteral("PID");
            if (!dialogs->Init(db, appName)) qFatal("the library does not initialise on the sample project");

            for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable()) {
                // Leaves out dialogs that are never shown and tag types for which the sample has
                // no component to display.
                if (!everShown(entry.dialogName) || !plant.hasComponent(entry.dialogName)) continue;
                const Counts c = countDialog(*dialogs, plant, entry.dialogName, o.trace == entry.dialogName);
                rowOf(entry.dialogName, QStringLiteral("open / OK / Cancel")).figures[backend] = cell(c);
            }
            for (int links : {10, 1000}) {
                const TabCount t = countDocumentsTab(*dialogs, plant, links, o.trace == QLatin1String("DOCUMENTS"));
                rowOf(QStringLiteral("documents tab, %1 links").arg(links), QStringLiteral("statements (register) ms"))
                    .figures[backend] =
                    QStringLiteral("%1 (%2) %3").arg(t.statements).arg(t.registerQueries).arg(t.ms, 0, 'f', 1);
            }
            for (int relations : {1, 100})
                rowOf(QStringLiteral("save's relationship rows, %1 more related").arg(relations),
                      QStringLiteral("statements"))
                    .figures[backend] =
                    orFails(countRelationshipRows(plant, relations, o.trace == QLatin1String("RELATIONS")));
            rowOf(QStringLiteral("tag number advanced past 1000 in use"), QStringLiteral("statements"))
                .figures[backend] =
                QString::number(countTagNumberAdvance(plant, 1000, o.trace == QLatin1String("TAGNUMBER")));
            // The streams are added after the other measurements, as are the tag numbers after the
            // dialogs. Each step enlarges the project, so moving one would change what the later
            // figures are measured on.
            addStreams(plant, o.streams);
            const ManagerCounts m = countStreamManager(plant, o.trace == QLatin1String("STREAMS"));
            rowOf(QStringLiteral("stream manager, %1 more streams").arg(o.streams), QStringLiteral("open / choose"))
                .figures[backend] = QStringLiteral("%1 / %2").arg(m.open).arg(m.choose);
            // The library object goes first, then the state, which was given a pointer to this
            // plant's database. Both happen while the plant still exists, and the next back end
            // starts from a reset state.
            dialogs.reset();
            ZodeUtil::resetState();
        }
    }
    print(rows, measured, o.markdown);
    return 0;
}
