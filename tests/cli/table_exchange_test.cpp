// A tag type's components exported to a table file, edited outside, and imported back through the command
// line and serve, on whichever back end the run selects. The files are read and edited independently of
// the tool with Python (csv, and openpyxl for workbooks).
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "support/testbackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Runs the built command line tool as a child process against a sample project in a temporary
// directory, and checks what an export, an outside edit and an import leave in the database. A
// test usually exports a file, finds cells by header and keytag, rewrites them through Python,
// imports the file with JSON output and compares the stored fields with those read before. The
// fixture's own database connection reads the results and also plays the other program that
// changes the project meanwhile. The child processes find the project through an environment
// variable set in SetUp, so that has to happen before the first run.
struct Outcome {
    // Stays -1 when the program times out, which no test takes for a success or for the tool's own
    // error code 2.
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Starts the program, hands it the whole input at once and waits for its end before reading either
// output. A timeout is recorded as a test failure here, so callers need no check of their own for
// it.
Outcome runProgram(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets a Qt GUI program start on a machine without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(program, args);
    process.write(input);
    // Ends the child's standard input once the written bytes are through. Without it a program
    // that reads to the end of its input, as serve may, would wait until the timeout.
    process.closeWriteChannel();
    Outcome r;
    // The wait is in milliseconds, so a program gets three minutes. After that it is killed and
    // waited for again, so that the QProcess is not destroyed while its child still runs.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish: " << args.join(' ').toStdString();
        return r;
    }
    // QProcess gives a meaningful exit code just for a normal exit; a crash is turned into -1 so
    // that it cannot pass for 0.
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// Python that reads a table file and writes it again with some cells replaced: argv[1] the file, argv[2]
// a JSON object {"ROW,COLUMN": value or null} (rows and columns from 0, the header being row 0).
const char *const EditScript = R"PY(
import csv, json, sys
path, edits = sys.argv[1], json.loads(sys.argv[2])
if path.endswith('.xlsx'):
    import openpyxl
    wb = openpyxl.load_workbook(path)
    ws = wb.active
    for key, value in edits.items():
        r, c = (int(x) for x in key.split(','))
        ws.cell(row=r + 1, column=c + 1).value = value
    wb.save(path)
else:
    with open(path, newline='', encoding='utf-8') as f:
        rows = list(csv.reader(f))
    for key, value in edits.items():
        r, c = (int(x) for x in key.split(','))
        while len(rows[r]) <= c: rows[r].append('')
        rows[r][c] = '\x00NULL\x00' if value is None else value
    text = ''
    for row in rows:
        text += ','.join('' if v == '\x00NULL\x00' else '"' + v.replace('"', '""') + '"' for v in row) + '\r\n'
    with open(path, 'w', newline='', encoding='utf-8') as f:
        f.write(text)
)PY";

// Python that prints a table file's cells as JSON: rows of values (null for none), with the types of the
// workbook's cells and its hidden columns.
const char *const ReadScript = R"PY(
import csv, json, sys
path = sys.argv[1]
if path.endswith('.xlsx'):
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    rows = [[c.value for c in row] for row in ws.iter_rows()]
    types = [[type(c.value).__name__ for c in row] for row in ws.iter_rows()]
    hidden = [k for k, d in ws.column_dimensions.items() if d.hidden]
    print(json.dumps({'rows': rows, 'types': types, 'hidden': hidden}))
else:
    with open(path, 'rb') as f:
        raw = f.read()
    with open(path, newline='', encoding='utf-8') as f:
        rows = list(csv.reader(f))
    print(json.dumps({'rows': rows, 'bom': raw.startswith(b'\xef\xbb\xbf')}))
)PY";

// Gives each test a fresh sample project and the helpers to export, edit, import and look into the
// database. Rows and columns in the helpers count from 0 with the header as row 0, the same way
// the Python scripts count them.
class TableExchange : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, while TearDown still runs; both of
    // its steps are harmless when SetUp stopped early.
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        QString error;
        ASSERT_TRUE(testsupport::createSampleProject(home_.path(), &error)) << error.toStdString();
        // Set in this process because runProgram copies the current environment for its children;
        // the tool gets no other hint of where the project lies.
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home_.path()));
        // A connection apart from the tool's own, so what it reads has really reached the database
        // and what it writes looks to the tool like another program's change.
        other_ = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(other_->Init(QStringLiteral("Sample"), 0));
    }
    void TearDown() override
    {
        // Closes the connection while the project directory still exists; the directory goes
        // later, when the fixture's members are destroyed.
        other_.reset();
        qunsetenv("COMPONENTDIALOGS_HOME");
    }

    // Puts the exchanged files in the temporary home, beside the project folder, so they vanish
    // with it.
    QString file(const QString &name) const { return QDir(home_.path()).filePath(name); }

    static Outcome tool(const QStringList &args, const QByteArray &input = {})
    {
        // The tool is looked for in the directory of the test program, so both have to be built
        // into the same place.
        return runProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"), args, input);
    }
    static Outcome python(const char *script, const QStringList &args)
    {
        // With -c, Python puts the arguments that follow the script into sys.argv from index 1,
        // which is where the scripts read the path and the edits.
        return runProgram(QStringLiteral("/usr/bin/python3"),
                          QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    }

    // Exports the pumps, type QM_EQPMP, to the path. The format is not passed as an option, so the
    // ending of the path is all that tells CSV from a workbook. Extra arguments narrow the
    // selection.
    void exportTo(const QString &path, const QStringList &extra = {}) const
    {
        const Outcome r =
            tool(QStringList{QStringLiteral("export"), QStringLiteral("--project"), QStringLiteral("Sample"),
                             QStringLiteral("--tag-type"), QStringLiteral("QM_EQPMP"), QStringLiteral("--out"), path}
                 + extra);
        // A fatal assertion leaves just this helper: the calling test goes on and fails again at
        // its next use of the file.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // The file's cells, as Python reads them.
    static QJsonObject readBack(const QString &path)
    {
        // The result is an object with "rows", plus "bom" for CSV or "types" and "hidden" for a
        // workbook. If Python fails, the object is empty and the lookups built on it report a
        // missing row or column.
        const Outcome r = python(ReadScript, {path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }
    // Takes the edits as an object from cell keys to new values and rewrites the file in place. A
    // JSON null clears a workbook cell and becomes an unquoted empty field in CSV, while empty
    // text is written there as a pair of quotes.
    static void editFile(const QString &path, const QJsonObject &edits)
    {
        const Outcome r =
            python(EditScript, {path, QString::fromUtf8(QJsonDocument(edits).toJson(QJsonDocument::Compact))});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // The index of the column of that header in the file.
    static int columnOf(const QString &path, const QString &header)
    {
        // Reads the file again through Python at each call, so it has to be asked before an edit
        // that renames the header it looks for. The comparison is case-sensitive: the column is
        // "Tag_no", not "TAG_NO".
        const QJsonArray head = readBack(path).value(QStringLiteral("rows")).toArray().at(0).toArray();
        for (int i = 0; i < head.size(); ++i)
            if (head.at(i).toString() == header) return i;
        ADD_FAILURE() << "no column " << header.toStdString();
        return -1;
    }
    // The row of the file that holds the component.
    static int rowOf(const QString &path, const QString &keytag)
    {
        // The keytag stands in column 0, and the search starts at 1 to pass over the header. The
        // index found can go straight into cell().
        const QJsonArray rows = readBack(path).value(QStringLiteral("rows")).toArray();
        for (int i = 1; i < rows.size(); ++i)
            if (rows.at(i).toArray().at(0).toString() == keytag) return i;
        ADD_FAILURE() << "no row " << keytag.toStdString();
        return -1;
    }
    // Builds the key the edit script splits at the comma: row 2, column 5 gives "2,5".
    static QString cell(int row, int column) { return QStringLiteral("%1,%2").arg(row).arg(column); }

    // Imports the file and returns the tool's JSON answer. Without an --accept among the extra
    // arguments nothing is stored. A caller that expects the import to fail passes the exit code,
    // as 2 for an accept entry that matches no change.
    static QJsonObject importJson(const QString &path, const QStringList &extra = {}, int expectedExit = 0)
    {
        const Outcome r =
            tool(QStringList{QStringLiteral("import"), QStringLiteral("--project"), QStringLiteral("Sample"),
                             QStringLiteral("--in"), path, QStringLiteral("--json")}
                 + extra);
        EXPECT_EQ(r.exitCode, expectedExit) << r.err.toStdString() << r.out.toStdString();
        return QJsonDocument::fromJson(r.out).object();
    }

    // Looks the keytag up in the database by tag number, so the tests depend on the sample's tag
    // numbers and not on its generated keys.
    QString keytagOf(const QString &tagNo) const
    {
        for (const hostkit::ComponentRow &row : hostkit::listComponents(*other_))
            if (row.tagNo == tagNo) return row.keytag;
        ADD_FAILURE() << "no component " << tagNo.toStdString();
        return {};
    }
    // The stored value of a field as another program reads it: nullopt for NULL or no row.
    std::optional<QString> stored(const QString &keytag, const QString &field) const
    {
        // Field names are compared in upper case on both sides, so "Edesc" and "EDESC" find the
        // same row.
        QSqlQuery q(other_->connection());
        q.prepare(QStringLiteral("SELECT VALUE FROM component_field WHERE KEYTAG = ? AND upper(NAME) = upper(?)"));
        q.addBindValue(keytag);
        q.addBindValue(field);
        EXPECT_TRUE(q.exec());
        if (!q.next() || q.isNull(0)) return std::nullopt;
        return q.value(0).toString();
    }
    // Changes one stored field behind the tool's back, as another program would between an export
    // and an import.
    void setStored(const QString &keytag, const QString &field, const QString &value) const
    {
        QSqlQuery q(other_->connection());
        q.prepare(QStringLiteral("UPDATE component_field SET VALUE = ? WHERE KEYTAG = ? AND upper(NAME) = upper(?)"));
        q.addBindValue(value);
        q.addBindValue(keytag);
        q.addBindValue(field);
        ASSERT_TRUE(q.exec());
        // An UPDATE that matches no row still succeeds in SQL; the count makes a mistyped keytag
        // or field fail here instead of leaving the test without its conflict.
        ASSERT_EQ(q.numRowsAffected(), 1);
    }
    // Every field of the tag type's components, to show what an import left alone.
    QMap<QString, QString> allFields() const
    {
        // Keys are the keytag, a slash and the field name in upper case, and NULL becomes "<null>"
        // so that it differs from empty text. Tests that add expected values to such a map have to
        // use the same form.
        QMap<QString, QString> out;
        QSqlQuery q(other_->connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT f.KEYTAG, f.NAME, f.VALUE FROM component_field f JOIN component c "
                                          "ON c.KEYTAG = f.KEYTAG WHERE c.TAG_TYPE = 'QM_EQPMP'")));
        while (q.next())
            out.insert(q.value(0).toString() + QLatin1Char('/') + q.value(1).toString().toUpper(),
                       q.isNull(2) ? QStringLiteral("<null>") : q.value(2).toString());
        return out;
    }

    // Shortens the entries to tag number and item, as in "P-101A:Model", the form in which
    // --accept names a single cell.
    static QStringList items(const QJsonArray &entries)
    {
        QStringList out;
        for (const QJsonValue &e : entries)
            out << e.toObject().value(QStringLiteral("tagNo")).toString() + QLatin1Char(':')
                       + e.toObject().value(QStringLiteral("item")).toString();
        return out;
    }

    // Declared before the connection, so it is destroyed after it and the directory is not removed
    // under an open database.
    QTemporaryDir home_;
    hostkit::ProjectDatabasePtr other_;
};

// The parameter is the file ending, so the same test runs on CSV and on a workbook.
class TableRoundTrip : public TableExchange, public ::testing::WithParamInterface<const char *> {};

// Export and re-import without an edit changes nothing; edits in the file of values that a naive table
// file garbles come back byte for byte, and only those cells are written.
TEST_P(TableRoundTrip, StoresExactlyTheEditedCells)
{
    const QString path = file(QStringLiteral("pumps.") + QLatin1String(GetParam()));
    exportTo(path);
    // Accepting everything makes this the hardest form of the check: a value that changed merely
    // by being written and read would show up as a change.
    const QJsonObject unchanged = importJson(path, {QStringLiteral("--accept"), QStringLiteral("all")});
    EXPECT_TRUE(unchanged.value(QStringLiteral("changes")).toArray().isEmpty())
        << QJsonDocument(unchanged).toJson().toStdString();
    EXPECT_TRUE(unchanged.value(QStringLiteral("refused")).toArray().isEmpty())
        << QJsonDocument(unchanged).toJson().toStdString();
    // Counts the components, not the header: the sample has two pumps.
    EXPECT_EQ(unchanged.value(QStringLiteral("rows")).toInt(), 2);

    const QString a = keytagOf(QStringLiteral("P-101A")), b = keytagOf(QStringLiteral("P-101B"));
    // Both rows are looked up before the edit, in the file as exported.
    const int rowA = rowOf(path, a), rowB = rowOf(path, b);
    const bool csv = QLatin1String(GetParam()) == QLatin1String("csv");
    // A leading U+FEFF is also the byte order mark, which a reader may strip from text; the
    // visible words after it show whether just the mark was lost.
    const QString feff = QString(QChar(0xFEFF)) + QStringLiteral("BOM first");
    const QString hebrew = QStringLiteral("משאבה ראשית, \"A\"");
    // Mixes both kinds of line end with a tab, so a reader or writer that normalizes line ends is
    // caught by the comparison.
    const QString lines = QStringLiteral("line one\r\nline two\nand\ta tab");
    // Uses the keys of allFields, with the field name in upper case; nullopt stands for NULL. Each
    // entry needs its matching cell in edits, because the counts below are taken from this map.
    QMap<QString, std::optional<QString>> expected{
        {a + QStringLiteral("/EDESC"), hebrew},
        {b + QStringLiteral("/MODEL"), QStringLiteral("  spaced, \"quoted\"  ")},
        {b + QStringLiteral("/EFLOW"), QStringLiteral("12.50")}};
    // The edits carry text throughout, so "12.50" has to come back with its trailing zero and the
    // spaced value with its outer blanks.
    QJsonObject edits{{cell(rowA, columnOf(path, QStringLiteral("Edesc"))), hebrew},
                      {cell(rowB, columnOf(path, QStringLiteral("Model"))), QStringLiteral("  spaced, \"quoted\"  ")},
                      {cell(rowB, columnOf(path, QStringLiteral("Eflow"))), QStringLiteral("12.50")}};
    // A multi-line value in a text field (Edesc of the spare); Null and empty text kept apart in CSV.
    edits.insert(cell(rowB, columnOf(path, QStringLiteral("Edesc"))), lines);
    expected.insert(b + QStringLiteral("/EDESC"), lines);
    // In the file this is an empty cell, which has to be stored as NULL and not as empty text.
    edits.insert(cell(rowB, columnOf(path, QStringLiteral("Eserv"))), QJsonValue::Null);
    expected.insert(b + QStringLiteral("/ESERV"), std::nullopt);
    // Qt's server drivers read text with QString::fromUtf8, which drops a leading U+FEFF; SQLite keeps it.
    if (!testsupport::onServer()) {
        edits.insert(cell(rowA, columnOf(path, QStringLiteral("Manufact"))), feff);
        expected.insert(a + QStringLiteral("/MANUFACT"), feff);
    }
    // Empty text is tried for CSV alone, where quotes set it apart from no value.
    if (csv) {
        edits.insert(cell(rowA, columnOf(path, QStringLiteral("Ereqno"))), QString());
        expected.insert(a + QStringLiteral("/EREQNO"), QString());
    }
    editFile(path, edits);

    // Taken after the unedited import and before the edited one, so the difference is the work of
    // the second import alone.
    QMap<QString, QString> before = allFields();
    const QJsonObject imported = importJson(path, {QStringLiteral("--accept"), QStringLiteral("all")});
    EXPECT_TRUE(imported.value(QStringLiteral("refused")).toArray().isEmpty())
        << QJsonDocument(imported).toJson().toStdString();
    // Five edits are common to all runs. SQLite adds the U+FEFF one and CSV the empty text, so
    // there are 7 for CSV on SQLite, 6 for its workbook, and 6 and 5 on a server.
    EXPECT_EQ(imported.value(QStringLiteral("changes")).toArray().size(), expected.size())
        << QJsonDocument(imported).toJson().toStdString();
    EXPECT_EQ(imported.value(QStringLiteral("stored")).toArray().size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // Splits the key at the slash: the first part is the keytag and the rest is the field
        // name.
        const auto value = stored(it.key().section(QLatin1Char('/'), 0, 0), it.key().section(QLatin1Char('/'), 1));
        // Whether there is a value is compared first, because reading an empty optional is
        // undefined; the texts are compared just when both sides have one.
        EXPECT_EQ(value.has_value(), it->has_value()) << it.key().toStdString();
        if (value && *it) {
            EXPECT_EQ(*value, **it) << it.key().toStdString();
        }
        // Carries the expected value into the earlier picture, which then has to equal the whole
        // table. This also tells NULL from a deleted row, which stored() cannot.
        before.insert(it.key(), *it ? **it : QStringLiteral("<null>"));
    }
    // Nothing else changed.
    EXPECT_EQ(allFields(), before);

    // Exported again, the file holds the stored values as they are.
    const QString again = file(QStringLiteral("again.") + QLatin1String(GetParam()));
    // A second file, because the first was last written by Python; this one shows how the tool
    // itself writes the awkward values.
    exportTo(again);
    const QJsonObject read = readBack(again);
    const QJsonArray rowAgain = read.value(QStringLiteral("rows")).toArray().at(rowOf(again, a)).toArray();
    EXPECT_EQ(rowAgain.at(columnOf(again, QStringLiteral("Edesc"))).toString(), hebrew);
    if (!testsupport::onServer()) {
        EXPECT_EQ(rowAgain.at(columnOf(again, QStringLiteral("Manufact"))).toString(), feff);
    }
    // The new export has to match the database as the first one did, now with the awkward values
    // in it.
    const QJsonObject second = importJson(again, {QStringLiteral("--accept"), QStringLiteral("all")});
    EXPECT_TRUE(second.value(QStringLiteral("changes")).toArray().isEmpty())
        << QJsonDocument(second).toJson().toStdString();
}

// The two names are used as file endings by the test and have to be ones both the tool and the
// Python scripts know.
INSTANTIATE_TEST_SUITE_P(TableExchange, TableRoundTrip, ::testing::Values("csv", "xlsx"));

// The file is what another reader expects: CSV without a byte order mark, a workbook whose numbers are
// numbers and whose baseline column is hidden.
TEST_F(TableExchange, FilesReadAsTablesElsewhere)
{
    // Both files come from the same project state, so their headers can be compared directly.
    const QString csvPath = file(QStringLiteral("pumps.csv")), xlsxPath = file(QStringLiteral("pumps.xlsx"));
    exportTo(csvPath);
    exportTo(xlsxPath);
    const QJsonObject csv = readBack(csvPath);
    EXPECT_FALSE(csv.value(QStringLiteral("bom")).toBool());
    const QJsonArray head = csv.value(QStringLiteral("rows")).toArray().at(0).toArray();
    EXPECT_EQ(head.at(0).toString(), QStringLiteral("KEYTAG"));
    EXPECT_EQ(head.at(1).toString(), QStringLiteral("^TAG_TYPE"));
    // The baseline comes last, which the hidden column check below relies on.
    EXPECT_EQ(head.last().toString(), QStringLiteral("^BASELINE"));

    const QJsonObject book = readBack(xlsxPath);
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    const QJsonArray types = book.value(QStringLiteral("types")).toArray();
    EXPECT_EQ(rows.at(0).toArray(), head);
    const int opp = columnOf(xlsxPath, QStringLiteral("Eopp")), desc = columnOf(xlsxPath, QStringLiteral("Edesc"));
    // openpyxl gives float for a numeric cell with a fraction and str for a text cell, so 14.5
    // shows that the number was not written as text.
    EXPECT_EQ(types.at(1).toArray().at(opp).toString(), QStringLiteral("float"));
    EXPECT_DOUBLE_EQ(rows.at(1).toArray().at(opp).toDouble(), 14.5);
    EXPECT_EQ(types.at(1).toArray().at(desc).toString(), QStringLiteral("str"));
    // Turns the last column's index into its letter: 20 columns give 'A' + 19, which is 'T'. This
    // holds up to 26 columns; a longer header would need two letters.
    const QChar last = QChar(char16_t(u'A' + head.size() - 1));
    // Comparing the whole list shows that the baseline column is hidden and that no other is.
    EXPECT_EQ(book.value(QStringLiteral("hidden")).toArray(), QJsonArray{QString(last)});

    // A selection exports those rows alone.
    const QString one = file(QStringLiteral("one.csv"));
    exportTo(one, {QStringLiteral("--tag-no"), QStringLiteral("P-101B")});
    const QJsonArray oneRows = readBack(one).value(QStringLiteral("rows")).toArray();
    // The header and the one selected pump.
    ASSERT_EQ(oneRows.size(), 2);
    EXPECT_EQ(oneRows.at(1).toArray().at(0).toString(), keytagOf(QStringLiteral("P-101B")));
}

// One bad edit and the words its refusal has to contain.
struct RefusalCase {
    // Becomes the end of the test's name, so it has to be unique and made of letters and digits.
    const char *label;
    const char *column; // the header of the edited cell; "" edits the header itself
    const char *value;
    const char *reason; // a part of the refusal's reason
};

// Runs the same test once for each bad edit, on a fresh project each time.
class TableRefusal : public TableExchange, public ::testing::WithParamInterface<RefusalCase> {};

// What may not go into the project is listed as refused and, even with everything accepted, not stored;
// the file's other edit is stored.
TEST_P(TableRefusal, IsListedAndNeverStored)
{
    // Puts one good edit into the first pump's row and one bad edit into the second's, or into the
    // header, then accepts everything.
    const RefusalCase &c = GetParam();
    const QString path = file(QStringLiteral("pumps.csv"));
    exportTo(path);
    const QString a = keytagOf(QStringLiteral("P-101A")), b = keytagOf(QStringLiteral("P-101B"));
    const int rowA = rowOf(path, a), rowB = rowOf(path, b);
    // The first row gives the file's tag type; the second holds the refused cell.
    ASSERT_LT(rowA, rowB);
    // The good edit shows that a refusal stops its own cell or row and not the whole import.
    QJsonObject edits{{cell(rowA, columnOf(path, QStringLiteral("Model"))), QStringLiteral("AP-NEW")}};
    if (QLatin1String(c.column).isEmpty())
        edits.insert(cell(0, columnOf(path, QStringLiteral("Eins"))), QString::fromUtf8(c.value));
    else
        edits.insert(cell(rowB, columnOf(path, QString::fromUtf8(c.column))), QString::fromUtf8(c.value));
    editFile(path, edits);
    const QMap<QString, QString> before = allFields();

    const QJsonObject answer = importJson(path, {QStringLiteral("--accept"), QStringLiteral("all")});
    const QJsonArray refused = answer.value(QStringLiteral("refused")).toArray();
    // Exactly one entry, so a bad keytag or baseline is reported once for its row and not again
    // for each of its cells.
    ASSERT_EQ(refused.size(), 1) << QJsonDocument(answer).toJson().toStdString();
    EXPECT_TRUE(
        refused.at(0).toObject().value(QStringLiteral("reason")).toString().contains(QString::fromUtf8(c.reason)))
        << QJsonDocument(answer).toJson().toStdString();
    // A refused cell is not listed among the changes, which is why accepting all of them cannot
    // store it.
    EXPECT_EQ(items(answer.value(QStringLiteral("changes")).toArray()), QStringList{QStringLiteral("P-101A:Model")});
    QMap<QString, QString> expected = before;
    expected.insert(a + QStringLiteral("/MODEL"), QStringLiteral("AP-NEW"));
    // The full comparison shows that the refused value reached no field at all, not just that its
    // own field kept its value.
    EXPECT_EQ(allFields(), expected);
}

// The cases cover the header, the row's identity, the value and the baseline. "12345" has 5
// characters where the field takes at most 4, and an empty column name renames the header "Eins"
// to "Colour".
INSTANTIATE_TEST_SUITE_P(TableExchange, TableRefusal,
                         ::testing::Values(RefusalCase{"UnknownColumn", "", "Colour", "unknown column"},
                                           RefusalCase{"WrongTagType", "^TAG_TYPE", "QM_EQTNK", "wrong tag type"},
                                           RefusalCase{"RowThatNoLongerExists", "KEYTAG", "K999999",
                                                       "no longer exists"},
                                           RefusalCase{"ComponentOfAnotherType", "KEYTAG", "K000001", "wrong tag type"},
                                           RefusalCase{"TextInANumberColumn", "Eopp", "high", "not one"},
                                           RefusalCase{"LongerThanTheField", "Earea", "12345", "at most 4"},
                                           RefusalCase{"ReadOnlyField", "Tag_no", "P-999", "read-only"},
                                           RefusalCase{"BaselineOfAnotherRow", "^BASELINE",
                                                       "eyJrZXl0YWciOiJYIiwidmFsdWVzIjp7fX0", "not the one exported"}),
                         [](const auto &param) { return std::string(param.param.label); });

// A project that shows its pumps in the general equipment dialog exports and imports them with that
// dialog's fields, as an edit of a pump shows them, from the command line as through serve.
TEST_F(TableExchange, TheTableTakesTheFieldsOfTheDialogTheProjectNames)
{
    {
        // Points the pump type at another dialog through the fixture's connection. The block ends
        // the query before the tool opens the database.
        QSqlQuery q(other_->connection());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE pid_tagdef SET DLG_NAME = 'QM_EQUIP' WHERE TAG_TYPE = 'QM_EQPMP'")));
    }
    const QString csvPath = file(QStringLiteral("pumps.csv"));
    exportTo(csvPath);
    // The header alone shows which dialog's fields the export took.
    const QJsonArray head = readBack(csvPath).value(QStringLiteral("rows")).toArray().at(0).toArray();
    EXPECT_TRUE(head.contains(QStringLiteral("Edesc")));
    // The pump dialog's flow and power are not fields of the equipment dialog.
    EXPECT_FALSE(head.contains(QStringLiteral("Eflow")));
    EXPECT_FALSE(head.contains(QStringLiteral("Epow")));

    // Nothing was edited, so the import has to find neither changes nor refusals. An import that
    // went by another dialog than the export would not know the same columns.
    const Outcome r = tool({QStringLiteral("import"), QStringLiteral("--project"), QStringLiteral("Sample"),
                            QStringLiteral("--in"), csvPath, QStringLiteral("--dry-run"), QStringLiteral("--json")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(r.out).object();
    EXPECT_TRUE(answer.value(QStringLiteral("refused")).toArray().isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(answer.value(QStringLiteral("changes")).toArray().isEmpty()) << r.out.toStdString();
}

// With the project's lookups fixed (NoEditOfZodePullDownList), an area must be one of the project's areas:
// another is refused, one of them stored.
TEST_F(TableExchange, ChoiceOnlyLookupTakesOnlyTheProjectsChoices)
{
    // The setting is read from the project's own file, so it is changed there before the tool
    // first runs.
    const QString iniFile = QDir(home_.path()).filePath(QStringLiteral("Sample/project.ini"));
    QFile ini(iniFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly | QIODevice::Text));
    QString settings = QString::fromUtf8(ini.readAll());
    ini.close();
    // Replacing text that is not there does nothing and reports nothing; this check keeps the test
    // from running with the lookups still open.
    ASSERT_TRUE(settings.contains(QStringLiteral("NoEditOfZodePullDownList=0")));
    settings.replace(QStringLiteral("NoEditOfZodePullDownList=0"), QStringLiteral("NoEditOfZodePullDownList=1"));
    // The same QFile is opened again, which needs the close above; truncating drops the old
    // content before the new is written.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    ini.write(settings.toUtf8());
    ini.close();
    // The allowed names come from the database, so the test does not depend on which areas the
    // sample has.
    QStringList areas;
    QSqlQuery q(other_->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT NAME FROM AREA3D ORDER BY NAME")));
    while (q.next()) areas << q.value(0).toString();
    ASSERT_FALSE(areas.isEmpty());

    const QString path = file(QStringLiteral("runs.csv"));
    // Exports pipe runs and not pumps, so it calls the tool directly instead of exportTo.
    const Outcome exported =
        tool({QStringLiteral("export"), QStringLiteral("--project"), QStringLiteral("Sample"),
              QStringLiteral("--tag-type"), QStringLiteral("QM_PIPERUN"), QStringLiteral("--out"), path});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QJsonArray rows = readBack(path).value(QStringLiteral("rows")).toArray();
    // The header and at least two runs: one for the refused value and one for the stored one.
    ASSERT_GE(rows.size(), 3);
    const int area = columnOf(path, QStringLiteral("Parea"));
    const QString first = rows.at(1).toArray().at(0).toString(), second = rows.at(2).toArray().at(0).toString();
    // Picks an area the second run does not have yet, since its present one would be no change and
    // nothing would be stored. With areas A, B and C and the run in C, the loop ends on B.
    QString other = areas.first();
    for (const QString &name : areas)
        if (name != rows.at(2).toArray().at(area).toString()) other = name;
    // Fails when the project has just one area and the run is already in it.
    ASSERT_NE(other, rows.at(2).toArray().at(area).toString());
    editFile(path, QJsonObject{{cell(1, area), QStringLiteral("NOWHERE")}, {cell(2, area), other}});

    const QJsonObject answer = importJson(path, {QStringLiteral("--accept"), QStringLiteral("all")});
    const QJsonArray refused = answer.value(QStringLiteral("refused")).toArray();
    ASSERT_EQ(refused.size(), 1) << QJsonDocument(answer).toJson().toStdString();
    EXPECT_TRUE(refused.at(0)
                    .toObject()
                    .value(QStringLiteral("reason"))
                    .toString()
                    .contains(QStringLiteral("not one of the choices")));
    EXPECT_EQ(answer.value(QStringLiteral("stored")).toArray().size(), 1);
    // A first run without an area passes as well, because an empty optional differs from any text.
    EXPECT_NE(stored(first, QStringLiteral("Parea")), QStringLiteral("NOWHERE"));
    EXPECT_EQ(stored(second, QStringLiteral("Parea")), other);
}

// A cell another program changed since the export is a conflict: listed with the project's and the
// exported value, not taken by "all", stored only when named. A cell only the project changed stays.
TEST_F(TableExchange, ConflictsAreShownAndStoredOnlyWhenNamed)
{
    // The order matters: the export fixes the baseline, and both the file and the project change
    // after it. A project change made before the export would be part of the baseline and cause no
    // conflict.
    const QString path = file(QStringLiteral("pumps.xlsx"));
    exportTo(path);
    const QString a = keytagOf(QStringLiteral("P-101A"));
    const int rowA = rowOf(path, a);
    editFile(path, QJsonObject{{cell(rowA, columnOf(path, QStringLiteral("Edesc"))), QStringLiteral("From the file")},
                               {cell(rowA, columnOf(path, QStringLiteral("Eserv"))), QStringLiteral("Cooling")}});
    // Edesc is now changed on both sides, which makes the conflict.
    setStored(a, QStringLiteral("Edesc"), QStringLiteral("From the project"));
    // Model is changed in the project alone, so the file still holds the exported value and the
    // import must not write that old value back.
    setStored(a, QStringLiteral("Model"), QStringLiteral("AP-PROJECT"));

    const QJsonObject first = importJson(path, {QStringLiteral("--accept"), QStringLiteral("all")});
    const QJsonArray changes = first.value(QStringLiteral("changes")).toArray();
    // Edesc, in conflict, and Eserv, changed in the file alone. Model is not a change and is
    // counted in keptFromProject instead.
    ASSERT_EQ(changes.size(), 2) << QJsonDocument(first).toJson().toStdString();
    const QJsonObject conflict = changes.at(0).toObject();
    EXPECT_EQ(conflict.value(QStringLiteral("item")).toString(), QStringLiteral("Edesc"));
    EXPECT_TRUE(conflict.value(QStringLiteral("conflict")).toBool());
    EXPECT_EQ(conflict.value(QStringLiteral("current")).toString(), QStringLiteral("From the project"));
    // The exported value comes from the baseline in the file, since by now neither the cell nor
    // the project holds it.
    EXPECT_EQ(conflict.value(QStringLiteral("exported")).toString(), QStringLiteral("Feed Pump"));
    EXPECT_EQ(conflict.value(QStringLiteral("value")).toString(), QStringLiteral("From the file"));
    EXPECT_EQ(first.value(QStringLiteral("keptFromProject")).toInt(), 1);
    // "all" leaves the conflict as the project has it but still stores Eserv from the same row, so
    // a conflict holds back its own cell alone.
    EXPECT_EQ(stored(a, QStringLiteral("Edesc")), QStringLiteral("From the project"));
    EXPECT_EQ(stored(a, QStringLiteral("Eserv")), QStringLiteral("Cooling"));
    EXPECT_EQ(stored(a, QStringLiteral("Model")), QStringLiteral("AP-PROJECT"));

    // Named as a cell, the conflict is taken.
    importJson(path, {QStringLiteral("--accept"), QStringLiteral("P-101A:Edesc")});
    EXPECT_EQ(stored(a, QStringLiteral("Edesc")), QStringLiteral("From the file"));
    // Taking the conflict by name does not bring the file's older Model along.
    EXPECT_EQ(stored(a, QStringLiteral("Model")), QStringLiteral("AP-PROJECT"));
}

// Without --accept, with --dry-run, or with a list naming one change, the preview stores nothing or just
// that change; an entry that names no change is an error and stores nothing.
TEST_F(TableExchange, OnlyWhatIsAcceptedIsStored)
{
    const QString path = file(QStringLiteral("pumps.csv"));
    exportTo(path);
    const QString a = keytagOf(QStringLiteral("P-101A")), b = keytagOf(QStringLiteral("P-101B"));
    // One change in each pump, in the same field, so a store that goes to the wrong component
    // shows.
    editFile(path, QJsonObject{{cell(rowOf(path, a), columnOf(path, QStringLiteral("Model"))), QStringLiteral("M-A")},
                               {cell(rowOf(path, b), columnOf(path, QStringLiteral("Model"))), QStringLiteral("M-B")}});
    const QMap<QString, QString> before = allFields();

    // Run without --json to see the text a user reads, and without --accept, so it is just a
    // preview.
    const Outcome preview = tool({QStringLiteral("import"), QStringLiteral("--project"), QStringLiteral("Sample"),
                                  QStringLiteral("--in"), path});
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    EXPECT_TRUE(preview.out.contains("P-101A Model: \"AP-80-250\" -> \"M-A\"")) << preview.out.toStdString();
    EXPECT_TRUE(preview.out.contains("Nothing was stored")) << preview.out.toStdString();
    // --dry-run wins over --accept all.
    importJson(path, {QStringLiteral("--accept"), QStringLiteral("all"), QStringLiteral("--dry-run")});
    // No change belongs to P-999, so the import ends with exit code 2 and not as if there were
    // nothing to do.
    importJson(path, {QStringLiteral("--accept"), QStringLiteral("P-999")}, 2);
    // One comparison covers the three runs above, none of which may store anything.
    EXPECT_EQ(allFields(), before);

    // A tag number without an item accepts that component's changes; here it has one, so one is
    // stored and the other pump keeps its model.
    const QJsonObject one = importJson(path, {QStringLiteral("--accept"), QStringLiteral("P-101B")});
    EXPECT_EQ(one.value(QStringLiteral("stored")).toArray().size(), 1);
    EXPECT_EQ(stored(a, QStringLiteral("Model")), QStringLiteral("AP-80-250"));
    EXPECT_EQ(stored(b, QStringLiteral("Model")), QStringLiteral("M-B"));
}

// serve exports and imports with the same members; a missing path is refused.
TEST_F(TableExchange, ServeExportsAndImports)
{
    const QString path = file(QStringLiteral("served.xlsx"));
    // serve reads one JSON request per line, so the path is put in through a compact document,
    // which escapes it and holds no line break.
    const QByteArray input = QByteArray(R"({"id": 1, "request": "init", "project": "Sample"})") + '\n'
                             + QJsonDocument(QJsonObject{{QStringLiteral("id"), 2},
                                                         {QStringLiteral("request"), QStringLiteral("export")},
                                                         {QStringLiteral("tagType"), QStringLiteral("QM_EQPMP")},
                                                         {QStringLiteral("path"), path}})
                                   .toJson(QJsonDocument::Compact)
                             + '\n';
    const Outcome exported = tool({QStringLiteral("serve")}, input);
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // Matched as plain bytes, which works because the response is compact JSON without blanks.
    ASSERT_TRUE(exported.out.contains("\"rows\":2")) << exported.out.toStdString();

    const QString a = keytagOf(QStringLiteral("P-101A"));
    editFile(path, QJsonObject{{cell(rowOf(path, a), columnOf(path, QStringLiteral("Eins"))), QStringLiteral("Hot")}});
    // A new process knows nothing of the earlier session, so it starts with init again. The last
    // request leaves out the path on purpose.
    const QByteArray importing = QByteArray(R"({"id": 1, "request": "init", "project": "Sample"})") + '\n'
                                 + QJsonDocument(QJsonObject{{QStringLiteral("id"), 2},
                                                             {QStringLiteral("request"), QStringLiteral("import")},
                                                             {QStringLiteral("path"), path},
                                                             {QStringLiteral("accept"), QStringLiteral("all")}})
                                       .toJson(QJsonDocument::Compact)
                                 + '\n' + QByteArray(R"({"id": 3, "request": "import"})") + '\n';
    const Outcome imported = tool({QStringLiteral("serve")}, importing);
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // One response per request, in order. The final line end is trimmed first, as the split would
    // otherwise give a fourth, empty line.
    const QList<QByteArray> lines = imported.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3) << imported.out.toStdString();
    const QJsonObject answer = QJsonDocument::fromJson(lines.at(1)).object();
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << lines.at(1).toStdString();
    // The single change has the number 1, and "stored" lists it by that number.
    EXPECT_EQ(answer.value(QStringLiteral("stored")).toArray(), QJsonArray{1});
    EXPECT_EQ(stored(a, QStringLiteral("Eins")), QStringLiteral("Hot"));
    // The request without a path gets an answer of its own, and the session still ends with exit
    // code 0.
    const QJsonObject missing = QJsonDocument::fromJson(lines.at(2)).object();
    EXPECT_FALSE(missing.value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(missing.value(QStringLiteral("error")).toString().contains(QStringLiteral("\"path\" is required")));
}

// One file that is not an exported table and the words its error has to contain.
struct BadFileCase {
    const char *label;
    const char *name;
    // Left empty for the workbook with the entity, which the test then builds itself.
    QByteArray bytes;
    const char *error;
};

// Returns the bytes of a zip that holds one sheet and nothing else of a workbook, with a document
// type ahead of its root element. The result is empty if Python did not write the file.
QByteArray workbookWithEntity()
{
    // A workbook whose sheet declares an external entity: written as a real zip by Python's zipfile.
    QTemporaryDir dir;
    // The directory lives just as long as this function, which is why the content is returned and
    // not the path.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("x.xlsx"));
    const char *script = R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
z.writestr('xl/worksheets/sheet1.xml', '<?xml version="1.0"?><!DOCTYPE x [<!ENTITY e SYSTEM "file:///etc/passwd">]>'
           '<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>&e;</t></is></c></row></sheetData></worksheet>')
z.close()
)PY";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    p.waitForFinished(60000);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the same test for each bad file; they differ in name, bytes and expected words.
class TableBadFile : public TableExchange, public ::testing::WithParamInterface<BadFileCase> {};

// A file that is no exported table is an error that names the fault; nothing is stored.
TEST_P(TableBadFile, IsRefusedWhole)
{
    const BadFileCase &c = GetParam();
    // The name matters as well as the bytes: its ending says whether the file is to be read as CSV
    // or as a workbook.
    const QString path = file(QString::fromUtf8(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The entity workbook is made while the test runs and not with the parameters, so Python is
    // not started just to list the tests.
    f.write(c.bytes.isEmpty() ? workbookWithEntity() : c.bytes);
    f.close();
    const QMap<QString, QString> before = allFields();
    const Outcome r = tool({QStringLiteral("import"), QStringLiteral("--project"), QStringLiteral("Sample"),
                            QStringLiteral("--in"), path, QStringLiteral("--accept"), QStringLiteral("all")});
    // Accepting all changes gives the import every chance to store something, yet the whole file
    // is turned down with the tool's error code.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
    EXPECT_EQ(allFields(), before);
}

// In the first file the byte 0xE9 opens a longer UTF-8 sequence but a quote follows it, so the
// text is not valid. In the second the quote before K1 is still open at the end of the file. The
// third is good CSV but has no baseline column, and the fourth is plain text under a workbook's
// name.
INSTANTIATE_TEST_SUITE_P(
    TableExchange, TableBadFile,
    ::testing::Values(
        BadFileCase{"NotUtf8", "latin.csv", QByteArray("\"KEYTAG\",\"Edesc\"\r\n\"K1\",\"caf\xe9\"\r\n"), "not UTF-8"},
        BadFileCase{"UnclosedQuote", "open.csv", QByteArray("\"KEYTAG\",\"^BASELINE\"\r\n\"K1,\r\n"), "not closed"},
        BadFileCase{"NoBaseline", "plain.csv", QByteArray("KEYTAG,Edesc\r\nK000005,x\r\n"), "^BASELINE"},
        BadFileCase{"NoWorkbook", "text.xlsx", QByteArray("KEYTAG,Edesc\r\n"), "not a workbook"},
        BadFileCase{"EntityInWorkbook", "entity.xlsx", QByteArray(), "document type"}),
    [](const auto &param) { return std::string(param.param.label); });

} // namespace
