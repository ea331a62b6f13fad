// What a form knows beyond its controls' values: which of its controls has the focus, settings kept
// over reloads, a grid without columns, and a record grid's refused write.
#include "testform.h"

#include "automation/error.h"
#include "data/recordset.h"
#include "data/recordsetmodel.h"
#include "forms/widgets.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace formstest;

namespace {

TEST(FormsState, TheFocusedControlIsTheFormsOwnNotTheApplications)
{
    // The edit starts from another window that has the focus.
    QWidget host;
    auto *hostField = new QLineEdit(&host);
    host.show();
    ASSERT_TRUE(activate(&host));
    hostField->setFocus();

    TestForm form;
    QList<Control *> seen;
    // Each Click stores what activeControl() answers at that moment, so the order of entries in
    // the list is the order of the clicks: first the one raised by code, then the one from the
    // mouse.
    form.on("lbItems", Event::Click, [&] { seen << form.activeControl(); });
    form.load();
    for (const char *item : {"alpha", "beta"}) form.at("lbItems").addItem(item);
    // Setting the index by code raises Click as well. The form has no window on screen yet, so the
    // handler must get a null pointer and not the line edit of the host window, which still has
    // the application's focus.
    form.at("lbItems").setListIndex(0); // chosen while the dialog is prepared
    EXPECT_EQ(QApplication::focusWidget(), hostField);
    EXPECT_EQ(seen, QList<Control *>({nullptr}));

    form.show();
    ASSERT_TRUE(activate(form.window()));
    form.at("MainTab").setTab(1);
    auto *list = static_cast<QListWidget *>(form.at("lbItems").widget());
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the list widget itself. The list's tab page has to be in front before this.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(seen, QList<Control *>({nullptr, &form.at("lbItems")}));

    // The cases run in order on the one form and build on each other: Tab starts from Tag_no,
    // where the first case left the focus, and the last case leaves it in cmbKind for the check
    // after the loop.
    struct Case {
        const char *name;
        std::function<void()> focus;
        const char *expected;
    } cases[] = {
        {"SetFocus on a text box", [&] { form.at("Tag_no").setFocus(); }, "Tag_no"},
        {"Tab to the next", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, "Proj_stat"},
        {"the edit field inside a combo box",
         [&] {
             form.at("MainTab").setTab(0);
             form.at("cmbKind").setFocus();
         },
         "cmbKind"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        test.focus();
        // In the combo box case the widget with the focus may be the inner edit field; the answer
        // must still be the control that contains it.
        EXPECT_EQ(form.activeControl(), &form.at(test.expected));
    }
    // Another window active: the form still knows which of its controls will have the focus.
    host.activateWindow();
    ASSERT_TRUE(activate(&host));
    EXPECT_EQ(form.activeControl(), &form.at("cmbKind"));
    form.hide();
    form.unload();
    EXPECT_EQ(form.activeControl(), nullptr);
}

TEST(FormsState, SettingsKeptByTheFormApplyAtEveryLoad)
{
    TestForm form;
    // The widget is looked up at every call because an unload destroys the controls; a pointer
    // kept from the first load would dangle in the second.
    auto tabStop = [&form] { return static_cast<ListBoxWidget *>(form.at("lbItems").widget())->tabStops()->tabStop(); };
    // Set in the creation step, before the window exists.
    form.keepSetting("lbItems", "tab stop", [](Control &c) { c.setTabStop(24); });
    form.keepSetting("Doc_name", "tab stop", [](Control &c) { c.setTabStop(12); });
    // The first pass shows that a setting made before any load is applied, the second that it
    // survives an unload.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        form.load();
        EXPECT_EQ(tabStop(), 24);
        EXPECT_EQ(static_cast<ListBoxWidget *>(form.at("Doc_name").widget())->tabStops()->tabStop(), 12);
        form.unload();
    }
    // The same key replaces the setting, at once when the form is loaded.
    form.load();
    // The control's name is given in other letter case on purpose: it must still meet the setting
    // kept as "lbItems". The reload below would bring back 24 if the old setting were still
    // applied last.
    form.keepSetting("LBITEMS", "tab stop", [](Control &c) { c.setTabStop(40); });
    EXPECT_EQ(tabStop(), 40);
    form.unload();
    form.load();
    EXPECT_EQ(tabStop(), 40);
    // A name the form does not have is a clear error, not a setting lost without a word.
    EXPECT_EQ(errorOf([&] { form.keepSetting("lbNowhere", "tab stop", [](Control &) {}); }), 730);
}

TEST(FormsState, AGridWithoutColumnsReadsEveryCellAsEmpty)
{
    ControlDef def = controlRow(Kind::DocGrid, "grdDocuments", "", -1, 120, 120, 5892, 2172);
    Form form("GridForm", FormDef{"Grid", 6300, 2600}, {def});
    form.load();
    Control &grid = form.at("grdDocuments");
    // An error of 0 means the read must succeed. Without columns even cell 7, 3 reads as empty,
    // and only a negative row is refused; with columns the same call checks its bounds.
    struct Case {
        const char *name;
        int row, col;
        int error;
    } withoutColumns[] = {{"heading row", 0, 0, 0},
                          {"current row", 1, 0, 0},
                          {"far cell", 7, 3, 0},
                          {"negative row", -1, 0, 5}},
      withColumns[] = {{"heading", 0, 1, 0}, {"past the last column", 0, 3, 5}, {"past the last row", 2, 0, 5}};
    EXPECT_EQ(grid.row(), 0);
    for (const Case &test : withoutColumns) {
        SCOPED_TRACE(test.name);
        // A start value other than empty shows that textMatrix() really returned an empty text and
        // that the variable was not just left alone.
        QString text = "unset";
        EXPECT_EQ(errorOf([&] { text = grid.textMatrix(test.row, test.col); }), test.error);
        if (!test.error) {
            EXPECT_EQ(text, "");
        }
    }
    // The three parts between the bars make columns 0 to 2, so column 3 is the first one refused.
    // The added item becomes row 1 below the heading, its tab splitting it into "D-1" in column 0
    // and "First" in column 1, and row 2 is past the end.
    grid.setFormatString("|<Document|<Title");
    grid.addItem("D-1\tFirst");
    for (const Case &test : withColumns) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(errorOf([&] { grid.textMatrix(test.row, test.col); }), test.error);
    }
    EXPECT_EQ(grid.textMatrix(1, 1), "First");
}

// The record grid over an updatable recordset on a SQLite file, with a second connection as another
// program working on the same project.
class FormsGridWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mine = open("mine");
        theirs = open("theirs");
        exec(mine, "CREATE TABLE stream (KEYTAG TEXT PRIMARY KEY, STREAM_ID TEXT, OPER_MODE TEXT)");
        exec(mine, "INSERT INTO stream VALUES ('K1', 'S1', 'Normal')");
        exec(mine, "INSERT INTO stream VALUES ('K2', 'S1', 'Max')");
        recordset = std::make_shared<data::Recordset>();
        // The order by keytag fixes which record a grid row shows: row 1 is K1 and row 2 is K2.
        // oper_mode is selected first and so stands in grid column 1, the one the tests type into.
        recordset->open("select oper_mode, keytag from stream where stream_id = 'S1' order by keytag", mine);
        model = std::make_unique<data::RecordsetModel>(recordset);

        ControlDef def = controlRow(Kind::DataGrid, "vsFlexGrid1", "", -1, 120, 120, 6495, 1815);
        form = std::make_unique<Form>("GridForm", FormDef{"Records", 6780, 2400}, ControlTable{def});
        form->on("vsFlexGrid1", Event::Error, [this](Control &grid) { errors << grid.errorText(); });
        form->load();
        // The grid gets a bare pointer while the fixture keeps the ownership, so the model has to
        // outlive the form.
        form->at("vsFlexGrid1").setDataSource(model.get());
        form->show();
        // Typing goes through the application's focus widget, which needs an active window.
        ASSERT_TRUE(activate(form->window()));
    }
    void TearDown() override
    {
        // Taken down from the user to the used: the form before the model it shows, the model
        // before the recordset it shares, and the connections last.
        form.reset();
        model.reset();
        recordset.reset();
        for (const char *name : {"mine", "theirs"}) {
            // The false keeps database() from opening a closed connection merely to close it
            // again.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    QSqlDatabase open(const char *name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(dir.filePath("project.db"));
        // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
        // value.
        EXPECT_TRUE(db.open());
        return db;
    }
    static void exec(const QSqlDatabase &db, const QString &sql)
    {
        // A failed ASSERT leaves only this helper; the caller goes on, with the failing statement
        // in the message.
        ASSERT_TRUE(QSqlQuery(db).exec(sql)) << sql.toStdString();
    }
    QString stored(const char *keytag)
    {
        // Reads through the second connection, so the answer is what reached the file and not what
        // the grid or its recordset holds. A deleted row gives "<no row>", which cannot be
        // mistaken for an empty value.
        QSqlQuery q(theirs);
        q.exec(QString("SELECT OPER_MODE FROM stream WHERE KEYTAG = '%1'").arg(keytag));
        return q.next() ? q.value(0).toString() : "<no row>";
    }
    // Types into the cell of the record's row and commits it with Enter, as a person does.
    void typeInto(int row, const QString &text)
    {
        Control &grid = form->at("vsFlexGrid1");
        grid.setRow(row);
        grid.setCol(1);
        grid.editCurrentCell();
        QWidget *editor = QApplication::focusWidget();
        // Guards the cast below: if no editor opened, the focus is on some other widget.
        ASSERT_TRUE(qobject_cast<QLineEdit *>(editor));
        // With the old text selected the typing replaces it; otherwise "Design" could end up
        // joined to "Normal".
        static_cast<QLineEdit *>(editor)->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        flushEvents();
    }
    // Declared before the connections and so destroyed after them, which keeps the directory in
    // place while they exist.
    QTemporaryDir dir;
    QSqlDatabase mine, theirs;
    std::shared_ptr<data::Recordset> recordset;
    std::unique_ptr<data::RecordsetModel> model;
    std::unique_ptr<Form> form;
    QStringList errors;
};

TEST_F(FormsGridWrites, ARefusedWriteIsTheGridsErrorAndTheCellShowsTheStoredValue)
{
    // The cases share one grid and one file, so their order matters. K2 is read as "Max" and
    // changed to "Theirs" elsewhere, so "Mine" is refused and the cell takes "Theirs"; the same
    // typing then succeeds because the row now matches. K1 holds "Design" from the first case,
    // which the cell shows again after the row is deleted.
    struct Case {
        const char *name;
        const char *theirChange; // made by the other program before the person types
        int row;
        const char *typed;
        const char *shown;  // the cell afterwards: what the project holds, or the row as read
        const char *stored; // the project afterwards
        bool error;
    } cases[] = {
        {"a write that goes through", nullptr, 1, "Design", "Design", "Design", false},
        {"a row another program changed", "UPDATE stream SET OPER_MODE = 'Theirs' WHERE KEYTAG = 'K2'", 2, "Mine",
         "Theirs", "Theirs", true},
        {"typed again over the value now shown", nullptr, 2, "Mine", "Mine", "Mine", false},
        {"a row another program removed", "DELETE FROM stream WHERE KEYTAG = 'K1'", 1, "Gone", "Design", "<no row>",
         true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        errors.clear();
        if (test.theirChange) exec(theirs, test.theirChange);
        typeInto(test.row, test.typed);
        // Where an error is expected this waits for the Error event, which need not have come when
        // typeInto() returns. Otherwise the condition holds at once.
        ASSERT_TRUE(processUntil([&] { return !test.error || !errors.isEmpty(); }));
        EXPECT_EQ(form->at("vsFlexGrid1").textMatrix(test.row, 1), test.shown);
        EXPECT_EQ(stored(test.row == 1 ? "K1" : "K2"), test.stored);
        if (test.error) {
            // Must be fatal, as first() below may not be called on an empty list.
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().startsWith("OPER_MODE: ")) << errors.first().toStdString();
            EXPECT_TRUE(errors.first().contains("changed or deleted by another user")) << errors.first().toStdString();
        } else {
            EXPECT_EQ(errors, QStringList());
        }
    }
}

} // namespace
