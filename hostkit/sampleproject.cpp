/*
 * Builds a sample project on disk: folders, help files, a database, document files and settings
 * files. The createSampleProject overloads lead to the last one, which runs five steps in order
 * and sends the data either to an SQLite file or to an empty server database. Both ways meet in
 * writeProject, which puts schema and rows into one transaction. The helpers report trouble by
 * throwing Failure; the last overload catches it, cleans up on disk and returns false with the
 * text.
 */
#include "hostkit/sampleproject.h"

#include "hostkit/helpviewer.h"
#include "hostkit/tagformat.h"

#include "hostkit/boundtext.h"
#include "hostkit/inifile.h"
#include "hostkit/projects.h"
#include "hostkit/sampleplant.h"
#include "hostkit/schema.h"
#include "hostkit/serverdb.h"
#include "hostkit/transactions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace hostkit {

namespace {

// The project, tag_reg and stream rows all carry this one value in PROJ_ID.
const QString SampleProjectId = QStringLiteral("SAMPLE");

// Thrown by the helpers below. The catch-all blocks in between only clean up and rethrow, so the
// text reaches createSampleProject unchanged.
struct Failure {
    QString text;
};

// Table and column names go into the SQL text itself, so they must be literals of this code; only
// the values are bound. Columns and values must match in number and order: NAME and DESCRIPTION of
// AREA3D give "INSERT INTO AREA3D (NAME,DESCRIPTION) VALUES (?,?)".
void insert(const QSqlDatabase &db, const QString &table, const QStringList &columns, const QVariantList &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    QSqlQuery q(db);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i) bindText(q, i, values[i]);
    if (!q.exec()) throw Failure{QStringLiteral("%1 -- %2").arg(sql, q.lastError().text().trimmed())};
}

// An empty text becomes an invalid QVariant, so that the column gets no value rather than an empty
// string.
QVariant nullIfEmpty(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Numbers go into the stream table's REAL columns as numbers.
QVariant streamValue(const QString &s)
{
    if (s.isEmpty()) return QVariant();
    bool ok = false;
    const double d = s.toDouble(&ok);
    // A text that is no number is passed on as it stands instead of turning into 0.
    return ok ? QVariant(d) : QVariant(s);
}

// The tag code: the letters that classify a tag number ("FT" of FT-101, "P" of 4-P-1001-CS1).
// The tag code as the tag-number object writes it.
QString tagCodeOf(const QString &tagType, const QString &tagNo)
{
    for (const sample::TagTypeDef &t : sample::tagTypes())
        if (t.tagType == tagType) return TagFormat{t.format}.tagCode(tagType, tagNo);
    // A type missing from tagTypes() is still given a code, by a default TagFormat.
    return TagFormat{}.tagCode(tagType, tagNo);
}

// Hands out the keytags and remembers which symbol got which, so that rows can refer to items by
// symbol.
class Keys {
public:
    QString add(const QString &symbol)
    {
        // Counted up before use and padded to six digits: the first symbol gets K000001, the
        // twelfth K000012. A symbol added twice would use up two numbers and keep the later one.
        const QString k = QStringLiteral("K%1").arg(++last_, 6, 10, QLatin1Char('0'));
        keys_.insert(symbol, k);
        return k;
    }
    QString of(const QString &symbol) const
    {
        const auto it = keys_.find(symbol);
        // A mistyped symbol in the plant tables stops the whole write here, instead of leaving a
        // row that points nowhere.
        if (it == keys_.end()) throw Failure{QStringLiteral("the sample refers to an unknown item %1").arg(symbol)};
        return *it;
    }
    QString resolve(const QString &value) const
    {
        // "@V1" becomes the keytag of V1, while a value without the "@" is returned untouched.
        return value.startsWith(QLatin1Char('@')) ? of(value.mid(1)) : value;
    }
    int last() const { return last_; }

private:
    QHash<QString, QString> keys_;
    int last_ = 0;
};

// Called for a project with components and for one without, since both need the pick values.
void writeLookups(const QSqlDatabase &db)
{
    using namespace sample;
    for (const auto &[name, desc] : areas()) insert(db, "AREA3D", {"NAME", "DESCRIPTION"}, {name, desc});
    for (const auto &[name, desc] : services()) insert(db, "SERVICE3D", {"NAME", "DESCRIPTION"}, {name, desc});
    int specSeq = 0;
    for (const auto &[name, desc] : pipingSpecs())
        insert(db, "PIPING_SPEC", {"SEQ", "NAME", "DESCRIPTION"}, {++specSeq, name, desc});
}

// Without components only the project row, the register of applications, the tag types and the
// lookups are written. With them, keytags are given out first and the rows follow.
void writeData(const QSqlDatabase &db, bool withComponents)
{
    using namespace sample;
    const QList<Item> plant = items();
    Keys keys;
    // Every symbol gets its keytag before the first item row is written, because a parent or an
    // "@" value may name an item that comes later in the table.
    for (const Item &i : plant) keys.add(i.symbol);
    const QList<Stream> allStreams = streams();
    // Streams and their modes draw from the same sequence after the items. With two items and one
    // stream of two modes, the stream is K000003 and its modes are K000004 and K000005.
    for (const Stream &s : allStreams) {
        keys.add(s.symbol);
        for (const Stream::Mode &m : s.modes) keys.add(m.symbol);
    }

    insert(db, "project", {"PROJ_ID", "NAME", "DESCRIPTION"},
           {SampleProjectId, SampleProjectName, "Naphtha stabilizer sample plant"});
    insert(db, "app_reg", {"REGAPP", "APP_CODE", "APP_DESC"}, {"PID", "PID", "P&ID drawings"});
    insert(db, "app_reg", {"REGAPP", "APP_CODE", "APP_DESC"}, {"DOCS", "DOC", "Document register"});
    for (const TagTypeDef &t : tagTypes())
        insert(db, "pid_tagdef", {"TAG_TYPE", "VIEW_DEF", "DLG_NAME", "TAG_CAPTION", "TAG_FORMAT"},
               {t.tagType, t.dialog ? "T" : "N", t.dialog ? t.tagType : QString(""), t.caption, t.format});
    // Leaves before the documents too, which is why createSampleProject writes no document files
    // in this case.
    if (!withComponents) {
        writeLookups(db);
        return;
    }

    // Runs on over the whole plant, so SEQ keeps the order of the items table; fieldSeq below
    // starts again at 1 for each item.
    int seq = 0;
    for (const Item &i : plant) {
        const QString k = keys.of(i.symbol);
        insert(db, "tag_reg", {"KEYTAG", "TAG_NO", "TAG_TYPE", "TAG_CODE", "DESCRIPTION", "PROJ_ID"},
               {k, i.tagNo, i.tagType, tagCodeOf(i.tagType, i.tagNo), i.description, SampleProjectId});
        insert(db, "component", {"KEYTAG", "TAG_TYPE", "PARENT_KEYTAG", "SEQ", "PROJ_STAT", "TAG_NO_READONLY"},
               {k, i.tagType, i.parent.isEmpty() ? QVariant() : QVariant(keys.of(i.parent)), ++seq, i.projStat,
                i.tagNoReadOnly ? 1 : 0});
        int fieldSeq = 0;
        for (const auto &[name, value] : i.fields) {
            // The "#" only marks the field and is cut off before storing: "#Ltag" is written as
            // NAME Ltag with READ_ONLY 1.
            const bool readOnly = name.startsWith(QLatin1Char('#'));
            insert(db, "component_field", {"KEYTAG", "SEQ", "NAME", "VALUE", "READ_ONLY"},
                   {k, ++fieldSeq, readOnly ? name.mid(1) : name, keys.resolve(value), readOnly ? 1 : 0});
        }
    }

    QHash<QString, int> linkSeq;
    for (const Link &l : links()) {
        // Numbers the links separately for each item and kind, from 1, as a missing hash entry
        // starts at 0. Two RUN links and one NEQUIP link of the same item get 1, 2 and 1.
        const int n = ++linkSeq[l.from + QLatin1Char('/') + l.kind];
        insert(db, "component_link", {"KEYTAG", "KIND", "SEQ", "TARGET", "DIRECTION"},
               {keys.of(l.from), l.kind, n, keys.of(l.target), nullIfEmpty(l.direction)});
    }

    for (const Stream &s : allStreams) {
        // Only the stream itself is entered in tag_reg. Its modes have keytags of their own but
        // appear just in the stream table, tied to the stream by STREAM_ID.
        insert(db, "tag_reg", {"KEYTAG", "TAG_NO", "TAG_TYPE", "TAG_CODE", "DESCRIPTION", "PROJ_ID"},
               {keys.of(s.symbol), s.streamNo, "QM_STREAM", tagCodeOf("QM_STREAM", s.streamNo), s.description,
                SampleProjectId});
        for (const Stream::Mode &m : s.modes) {
            // The list is filled in the order of the column names below: two keys, the mode's
            // values, then the project. With 18 columns, a mode must bring exactly 15 values.
            QVariantList values{keys.of(m.symbol), keys.of(s.symbol)};
            // Positions 0 to 3 and 7 are OPER_MODE, MODE_DESC, FLUID_CODE, FLUID_DESC and
            // FLUID_PHAS. They stay text even when they look like numbers; the others go through
            // streamValue.
            for (int c = 0; c < m.values.size(); ++c)
                values << (c == 0 || c == 1 || c == 2 || c == 3 || c == 7 ? nullIfEmpty(m.values[c])
                                                                          : streamValue(m.values[c]));
            values << SampleProjectId;
            insert(db, "stream",
                   {"KEYTAG", "STREAM_ID", "OPER_MODE", "MODE_DESC", "FLUID_CODE", "FLUID_DESC", "FLOW_NORM",
                    "OPER_PRESS", "OPER_TEMP", "FLUID_PHAS", "FLOW_LIQ", "DENS_LIQ", "VISC_LIQ", "FLOW_VAP", "DENS_VAP",
                    "VISC_VAP", "MW_VAP", "PROJ_ID"},
                   values);
        }
    }

    for (const Document &d : documents())
        insert(db, "doc_reg", {"DOC_ID", "DOC_NAME", "DOC_DESC", "DOC_TYPE", "DOC_FNAME", "REGAPP", "LOCATION"},
               {d.docId, d.name, d.description, d.type, d.fileName, d.regapp, d.location});
    for (const auto &[symbol, docId] : documentLinks())
        insert(db, "doc_link", {"KEYTAG", "DOC_ID"}, {keys.of(symbol), docId});

    // Type 2 relationships: a process line to its runs, to the equipment its runs connect and to the items on it.
    int relationship = 0;
    // Collects the related symbols of one line in three passes: its runs, what the links of those
    // runs lead to, and the items that name the line in a field.
    for (const Item &line : plant) {
        if (line.tagType != QLatin1String("QM_PROCESS")) continue;
        QStringList related;
        // Drops empty symbols and repeats, so an item reached in several ways gives one row, at
        // the place where it was first found.
        auto relate = [&](const QString &symbol) {
            if (!symbol.isEmpty() && !related.contains(symbol)) related << symbol;
        };
        QHash<QString, QString> parentOf;
        for (const Item &i : plant) parentOf.insert(i.symbol, i.parent);
        for (const Item &r : plant)
            if (r.parent == line.symbol) relate(r.symbol);
        // Taken while the list holds nothing but runs. The passes below add to related, and those
        // additions must not count as runs.
        const QStringList runs = related;
        for (const Link &l : links()) {
            if (!runs.contains(l.from) && !runs.contains(l.target)) continue;
            // The target of a NEQUIP link is a nozzle, and the line is related to the equipment it
            // hangs under: a link from run R1 to nozzle N1 with parent V1 adds V1.
            if (l.kind == QLatin1String("NEQUIP"))
                relate(parentOf.value(l.target));
            else
                relate(l.from);
        }
        // Taking the part after the last "#" lets "Ltag" and "#Ltag" both match, in upper or lower
        // case. Nozzles and runs are passed over, as the passes above deal with them through
        // equipment and parent.
        for (const Item &i : plant)
            for (const auto &[name, value] : i.fields)
                if (name.section(QLatin1Char('#'), -1).compare(QLatin1String("Ltag"), Qt::CaseInsensitive) == 0
                    && value == line.tagNo && i.tagType != QLatin1String("QM_PID_NOZZLE")
                    && i.tagType != QLatin1String("QM_PIPERUN"))
                    relate(i.symbol);
        // The relationship number was declared outside the loop over the lines, so it stays unique
        // across all of them.
        for (const QString &symbol : related)
            insert(db, "RelationshipInstance", {"RELATIONSHIPID", "RELATIONSHIPTYPE", "ID1", "ID2"},
                   {QString::number(++relationship), 2, keys.of(line.symbol), keys.of(symbol)});
    }

    writeLookups(db);
    // Stores the last number given out, so that later keytags can go on after the sample's own:
    // after K000057 the row holds 57.
    insert(db, "id_counter", {"NAME", "LAST_ID"}, {"KEYTAG", keys.last()});
}

// Schema and data in one transaction: a failure leaves the database as it was (a server's DDL is
// transactional too).
void writeProject(const QSqlDatabase &db, bool withComponents)
{
    QString error;
    // Stands outside the try block, since there is no transaction to roll back when beginning one
    // fails.
    if (!beginWrite(db, &error)) throw Failure{error};
    try {
        // On a server the third argument of set_config, true, limits the setting to this
        // transaction, so it has to be made after beginWrite and before the first row.
        QSqlQuery q(db);
        // The sample's own rows are where the project starts, not changes to it.
        if (dialectOf(db) != SqlDialect::SQLite
            && !q.exec(QStringLiteral("SELECT set_config('componentdialogs.quiet', '1', true)")))
            throw Failure{q.lastError().text().trimmed()};
        for (const QString &statement : schemaStatements(dialectOf(db)))
            if (!q.exec(statement))
                throw Failure{QStringLiteral("%1 -- %2").arg(statement, q.lastError().text().trimmed())};
        writeData(db, withComponents);
    } catch (...) {
        // Rolls back for any exception, not just Failure, and passes it on.
        rollbackWrite(db);
        throw;
    }
    if (!commitWrite(db, &error)) throw Failure{error};
}

// Writes the project over a connection that exists only for this call. SQLite creates the file on
// opening when it is not there.
void writeDatabase(const QString &file, bool withComponents)
{
    // Gives each call a connection name of its own, as Qt would replace a connection registered
    // under the same name.
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("hostkit-sample-%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        try {
            if (!db.open()) throw Failure{db.lastError().text().trimmed()};
            writeProject(db, withComponents);
        } catch (...) {
            db.close();
            // The handle is still in scope here and has to be let go by hand, because
            // removeDatabase expects that nothing uses the connection any more. On the normal path
            // the end of the block does this.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The sample into an empty database on the server; a database that already holds a project is refused.
void writeServerDatabase(const ServerConnection &server, bool withComponents)
{
    static std::atomic<int> counter{0};
    const QString name = QStringLiteral("hostkit-sample-server-%1").arg(++counter);
    QSqlDatabase db;
    QString error;
    if (!openServerConnection(server, name, 5000, &db, nullptr, &error)) throw Failure{error};
    try {
        // Declared inside the try block so that the query is gone before the connection is
        // removed, on both ways out.
        QSqlQuery q(db);
        // Looks only at the current schema, the one unqualified table names are created in.
        if (!q.exec(
                QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema()")))
            throw Failure{q.lastError().text().trimmed()};
        if (q.next() && q.value(0).toInt() > 0)
            throw Failure{QStringLiteral("the database %1 already holds tables; the sample project is not written "
                                         "into it")
                              .arg(server.describe())};
        // Ends the reading of the count before writeProject begins its transaction on the same
        // connection.
        q.finish();
        writeProject(db, withComponents);
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

// Gives the [Database] section of project.ini; a null server means the local SQLite file. No form
// of it includes a password.
QString databaseSettings(const ServerConnection *server)
{
    if (!server) return QStringLiteral("[Database]\nConnectType=SQLITE\n");
    // Values go in double quotes so that a ';' or '#' in them stays part of the value.
    auto line = [](const char *key, const QString &value) {
        // An empty value leaves its line out altogether.
        return value.isEmpty() ? QString() : QStringLiteral("%1=\"%2\"\n").arg(QLatin1String(key), value);
    };
    QString text = QStringLiteral("[Database]\nConnectType=%1\n")
                       .arg(server->odbc() ? QStringLiteral("ODBC") : QStringLiteral("POSTGRESQL"));
    // A data source name stands in for server, port, database and driver, so only the user is
    // written with it.
    if (server->odbc() && !server->dsn.isEmpty()) return text + line("DSN", server->dsn) + line("User", server->user);
    text += line("Server", server->server) + QStringLiteral("Port=%1\n").arg(server->port)
            + line("Database", server->database) + line("User", server->user);
    if (server->odbc()) text += line("OdbcDriver", server->odbcDriver);
    return text;
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a failed write leaves an
// earlier file of that name as it was.
void writeText(const QString &path, const QString &text)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw Failure{QStringLiteral("%1 cannot be written: %2").arg(path, f.errorString())};
}

// Creates missing parent folders as well, and succeeds when the folder is already there.
void makeDir(const QString &path)
{
    if (!QDir().mkpath(path)) throw Failure{QStringLiteral("the folder %1 cannot be created").arg(path)};
}

} // namespace

bool createSampleProject(const QString &dir, QString *error) { return createSampleProject(dir, nullptr, error); }

bool createSampleProject(const QString &dir, const ServerConnection *server, QString *error)
{
    return createSampleProject(dir, server, SampleProgress(), error);
}

bool createSampleProject(const QString &dir, const ServerConnection *server, const SampleProgress &progress,
                         QString *error)
{
    return createSampleProject(dir, server, progress, true, error);
}

bool createSampleProject(const QString &dir, const ServerConnection *server, const SampleProgress &progress,
                         bool withComponents, QString *error)
{
    // Must agree with the numbers given to tell below, which run from 1 to 5.
    constexpr int steps = 5;
    // The shorter overloads pass an empty callback, which must not be called.
    const auto tell = [&progress](int step, const QString &text) {
        if (progress) progress(step, steps, text);
    };
    if (dir.trimmed().isEmpty()) {
        if (error) *error = QStringLiteral("No folder was given for the sample project.");
        return false;
    }
    // Made absolute because the path is written into projects.ini, where a relative one would be
    // read from that file's folder.
    const QString root = QDir(dir).absolutePath();
    const QString projectDir = QDir(root).filePath(SampleProjectName);
    const QDir existing(projectDir);
    // An existing but empty folder is accepted. Hidden and system entries count as content, since
    // a failure below deletes the folder with everything in it.
    if (existing.exists() && !existing.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (error)
            *error = QStringLiteral("The folder %1 already holds files; the sample project is not written over them.")
                         .arg(projectDir);
        return false;
    }
    // What was there is noted before anything is made; the clean-up after a failure relies on
    // these flags to spare it.
    const bool rootExisted = QFileInfo(root).isDir();
    const bool sharedExisted = QFileInfo(QDir(root).filePath(QStringLiteral("shared"))).isDir();
    const QString projectsIni = QDir(root).filePath(QStringLiteral("projects.ini"));
    const QString hostIni = QDir(root).filePath(QStringLiteral("host.ini"));
    const bool projectsExisted = QFileInfo::exists(projectsIni);
    const bool hostExisted = QFileInfo::exists(hostIni);

    try {
        tell(1, QStringLiteral("Making the project folders"));
        // Making docs also makes the root and the project folder above it, which the later steps
        // write into.
        makeDir(QDir(projectDir).filePath(QStringLiteral("docs")));
        tell(2, QStringLiteral("Installing the help files"));
        QString helpError;
        if (!installHelp(QDir(root).filePath(QStringLiteral("shared")), &helpError)) throw Failure{helpError};
        tell(3, server ? QStringLiteral("Writing the components into the server's database")
                       : QStringLiteral("Writing the project database"));
        if (server)
            writeServerDatabase(*server, withComponents);
        else
            writeDatabase(QDir(projectDir).filePath(ProjectDatabaseFileName), withComponents);
        tell(4, QStringLiteral("Writing the documents"));
        for (const sample::Document &d : sample::documents())
            if (withComponents && !d.content.isEmpty())
                writeText(QDir(projectDir).filePath(QStringLiteral("docs/") + d.fileName), d.content);
        tell(5, QStringLiteral("Writing the settings files"));
        writeText(QDir(projectDir).filePath(ProjectSettingsFileName),
                  QStringLiteral("; Settings of the sample project.\n"
                                 "[General]\n"
                                 "NoEditOfZodePullDownList=0\n"
                                 "SpecFieldsInSyncInZode=1\n"
                                 "\n")
                      + databaseSettings(server));
        if (projectsExisted) {
            // Other projects listed there, and the file's comments, stay.
            IniFile projects;
            QString why;
            if (!projects.load(projectsIni, &why))
                throw Failure{QStringLiteral("the projects settings file is malformed: %1").arg(why)};
            // Sets just this project's entry, replacing one of the same name.
            projects.setValue(QStringLiteral("Projects"), SampleProjectName, projectDir);
            if (!projects.save(projectsIni, &why)) throw Failure{why};
        } else {
            writeText(projectsIni, QStringLiteral("[Projects]\n%1=%2\n").arg(SampleProjectName, projectDir));
        }
        // An existing host.ini is left as it is, so its own language and network path stay in
        // force.
        if (!hostExisted)
            writeText(hostIni, QStringLiteral("[General]\nLanguage=ENG\nNetworkPath=%1/\n")
                                   .arg(QDir(root).filePath(QStringLiteral("shared"))));
    } catch (const Failure &f) {
        // The check above found this folder missing or empty, so all it holds now came from this
        // call.
        QDir(projectDir).removeRecursively();
        if (!sharedExisted) QDir(QDir(root).filePath(QStringLiteral("shared"))).removeRecursively();
        if (!projectsExisted) QFile::remove(projectsIni);
        if (!hostExisted) QFile::remove(hostIni);
        // rmdir removes only an empty folder, so a root that still holds something stays.
        if (!rootExisted) QDir().rmdir(root);
        if (error) *error = QStringLiteral("The sample project cannot be created: %1").arg(f.text);
        return false;
    }
    return true;
}

} // namespace hostkit
