// A host with a project database of its own, written from docs/project-database.md alone over a plain
// QSqlDatabase: every sample component opens in its dialog with the data list the host hands over, OK
// comes back true with the list as it was, and the project holds what it held. Any statement of the
// library that this host cannot run, and any member it calls that the page does not name, fails the test.
#include "support/librarytest.h"

#include "automation/error.h"
#include "automation/registry.h"
#include "host/progids.h"
#include "host/projectdb.h"
#include "host/recordset.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/projects.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace librarytest;
using automation::AutomationError;
using automation::Variant;

namespace {

// A column's value as the library reads a recordset's field: Null, a whole number, a double or text.
Variant fieldValue(const QVariant &value)
{
    // Null is tested before the type: a null QVariant from a query can still carry a column type
    // and would otherwise turn into 0 or empty text.
    if (value.isNull()) return Variant::null();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
        const qlonglong n = value.toLongLong();
        // Whole numbers that fit 32 bits stay whole; 2147483647 does, while 2147483648 goes on as
        // a double.
        if (n >= INT32_MIN && n <= INT32_MAX) return Variant(int32_t(n));
        return Variant(double(n));
    }
    case QMetaType::Double: return Variant(value.toDouble());
    default: return Variant(value.toString());
    }
}

// All rows of a query, read when it ran.
class Rows : public host::Recordset {
public:
    // Takes a query that has run and stands before its first row, and reads it to the end. The
    // rows are copied, so the caller's query may go out of scope while the recordset lives on, and
    // a forward-only query is enough.
    explicit Rows(QSqlQuery &query)
    {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) names_ << record.fieldName(i);
        while (query.next()) {
            QList<Variant> row;
            for (int i = 0; i < record.count(); ++i) row << fieldValue(query.value(i));
            rows_ << row;
        }
    }
    // True at once for an empty result, and after Close wherever the position stood, since the
    // rows are gone by then.
    bool eof() const override { return at_ >= rows_.size(); }
    // Not bounded: moving beyond the end only raises the position, and eof stays true until
    // MoveFirst.
    void MoveNext() override { ++at_; }
    void MoveFirst() override { at_ = 0; }
    // The column names stay, so fieldCount still answers, while RecordCount drops to 0 and reading
    // a value raises 3021.
    void Close() override { rows_.clear(); }
    Variant value(const QString &column) const override
    {
        // The name is resolved before the row is looked at: an unknown column raises 3265 even
        // past the end, a known one raises 3021 there. Of two columns with the same name the first
        // is read.
        for (int i = 0; i < names_.size(); ++i)
            if (names_[i].compare(column, Qt::CaseInsensitive) == 0) return value(i);
        throw AutomationError(3265, QStringLiteral("Item not found in this collection"));
    }
    Variant value(int position) const override
    {
        if (eof() || position < 0 || position >= names_.size())
            throw AutomationError(3021, QStringLiteral("No current record"));
        return rows_[at_][position];
    }
    int fieldCount() const override { return int(names_.size()); }
    int32_t RecordCount() const override { return int32_t(rows_.size()); }

private:
    QStringList names_;
    QList<QList<Variant>> rows_;
    qsizetype at_ = 0;
};

// QSqlDatabase is a handle, so the copy kept here speaks to the project's own connection and takes
// part in any transaction open on it.
class Paths : public host::DatabasePaths {
public:
    explicit Paths(QSqlDatabase db) : db_(std::move(db)) {}
    QString connecttype() const override { return QStringLiteral("SQLITE"); }
    QSqlDatabase DB() const override { return db_; }

private:
    QSqlDatabase db_;
};

// Declared ahead because TagNumbers keeps a reference to the project; the one method that uses it
// is defined below, once OwnProject is complete.
class OwnProject;

// The tag register is tag_reg; an unchanged OK needs no prompt, so CreateTagNo creates nothing.
class TagNumbers : public host::TagNumberObject {
public:
    // The reference does not keep the project alive, so a tag object must not be used after its
    // project is gone.
    explicit TagNumbers(OwnProject &project) : project_(project) {}
    void setTagType(const QString &) override {}
    void setTagCaption(const QString &) override {}
    // Code and number are merely remembered: Tag_Codes gives back the code last set, tagno and
    // LastTagNumber the number last set.
    void setTagCode(const QString &code) override { code_ = code; }
    QString tagno() const override { return tagNo_; }
    void setTagno(const QString &tagNo) override { tagNo_ = tagNo; }
    void setCreateRecord(bool) override {}
    void setAdvanceTagNo(bool) override {}
    void setExistingTag(bool) override {}
    void setCreateTagLink(int16_t) override {}
    void setPromptMode(int16_t) override {}
    void CreateTagNo() override {}
    bool TagCreated() const override { return false; }
    QString LastTagNumber() const override { return tagNo_; }
    QString Tag_Codes() const override { return code_; }
    QList<host::TagPart> ParseTagNoList() const override { return {}; }
    QString tagreg_tab() const override { return QStringLiteral("tag_reg"); }
    QString TagNoFromKeyTag(const QString &keytag) override;

private:
    OwnProject &project_;
    QString code_;
    QString tagNo_;
};

// Statements the library sends as text all pass through run(), which notes each one that fails
// together with the driver's error. That list is how the test learns of SQL this host cannot run,
// even when the caller ignores the false it gets back.
class OwnProject : public host::ProjectDB, public std::enable_shared_from_this<OwnProject> {
public:
    ~OwnProject() override
    {
        // The member's handle has to be let go first; Qt warns that a connection is still in use
        // when it is removed while a handle to it exists.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(Connection);
    }
    bool Init(const QString &project, int16_t) override
    {
        // The connection name is the same for every instance, and Qt replaces a connection when
        // its name is added again, so one project at a time may be open.
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db_.setDatabaseName(project);
        return db_.open();
    }
    bool ExecuteSQL(const QString &sql) override
    {
        QSqlQuery query(db_);
        return run(query, sql);
    }
    bool ExecuteSQL(const QString &sql, Variant &recordset) override
    {
        QSqlQuery query(db_);
        // Has to be set before the statement runs. Rows passes over the result once, so no
        // scrolling back is needed.
        query.setForwardOnly(true);
        // Cleared first, so that after a failure or a statement without a result the caller does
        // not find an earlier recordset in its variable.
        recordset = Variant::nothing();
        if (!run(query, sql)) return false;
        if (query.isSelect()) recordset = Variant(std::make_shared<Rows>(query));
        return true;
    }
    Variant Append(const QString &table, const QString &columns, const QString &values) override
    {
        // Columns and values bring their own parentheses: "(A, B)" and "('1', '2')" for table T
        // give "insert into T (A, B) values ('1', '2')". The three texts go in by a single arg
        // call, so a "%1" inside a value is left as it is.
        return Variant(ExecuteSQL(QStringLiteral("insert into %1 %2 values %3").arg(table, columns, values)));
    }
    Variant Delete(const QString &table, const QString &condition, int16_t) override
    {
        // The condition must contain its own "where"; an empty one deletes every row of the table.
        return Variant(ExecuteSQL(QStringLiteral("delete from %1 %2").arg(table, condition)));
    }
    QString GetNextID(const QString &kind) override
    {
        if (kind.compare(QLatin1String("KEYTAG"), Qt::CaseInsensitive) != 0)
            throw AutomationError(5, QStringLiteral("Invalid procedure call or argument"));
        QSqlQuery query(db_);
        // Counts up first and reads afterwards, so LAST_ID holds the number just given out: 41
        // becomes 42 and yields K000042. Without a KEYTAG row the update succeeds on no rows, the
        // select finds nothing, and the error is raised.
        if (!run(query, QStringLiteral("update id_counter set LAST_ID = LAST_ID + 1 where NAME = 'KEYTAG'"))
            || !run(query, QStringLiteral("select LAST_ID from id_counter where NAME = 'KEYTAG'")) || !query.next())
            throw AutomationError(1002, QStringLiteral("No new keytag"));
        return QStringLiteral("K%1").arg(query.value(0).toInt(), 6, 10, QLatin1Char('0'));
    }
    QString ID() const override { return QStringLiteral("OWN"); }
    host::DatabasePathsPtr databasepaths(const QString &) override { return std::make_shared<Paths>(db_); }
    QString getini(const QString &, const QString &) override { return QString(); }
    QString GetDocFilename(QString &docId) override
    {
        QSqlQuery query(db_);
        query.prepare(QStringLiteral("select LOCATION, DOC_FNAME from doc_reg where DOC_ID = ?"));
        query.addBindValue(docId);
        if (!query.exec() || !query.next()) return QString();
        // No separator is put between the two, so LOCATION has to end with one.
        return query.value(0).toString() + query.value(1).toString();
    }
    // A new object on each call: a code or number set on one is not seen by the next.
    host::TagNumberObjectPtr TagObject() override { return std::make_shared<TagNumbers>(*this); }
    void BeginTrans() override
    {
        // SQLite does not nest transactions, so a second BeginTrans before the commit or rollback
        // raises the error.
        if (!db_.transaction()) throw AutomationError(1002, db_.lastError().text());
    }
    void CommitTrans() override
    {
        if (!db_.commit()) throw AutomationError(1002, db_.lastError().text());
    }
    void RollbackTrans() override { db_.rollback(); }

    QSqlDatabase connection() const { return db_; }
    QStringList failures;

private:
    bool run(QSqlQuery &query, const QString &sql)
    {
        if (query.exec(sql)) return true;
        failures << sql + QStringLiteral(": ") + query.lastError().text();
        return false;
    }

    static inline const QString Connection = QStringLiteral("own-host-project");
    QSqlDatabase db_;
};

// An unknown keytag and a failed query both give an empty text. The query does not go through
// run(), so a failure here is not listed in failures.
QString TagNumbers::TagNoFromKeyTag(const QString &keytag)
{
    QSqlQuery query(project_.connection());
    query.prepare(QStringLiteral("select TAG_NO from tag_reg where KEYTAG = ?"));
    query.addBindValue(keytag);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

// Every row of the tables the dialogs read and write, as text, in a stable order.
QStringList contents(const QSqlDatabase &db)
{
    QStringList out;
    // id_counter is among them, so a keytag drawn during an edit shows as a difference even if no
    // row uses it.
    for (const char *table : {"tag_reg", "doc_link", "stream", "RelationshipInstance", "id_counter", "component",
                              "component_field", "component_link"}) {
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(QStringLiteral("select * from %1").arg(QLatin1String(table)))) << table;
        while (query.next()) {
            QStringList row{QLatin1String(table)};
            for (int i = 0; i < query.record().count(); ++i) row << query.value(i).toString();
            // The table name leads each line, which keeps equal rows of two tables apart.
            out << row.join(QLatin1Char('|'));
        }
    }
    // A select without an order promises none. Sorting makes two readings comparable, and repeated
    // rows stay, so their number counts too.
    out.sort();
    return out;
}

class OwnProjectDbTest : public LibraryTest {
protected:
    void registerHost() override
    {
        LibraryTest::registerHost();
        // A project the library opens by name would be this host's too, not the host kit's.
        automation::Registry::instance().add(host::progid::ProjectDB, [] { return std::make_shared<OwnProject>(); });
    }
    void SetUp() override
    {
        LibraryTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        const QDir sample(QDir(sampleProjectHome()).filePath(SampleProject));
        file = dir.filePath(hostkit::ProjectDatabaseFileName);
        // The edits run on a copy in the temporary directory, so the sample project is left
        // untouched.
        ASSERT_TRUE(QFile::copy(sample.filePath(hostkit::ProjectDatabaseFileName), file));
        project = std::make_shared<OwnProject>();
        ASSERT_TRUE(project->Init(file, 0));
        Variant projectDb(std::static_pointer_cast<host::ProjectDB>(project));
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(projectDb, app));
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        // Dropped while the temporary directory still exists, as the database file lies in it.
        project.reset();
    }

    // Asks the register directly, so the expected number does not come from the TagNoFromKeyTag
    // that the library calls.
    QString tagNoOf(const QString &keytag) const
    {
        QSqlQuery query(project->connection());
        query.prepare(QStringLiteral("select TAG_NO from tag_reg where KEYTAG = ?"));
        query.addBindValue(keytag);
        return query.exec() && query.next() ? query.value(0).toString() : QString();
    }

    QTemporaryDir dir;
    QString file;
    std::shared_ptr<OwnProject> project;
};

// The items in their order, as comparable text. A nested list is reduced to its size, for example
// "<list of 3>", so a comparison sees entries added or lost there but not a changed value inside.
QList<std::pair<QString, QString>> itemsOf(const host::Variables &list)
{
    QList<std::pair<QString, QString>> items;
    for (const host::ItemPtr &item : list.items()) {
        const Variant value = item->value();
        const auto nested = value.isObject() ? value.as<host::Variables>() : nullptr;
        items.append({item->name(), nested ? QStringLiteral("<list of %1>").arg(nested->count()) : value.toTextOr()});
    }
    return items;
}

TEST_F(OwnProjectDbTest, EverySampleComponentEditsAndOkLeavesListAndProjectAsTheyWere)
{
    // The host's data lists, read from the same file; the library sees only the host's own project database.
    QList<hostkit::ComponentRow> rows;
    // Runs parallel to rows: lists[i] belongs to rows[i], so both must be filled in the same order
    // and skipped together.
    QList<host::VariablesPtr> lists;
    {
        // Lives only in this block: all lists are built before the first edit, and the reader is
        // gone when the edits start.
        hostkit::ProjectDatabase reader;
        ASSERT_TRUE(reader.Init(file, 0));
        rows = hostkit::listComponents(reader);
        for (const hostkit::ComponentRow &row : rows) lists << hostkit::buildDataList(reader, row.keytag);
    }
    ASSERT_FALSE(rows.isEmpty());
    const QStringList before = contents(project->connection());

    QSet<QString> kinds;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const hostkit::ComponentRow &row = rows[i];
        if (row.tagType == QLatin1String("QM_PID_REDUCER")) continue; // nothing to edit
        SCOPED_TRACE((row.tagType + QLatin1Char(' ') + row.tagNo).toStdString());
        host::VariablesPtr list = lists[i];
        ASSERT_TRUE(list);
        auto expected = itemsOf(*list);
        // An empty associated tag shows, and comes back as, the number TagNoFromKeyTag gives for ASSOC_KEY.
        QString associated;
        // Two passes, because Atag may stand before ASSOC_KEY in the list. Without an ASSOC_KEY
        // the text stays empty and an empty Atag is expected back empty.
        for (const auto &[name, value] : expected)
            if (name == QLatin1String("ASSOC_KEY")) associated = tagNoOf(value);
        for (auto &[name, value] : expected)
            if (name == QLatin1String("Atag") && value.isEmpty()) value = associated;
        QString shown;
        bool ok = false;
        {
            Person person({[&](forms::Form &dialog) {
                shown = dialog.name();
                click(dialog, QStringLiteral("btnOk"));
            }});
            QString tagType = row.tagType;
            // An error is caught here so that the remaining components are still tried; ok then
            // stays false and fails its own check as well.
            try {
                ok = dialogs().EditByTagType(tagType, list);
            } catch (const AutomationError &e) {
                ADD_FAILURE() << "the edit failed: " << e.description().toStdString();
            }
        }
        EXPECT_TRUE(ok);
        EXPECT_EQ(shown.toUpper(), row.tagType) << "the dialog of its own tag type";
        EXPECT_EQ(itemsOf(*list), expected);
        EXPECT_EQ(project->failures, QStringList());
        // Emptied so that a failed statement is reported for the component that caused it and not
        // again for those after it.
        project->failures.clear();
        kinds.insert(row.tagType);
    }
    EXPECT_GE(kinds.size(), 25) << "every dialog but the reducer's";
    // Compared once after all the edits, so a row that any of them left behind, changed or removed
    // shows here.
    EXPECT_EQ(contents(project->connection()), before);
}

} // namespace
