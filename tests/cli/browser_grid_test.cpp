// The browser's grid, driven as a person drives it, on whichever back end the run selects: a tag type's
// components with the dialog's fields as columns, sorted with numbers by value, filtered per column;
// cell edits and pasted blocks checked as the dialog checks them; every change pending until Store writes
// them all in one transaction (refused whole when another program changed one meanwhile) or Revert.
#include "browserwindow.h"
#include "componentgrid.h"
#include "gridfilter.h"
#include "gridmodel.h"
#include "naturalsort.h"

#include "core/state.h"
#include "driver/datalistjson.h"
#include "driver/session.h"
#include "forms/answerer.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "support/testbackend.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Pairs in the order a person reads them.
struct SortCase {
    const char *first;
    const char *second;
};

class NaturalSortKey : public ::testing::TestWithParam<SortCase> {};

TEST_P(NaturalSortKey, SortsNumbersInTheTextByValue)
{
    const QString a = QString::fromUtf8(GetParam().first), b = QString::fromUtf8(GetParam().second);
    EXPECT_LT(browser::naturalSortKey(a), browser::naturalSortKey(b)) << GetParam().first << " / " << GetParam().second;
    EXPECT_GT(browser::naturalSortKey(b), browser::naturalSortKey(a));
}

INSTANTIATE_TEST_SUITE_P(Pairs, NaturalSortKey,
                         ::testing::Values(SortCase{"P-1999", "P-10990"}, SortCase{"P-2", "P-10"},
                                           SortCase{"P-101A", "P-101B"}, SortCase{"P-101", "P-101A"},
                                           SortCase{"p-3", "P-4"}, SortCase{"FT-9", "FV-1"},
                                           SortCase{"10-P-2", "10-P-10"}, SortCase{"2-P-1004", "10-P-1001"},
                                           SortCase{"P-7", "P-07"}, SortCase{"", "A"},
                                           SortCase{"P-99999999999999999999", "P-100000000000000000000"}));

TEST(NaturalSortKeyEqual, IgnoresLetterCaseOnly)
{
    EXPECT_EQ(browser::naturalSortKey(QStringLiteral("p-101a")), browser::naturalSortKey(QStringLiteral("P-101A")));
    EXPECT_NE(browser::naturalSortKey(QStringLiteral("P-07")), browser::naturalSortKey(QStringLiteral("P-7")));
}

class BrowserGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        QString error;
        ASSERT_TRUE(testsupport::createSampleProject(home_.path(), &error)) << error.toStdString();
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home_.path()));
        answerer_ = std::make_shared<forms::ScriptedAnswerer>();
        forms::setAnswerer(answerer_);
        other_ = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(other_->Init(QStringLiteral("Sample"), 0));
    }

    void TearDown() override
    {
        window_.reset();
        other_.reset();
        ZodeUtil::resetState();
        qunsetenv("COMPONENTDIALOGS_HOME");
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
    }

    // The browser on the sample, its grid in front on the tag type.
    void openGrid(const QString &tagType)
    {
        window_ = std::make_unique<browser::BrowserWindow>();
        QString error;
        ASSERT_TRUE(window_->openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
        window_->show();
        window_->showGrid(true);
        ASSERT_TRUE(grid()->chooseTagType(tagType));
    }

    browser::ComponentGrid *grid() const { return window_->grid(); }
    QTableView *table() const { return grid()->table(); }
    int column(const QString &item) const
    {
        const int c = grid()->columnOf(item);
        EXPECT_GE(c, 0) << "no column " << item.toStdString();
        return c;
    }
    QString cell(int row, const QString &item) const
    {
        return grid()->filterModel()->index(row, column(item)).data().toString();
    }
    QModelIndex indexOf(int row, const QString &item) const { return grid()->filterModel()->index(row, column(item)); }
    // The shown row of a component by its tag number.
    int rowOfTag(const QString &tagNo) const
    {
        for (int r = 0; r < grid()->filterModel()->rowCount(); ++r)
            if (cell(r, QStringLiteral("TAG_NO")) == tagNo) return r;
        ADD_FAILURE() << "no row " << tagNo.toStdString();
        return -1;
    }
    // The tag numbers of the shown rows, top to bottom.
    QStringList shownTags() const
    {
        QStringList tags;
        for (int r = 0; r < grid()->filterModel()->rowCount(); ++r) tags << cell(r, QStringLiteral("TAG_NO"));
        return tags;
    }

    QString keytagOf(const QString &tagNo) const
    {
        QSqlQuery q(other_->connection());
        q.prepare(QStringLiteral("SELECT KEYTAG FROM tag_reg WHERE TAG_NO = ?"));
        q.addBindValue(tagNo);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    // A field as another program reads it from the project.
    QString storedField(const QString &tagNo, const QString &field) const
    {
        const host::VariablesPtr list = hostkit::buildDataList(*other_, keytagOf(tagNo));
        if (!list) return QStringLiteral("(no component)");
        for (const host::ItemPtr &item : list->items())
            if (item->name().compare(field, Qt::CaseInsensitive) == 0) return item->value().toTextOr();
        return QStringLiteral("(no field)");
    }

    // More pumps, each a copy of P-101A under its own number.
    void addPumps(const QStringList &tagNos)
    {
        const QString model = keytagOf(QStringLiteral("P-101A"));
        QSqlQuery seq(other_->connection());
        ASSERT_TRUE(seq.exec(QStringLiteral("SELECT MAX(SEQ) FROM component")) && seq.next());
        int next = seq.value(0).toInt() + 1;
        for (const QString &tagNo : tagNos) {
            const QString keytag = QStringLiteral("KG%1").arg(next, 6, 10, QLatin1Char('0'));
            for (const QString &sql :
                 {QStringLiteral("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES ('%1', '%2', "
                                 "'QM_EQPMP', '%2')"),
                  QStringLiteral("INSERT INTO component (KEYTAG, TAG_TYPE, SEQ, PROJ_STAT) VALUES ('%1', 'QM_EQPMP', "
                                 "%4, 'NEW')"),
                  QStringLiteral("INSERT INTO component_field (KEYTAG, SEQ, NAME, VALUE, READ_ONLY) SELECT '%1', SEQ, "
                                 "NAME, VALUE, READ_ONLY FROM component_field WHERE KEYTAG = '%3'")}) {
                QSqlQuery q(other_->connection());
                const QString statement = QString(sql)
                                              .replace(QStringLiteral("%1"), keytag)
                                              .replace(QStringLiteral("%2"), tagNo)
                                              .replace(QStringLiteral("%3"), model)
                                              .replace(QStringLiteral("%4"), QString::number(next));
                ASSERT_TRUE(q.exec(statement)) << statement.toStdString();
            }
            ++next;
        }
    }

    // Types into a cell through its editor, as a person does: F2, the text, Enter.
    void typeInto(const QModelIndex &index, const QString &text)
    {
        table()->setCurrentIndex(index);
        QTest::keyClick(table(), Qt::Key_F2);
        QWidget *editor = table()->indexWidget(index);
        ASSERT_NE(editor, nullptr) << "no editor opened";
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->selectAll();
            QTest::keyClicks(line, text);
            QTest::keyClick(line, Qt::Key_Return);
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            if (box->isEditable()) {
                box->lineEdit()->selectAll();
                QTest::keyClicks(box->lineEdit(), text);
            } else {
                box->setCurrentIndex(box->findText(text));
            }
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
    }

    QStringList messages() const
    {
        QStringList texts;
        for (const auto &call : answerer_->calls())
            if (call.what == QLatin1String("message")) texts << call.data.value(QStringLiteral("text")).toString();
        return texts;
    }

    // The command-line tool as the other program: get, then store the list with one field changed.
    void storeElsewhere(const QString &tagNo, const QString &field, const QString &value)
    {
        auto serve = [](const QJsonObject &request) {
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process.setProcessEnvironment(env);
            process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/component-dialogs"),
                          {QStringLiteral("serve")});
            process.write(R"({"request": "init", "project": "Sample"})"
                          "\n"
                          + QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
            process.closeWriteChannel();
            if (!process.waitForFinished(120000)) {
                process.kill();
                process.waitForFinished();
                ADD_FAILURE() << "serve did not finish";
                return QJsonObject();
            }
            const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
            return QJsonDocument::fromJson(lines.value(1)).object();
        };
        const QJsonObject got = serve({{"request", "get"}, {"tagNo", tagNo}});
        ASSERT_TRUE(got.value(QStringLiteral("ok")).toBool()) << QJsonDocument(got).toJson().toStdString();
        QJsonArray list = got.value(QStringLiteral("dataList")).toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list.at(i).toArray().at(0).toString() == field) list.replace(i, QJsonArray{field, value});
        const QJsonObject stored =
            serve({{"request", "store"}, {"dataList", list}, {"token", got.value(QStringLiteral("token"))}});
        ASSERT_TRUE(stored.value(QStringLiteral("ok")).toBool()) << QJsonDocument(stored).toJson().toStdString();
    }

    QTemporaryDir home_;
    std::shared_ptr<forms::ScriptedAnswerer> answerer_;
    hostkit::ProjectDatabasePtr other_; // another program on the same project
    std::unique_ptr<browser::BrowserWindow> window_;
};

// The columns are the pump dialog's fields under the captions it shows; every pump is a row.
TEST_F(BrowserGrid, ShowsTheDialogsFieldsAsColumnsAndTheComponentsAsRows)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    QStringList captions;
    for (int c = 0; c < 6; ++c) captions << grid()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions, (QStringList{"Tag Number", "Status", "Description", "Service", "Area", "Material"}));
    EXPECT_EQ(shownTags(), (QStringList{"P-101A", "P-101B"}));
    EXPECT_EQ(cell(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("Edesc")), storedField("P-101B", "Edesc"));
    EXPECT_EQ(grid()->statusText(), QStringLiteral("2 of 2 shown · no changes pending"));
    EXPECT_TRUE(grid()->statusLabel()->isVisible());
    EXPECT_EQ(grid()->statusLabel()->text(), grid()->statusText());
    // The nested lists (nozzles, documents) are no columns.
    EXPECT_EQ(grid()->columnOf(QStringLiteral("Noztag")), -1);
    EXPECT_EQ(grid()->columnOf(QStringLiteral("Doc_name")), -1);
}

// A click on the heading sorts the numbers inside tag numbers by value, a second click the other way.
TEST_F(BrowserGrid, SortsTagNumbersWithTheirNumbersByValue)
{
    addPumps({QStringLiteral("P-10990"), QStringLiteral("P-1999"), QStringLiteral("P-2")});
    openGrid(QStringLiteral("QM_EQPMP"));
    QHeaderView *header = table()->horizontalHeader();
    const int tagColumn = column(QStringLiteral("TAG_NO"));
    header->setSortIndicator(column(QStringLiteral("Edesc")), Qt::AscendingOrder);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(tagColumn) + 5, header->height() / 2));
    const QStringList ascending{"P-2", "P-101A", "P-101B", "P-1999", "P-10990"};
    EXPECT_EQ(shownTags(), ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(tagColumn) + 5, header->height() / 2));
    EXPECT_EQ(shownTags(), QStringList(ascending.rbegin(), ascending.rend()));
}

// Each column's filter box keeps the rows whose cell holds its text, regardless of case; filters add up.
TEST_F(BrowserGrid, FiltersPerColumnAndSaysHowManyAreShown)
{
    addPumps({QStringLiteral("P-201"), QStringLiteral("P-202")});
    openGrid(QStringLiteral("QM_EQPMP"));
    QLineEdit *tags = grid()->filterBox(column(QStringLiteral("TAG_NO")));
    QLineEdit *descriptions = grid()->filterBox(column(QStringLiteral("Edesc")));
    ASSERT_TRUE(tags && descriptions);
    QTest::keyClicks(descriptions, QStringLiteral("SPARE"));
    EXPECT_EQ(shownTags(), QStringList{"P-101B"});
    EXPECT_EQ(grid()->statusText(), QStringLiteral("1 of 4 shown · no changes pending"));
    descriptions->clear();
    QTest::keyClicks(tags, QStringLiteral("p-2"));
    EXPECT_EQ(shownTags(), (QStringList{"P-201", "P-202"}));
    QTest::keyClicks(descriptions, QStringLiteral("spare"));
    EXPECT_EQ(shownTags(), QStringList());
    EXPECT_EQ(grid()->statusText(), QStringLiteral("0 of 4 shown · no changes pending"));
}

// A typed value stays pending (marked, the old value on hover) and the project unchanged until Store.
TEST_F(BrowserGrid, TypedEditIsPendingUntilStored)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    const QString before = storedField("P-101A", "Edesc");
    const QModelIndex at = indexOf(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Edesc"));
    typeInto(at, QStringLiteral("Booster pump"));
    EXPECT_EQ(at.data().toString(), QStringLiteral("Booster pump"));
    EXPECT_TRUE(at.data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(at.data(Qt::ToolTipRole).toString().contains(before))
        << at.data(Qt::ToolTipRole).toString().toStdString();
    EXPECT_FALSE(
        indexOf(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("Edesc")).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(grid()->statusText(), QStringLiteral("2 of 2 shown · 1 change pending"));
    EXPECT_EQ(storedField("P-101A", "Edesc"), before);
    EXPECT_TRUE(grid()->storeButton()->isEnabled());

    QTest::mouseClick(grid()->storeButton(), Qt::LeftButton);
    EXPECT_EQ(storedField("P-101A", "Edesc"), QStringLiteral("Booster pump"));
    EXPECT_EQ(grid()->statusText(), QStringLiteral("2 of 2 shown · no changes pending"));
    EXPECT_FALSE(
        indexOf(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Edesc")).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // The listing shows the stored description too.
    EXPECT_TRUE(window_->listingText().contains(QStringLiteral("Booster pump")))
        << window_->listingText().toStdString();
    // The other fields of the pump are as they were.
    EXPECT_EQ(storedField("P-101A", "Eserv"), cell(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Eserv")));
}

// Revert drops every pending change; the project never saw them. Typing the old value back is no change.
TEST_F(BrowserGrid, RevertDropsThePendingChanges)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    const QString area = storedField("P-101B", "Earea");
    const QString before = storedField("P-101A", "Edesc");
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Edesc")), QStringLiteral("Changed"));
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("Earea")), QStringLiteral("300"));
    EXPECT_EQ(grid()->statusText(), QStringLiteral("2 of 2 shown · 2 changes pending"));
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("Earea")), area);
    EXPECT_EQ(grid()->statusText(), QStringLiteral("2 of 2 shown · 1 change pending"));

    QTest::mouseClick(grid()->revertButton(), Qt::LeftButton);
    EXPECT_EQ(cell(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Edesc")), before);
    EXPECT_EQ(grid()->statusText(), QStringLiteral("2 of 2 shown · no changes pending"));
    EXPECT_FALSE(grid()->storeButton()->isEnabled());
    EXPECT_EQ(storedField("P-101A", "Edesc"), before);
}

// A cell the dialog would not let the person set refuses the value with a message that names it, and
// keeps what it had.
struct RefusalCase {
    const char *label;
    const char *tagType;
    const char *tagNo; // "" for the first row
    const char *item;
    const char *text;
    const char *why;
    bool choiceOnlyLists = false; // the host setting that makes the pull-down lists choice-only
    const char *pasted = nullptr; // the clipboard's text for the value, when it is not the value itself
};

class BrowserGridRefusal : public BrowserGrid, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BrowserGridRefusal, RefusesTheValueAndKeepsTheCell)
{
    const RefusalCase &c = GetParam();
    if (c.choiceOnlyLists) {
        QFile ini(QDir(home_.path()).filePath(QStringLiteral("Sample/project.ini")));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray text = ini.readAll();
        ini.close();
        text.replace("NoEditOfZodePullDownList=0", "NoEditOfZodePullDownList=1");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
        ini.close();
    }
    openGrid(QString::fromUtf8(c.tagType));
    const int row = *c.tagNo ? rowOfTag(QString::fromUtf8(c.tagNo)) : 0;
    const QModelIndex at = indexOf(row, QString::fromUtf8(c.item));
    const QString before = at.data().toString();

    QString why;
    EXPECT_FALSE(grid()->editCell(row, at.column(), QString::fromUtf8(c.text), &why));
    EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
    // A paste of the value into the cell is refused alike, in a message.
    table()->setCurrentIndex(at);
    EXPECT_FALSE(grid()->paste(QString::fromUtf8(c.pasted ? c.pasted : c.text)));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QString::fromUtf8(c.why))) << messages().first().toStdString();
    EXPECT_EQ(at.data().toString(), before);
    EXPECT_EQ(grid()->model()->pendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BrowserGrid, BrowserGridRefusal,
    ::testing::Values(RefusalCase{"TooLong", "QM_EQPMP", "P-101A", "Edesc", "A description longer than thirty-five",
                                  "longer than the 35"},
                      RefusalCase{"LineBreak", "QM_EQPMP", "P-101A", "Eserv", "two\nlines", "one line", false,
                                  "\"two\nlines\""},
                      RefusalCase{"ReadOnlyField", "QM_PID_NOZZLE", "V-101-N1", "Edesc", "Mine", "read-only"},
                      RefusalCase{"ReadOnlyTagNumber", "QM_TIEIN", "TI-001", "TAG_NO", "TI-002", "read-only"},
                      RefusalCase{"ReadOnlyValue", "QM_PIPERUN", "", "Ltag", "Mine", "read-only"},
                      RefusalCase{"NotAChoice", "QM_PIPERUN", "", "Parea", "999", "not one of the choices", true}),
    [](const ::testing::TestParamInfo<RefusalCase> &c) { return std::string(c.param.label); });

// With the lists choice-only a cell takes a listed entry (and its own value), through a list to choose from.
TEST_F(BrowserGrid, ChoiceOnlyListOffersTheChoices)
{
    QFile ini(QDir(home_.path()).filePath(QStringLiteral("Sample/project.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray text = ini.readAll();
    ini.close();
    text.replace("NoEditOfZodePullDownList=0", "NoEditOfZodePullDownList=1");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(text);
    ini.close();
    openGrid(QStringLiteral("QM_PIPERUN"));
    const QModelIndex at = indexOf(0, QStringLiteral("Parea"));
    table()->setCurrentIndex(at);
    QTest::keyClick(table(), Qt::Key_F2);
    auto *box = qobject_cast<QComboBox *>(table()->indexWidget(at));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    EXPECT_EQ(entries.mid(0, 4), (QStringList{"100", "200", "300", "OSBL"})) << entries.join(',').toStdString();
    box->setCurrentIndex(box->findText(QStringLiteral("OSBL")));
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits the editor's choice on its next turn
    EXPECT_EQ(at.data().toString(), QStringLiteral("OSBL"));
    EXPECT_TRUE(messages().isEmpty());
}

// Ctrl+V pastes the clipboard's block from the current cell: the cells that pass the checks become
// pending, the refused ones keep their values and are listed in one message.
TEST_F(BrowserGrid, PastesABlockOfCellsAndRefusesTheCellsThatFailTheChecks)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    const int a = rowOfTag(QStringLiteral("P-101A")), b = rowOfTag(QStringLiteral("P-101B"));
    const QString serviceB = cell(b, QStringLiteral("Eserv"));
    const QString tooLong(40, QLatin1Char('x'));
    ASSERT_EQ(column(QStringLiteral("Eserv")), column(QStringLiteral("Edesc")) + 1);
    QApplication::clipboard()->setText(QStringLiteral("First pump\tCooling\r\nSecond pump\t") + tooLong
                                       + QStringLiteral("\r\n"));
    table()->setCurrentIndex(indexOf(a, QStringLiteral("Edesc")));
    QTest::keyClick(table(), Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(cell(a, QStringLiteral("Edesc")), QStringLiteral("First pump"));
    EXPECT_EQ(cell(a, QStringLiteral("Eserv")), QStringLiteral("Cooling"));
    EXPECT_EQ(cell(b, QStringLiteral("Edesc")), QStringLiteral("Second pump"));
    EXPECT_EQ(cell(b, QStringLiteral("Eserv")), serviceB);
    EXPECT_EQ(grid()->model()->pendingCount(), 3);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("P-101B, Service"))) << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("longer than the 20"))) << messages().first().toStdString();

    // A block past the last row is refused there and pasted where it fits.
    answerer_->clear();
    table()->setCurrentIndex(indexOf(b, QStringLiteral("Ematl")));
    EXPECT_FALSE(grid()->paste(QStringLiteral("SS316\nCS\n")));
    EXPECT_EQ(cell(b, QStringLiteral("Ematl")), QStringLiteral("SS316"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("beyond the last row"))) << messages().first().toStdString();

    QTest::mouseClick(grid()->storeButton(), Qt::LeftButton);
    EXPECT_EQ(storedField("P-101A", "Edesc"), QStringLiteral("First pump"));
    EXPECT_EQ(storedField("P-101A", "Eserv"), QStringLiteral("Cooling"));
    EXPECT_EQ(storedField("P-101B", "Edesc"), QStringLiteral("Second pump"));
    EXPECT_EQ(storedField("P-101B", "Eserv"), serviceB);
    EXPECT_EQ(storedField("P-101B", "Ematl"), QStringLiteral("SS316"));
}

// Another program (the command-line tool) changes a field the grid also changed: Store writes nothing at
// all, names the component and the field, and keeps the changes pending.
TEST_F(BrowserGrid, StoreIsRefusedWholeWhenAnotherProgramChangedAnItem)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    const QString serviceA = storedField("P-101A", "Eserv");
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Eserv")), QStringLiteral("Mine"));
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("Edesc")), QStringLiteral("Mine too"));
    storeElsewhere(QStringLiteral("P-101B"), QStringLiteral("Edesc"), QStringLiteral("Theirs"));

    EXPECT_FALSE(grid()->store());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("P-101B"))) << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral("[Edesc] now reads \"Theirs\"")))
        << messages().first().toStdString();
    EXPECT_EQ(storedField("P-101B", "Edesc"), QStringLiteral("Theirs"));
    EXPECT_EQ(storedField("P-101A", "Eserv"), serviceA);
    EXPECT_EQ(grid()->model()->pendingCount(), 2);

    // A change of a field the grid left alone is no conflict: once the clash is reverted, the rest stores.
    storeElsewhere(QStringLiteral("P-101A"), QStringLiteral("Edesc"), QStringLiteral("Also theirs"));
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("Edesc")),
             grid()->model()->pendingChanges().last().from);
    answerer_->clear();
    EXPECT_TRUE(grid()->store());
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    EXPECT_EQ(storedField("P-101A", "Eserv"), QStringLiteral("Mine"));
    EXPECT_EQ(storedField("P-101A", "Edesc"), QStringLiteral("Also theirs"));
    EXPECT_EQ(storedField("P-101B", "Edesc"), QStringLiteral("Theirs"));
}

// One refused component refuses the store of all: a tag number in use leaves the other pump's change unstored.
TEST_F(BrowserGrid, StoreIsOneTransaction)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    const QString before = storedField("P-101A", "Edesc");
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Edesc")), QStringLiteral("Stored with B"));
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("TAG_NO")), QStringLiteral("P-101A"));
    EXPECT_FALSE(grid()->store());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("already in use"))) << messages().first().toStdString();
    EXPECT_EQ(storedField("P-101A", "Edesc"), before);
    EXPECT_EQ(keytagOf(QStringLiteral("P-101B")).isEmpty(), false);
    EXPECT_EQ(grid()->model()->pendingCount(), 2);
}

// "Edit selected..." opens the dialog of the selected row, and the one dialog for several selected rows,
// which changes in each component only the field the person changed.
TEST_F(BrowserGrid, EditSelectedOpensTheDialogOfTheSelectedRows)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    const QString descA = storedField("P-101A", "Edesc"), descB = storedField("P-101B", "Edesc");
    ASSERT_NE(descA, descB);
    table()->selectionModel()->select(indexOf(0, QStringLiteral("Edesc")), QItemSelectionModel::ClearAndSelect);
    table()->selectionModel()->select(indexOf(1, QStringLiteral("Edesc")), QItemSelectionModel::Select);
    ASSERT_TRUE(grid()->editButton()->isEnabled()) << grid()->editButton()->toolTip().toStdString();
    EXPECT_TRUE(grid()->editButton()->toolTip().contains(QStringLiteral("2 selected components")))
        << grid()->editButton()->toolTip().toStdString();
    {
        driver::Session session;
        ASSERT_TRUE(session.start(QByteArray(R"([{"type": "Eserv", "text": "Both in one"}, {"click": "btnOk"}])")));
        QTest::mouseClick(grid()->editButton(), Qt::LeftButton);
        session.stop();
        EXPECT_TRUE(session.succeeded());
    }
    EXPECT_EQ(storedField("P-101A", "Eserv"), QStringLiteral("Both in one"));
    EXPECT_EQ(storedField("P-101B", "Eserv"), QStringLiteral("Both in one"));
    // The descriptions differed: each keeps its own.
    EXPECT_EQ(storedField("P-101A", "Edesc"), descA);
    EXPECT_EQ(storedField("P-101B", "Edesc"), descB);

    const int row = rowOfTag(QStringLiteral("P-101B"));
    table()->setCurrentIndex(indexOf(row, QStringLiteral("Edesc")));
    ASSERT_TRUE(grid()->editButton()->isEnabled()) << grid()->editButton()->toolTip().toStdString();
    driver::Session session;
    ASSERT_TRUE(
        session.start(QByteArray(R"([{"type": "Edesc", "text": "Edited in its dialog"}, {"click": "btnOk"}])")));
    QTest::mouseClick(grid()->editButton(), Qt::LeftButton);
    session.stop();
    EXPECT_TRUE(session.succeeded());
    EXPECT_EQ(storedField("P-101B", "Edesc"), QStringLiteral("Edited in its dialog"));
    EXPECT_EQ(cell(rowOfTag(QStringLiteral("P-101B")), QStringLiteral("Edesc")),
              QStringLiteral("Edited in its dialog"));

    // With changes pending the dialog waits for them to be stored or reverted.
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Eserv")), QStringLiteral("Pending"));
    EXPECT_FALSE(grid()->editButton()->isEnabled());
}

} // namespace

namespace {

// Pending changes are never dropped unasked: showing another tag type or closing the window asks, and
// No keeps the grid as it was.
TEST_F(BrowserGrid, AsksBeforeDroppingPendingChanges)
{
    openGrid(QStringLiteral("QM_EQPMP"));
    typeInto(indexOf(rowOfTag(QStringLiteral("P-101A")), QStringLiteral("Edesc")), QStringLiteral("Unstored"));

    EXPECT_FALSE(grid()->chooseTagType(QStringLiteral("QM_MOTOR")));
    EXPECT_EQ(grid()->tagType(), QStringLiteral("QM_EQPMP"));
    EXPECT_EQ(grid()->tagTypeBox()->currentData().toString(), QStringLiteral("QM_EQPMP"));
    EXPECT_FALSE(window_->close());
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(grid()->model()->pendingCount(), 1);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("show another tag type"))) << messages().at(0).toStdString();
    EXPECT_TRUE(messages().at(1).contains(QStringLiteral("quit"))) << messages().at(1).toStdString();

    answerer_->queueMessageAnswer(QStringLiteral("Yes"));
    EXPECT_TRUE(grid()->chooseTagType(QStringLiteral("QM_MOTOR")));
    EXPECT_EQ(grid()->model()->pendingCount(), 0);
    EXPECT_EQ(storedField("P-101A", "Edesc"), QStringLiteral("Feed Pump"));
}

} // namespace
