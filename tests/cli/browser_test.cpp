// The component browser's window, offscreen, on a real sample project; its dialogs are driven by a
// scripted session as a person would drive them.
#include "browser_fixture.h"

#include "browserwindow.h"
#include "core/state.h"
#include "driver/datalistjson.h"
#include "driver/session.h"
#include "forms/answerer.h"
#include "forms/readable.h"
#include "hostkit/application.h"
#include "hostkit/palettes.h"
#include <ComponentDialogs/forms/units.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

class ComponentBrowser : public clitest::BrowserOnSample {
protected:
    void SetUp() override
    {
        BrowserOnSample::SetUp();
        if (HasFatalFailure()) return;
        pump_ = project_.first(QStringLiteral("QM_EQPMP"));
        ASSERT_TRUE(window_->selectComponent(pump_.keytag));
    }

    // Edits the selected component with a script; the dialog must have run it through.
    bool editWith(const QByteArray &script)
    {
        const Edit edit = editSelectedWith(script);
        EXPECT_TRUE(edit.succeeded) << QJsonDocument(edit.transcript).toJson().toStdString();
        transcript_ = edit.transcript;
        sessionMessages_ = transcript_.value(QStringLiteral("messages")).toArray();
        return edit.stored;
    }

    // Every message box shown, whether the session or the test's own answerer answered it.
    QStringList messagesShown() const
    {
        QStringList texts;
        for (const QJsonValue &m : sessionMessages_) texts << m.toObject().value(QStringLiteral("text")).toString();
        for (const auto &call : answerer_->calls()) texts << call.data.value(QStringLiteral("text")).toString();
        return texts;
    }

    QString projectJson(const QString &keytag) const
    {
        return QString::fromUtf8(driver::dataListToJsonText(*hostkit::buildDataList(*project_.open(), keytag)));
    }

    // Keeps the project's database locked for writing, as another program in the middle of a change would.
    struct WriteLock {
        explicit WriteLock(const QString &file) : name(QStringLiteral("browser-test-lock"))
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            locked = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
        }
        ~WriteLock()
        {
            {
                auto db = QSqlDatabase::database(name);
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        QString name;
        bool locked = false;
    };

    hostkit::ComponentRow pump_;
    QJsonArray sessionMessages_;
    QJsonObject transcript_; // of the last editWith
};

TEST_F(ComponentBrowser, OkStoresTheEditedDescriptionInTheProject)
{
    ASSERT_TRUE(editWith(R"([{"type": "Edesc", "text": "Spare feed pump"}, {"click": "btnOk"}])"));
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("Edesc")), QStringLiteral("Spare feed pump"));

    // The window shows what is stored now, and the pump stays selected.
    EXPECT_EQ(window_->selectedKeytag(), pump_.keytag);
    const auto found =
        window_->dataListTree()->findItems(QStringLiteral("Edesc"), Qt::MatchFixedString | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.first()->text(1), QStringLiteral("Spare feed pump"));

    // The listing shows the description the dialog edited: in the window, and from both programs' --list.
    auto pumpLine = [&](const QString &listing) {
        for (const QString &line : listing.split(QLatin1Char('\n')))
            if (line.section(QLatin1Char(' '), 1).trimmed().startsWith(pump_.tagNo + QLatin1Char(' '))) return line;
        return QString();
    };
    EXPECT_TRUE(pumpLine(window_->listingText()).endsWith(QStringLiteral("Spare feed pump")))
        << window_->listingText().toStdString();
    const QList<QStringList> commands = {{QStringLiteral("component-dialogs"), QStringLiteral("list"),
                                          QStringLiteral("--project"), QStringLiteral("Sample")},
                                         {QStringLiteral("component-browser"), QStringLiteral("--list")}};
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        program.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + command.first(), command.mid(1));
        ASSERT_TRUE(program.waitForFinished(180000));
        const QString listing = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(pumpLine(listing).endsWith(QStringLiteral("Spare feed pump"))) << listing.toStdString();
    }
}

TEST_F(ComponentBrowser, CancelAndTheCloseBoxStoreNothing)
{
    for (const QByteArray &leave :
         {QByteArray(R"({"click": "btnCancel"})"), QByteArray(R"({"close": true})"), QByteArray(R"({"key": "Esc"})")}) {
        SCOPED_TRACE(leave.toStdString());
        const QString before = projectJson(pump_.keytag);
        EXPECT_FALSE(editWith(R"([{"type": "Edesc", "text": "Never stored"}, )" + leave + "]"));
        EXPECT_EQ(projectJson(pump_.keytag), before);
    }
}

TEST_F(ComponentBrowser, AStoreThatFailsSaysSoAndLeavesTheProjectAsItWas)
{
    const QString before = projectJson(pump_.keytag);
    {
        WriteLock lock(project_.databaseFile());
        ASSERT_TRUE(lock.locked);
        // Asked whether to return to the dialog, the person says No.
        EXPECT_FALSE(
            editWith(R"([{"type": "Edesc", "text": "Blocked change"}, {"answer": "No"}, {"click": "btnOk"}])"));
    }
    // The dialog writes no tag code of its own (the list's is the register's), so the store meets the lock:
    // the browser says the changes could not be stored.
    const QStringList shown = messagesShown();
    ASSERT_FALSE(shown.isEmpty()) << "the failure is reported to the user";
    EXPECT_TRUE(shown.last().contains(QStringLiteral("could not be stored"))) << shown.last().toStdString();
    EXPECT_TRUE(shown.last().contains(QStringLiteral("locked"))) << shown.last().toStdString();
    EXPECT_EQ(projectJson(pump_.keytag), before);
}

// From the keyboard: Tab leaves the listing for the next part of the window instead of walking its cells,
// and the menu bar, the buttons and the captions each have their own access key.
TEST_F(ComponentBrowser, TabLeavesTheListingAndAccessKeysAreUnique)
{
    QTableView *table = window_->componentTable();
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    table->setFocus();
    const QModelIndex before = table->currentIndex();
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentIndex(), before);

    QHash<QChar, QString> keys;
    const auto note = [&](const QString &text) {
        const QChar key =
            QKeySequence::mnemonic(text).isEmpty() ? QChar() : text.at(text.indexOf(QLatin1Char('&')) + 1).toUpper();
        EXPECT_FALSE(key.isNull()) << text.toStdString() << " has no key";
        if (key.isNull()) return;
        EXPECT_FALSE(keys.contains(key)) << text.toStdString() << " and " << keys.value(key).toStdString();
        keys.insert(key, text);
    };
    for (QAction *menu : window_->menuBar()->actions()) note(menu->text());
    // What the person sees at once: the page shown of the window's tabs, with the tabs themselves.
    for (QTabWidget *tabs : window_->findChildren<QTabWidget *>())
        if (tabs->isVisible())
            for (int i = 0; i < tabs->count(); ++i) note(tabs->tabText(i));
    for (QAbstractButton *button : window_->findChildren<QAbstractButton *>())
        if (button->isVisible() && !button->text().isEmpty()) note(button->text());
    for (QLabel *label : window_->findChildren<QLabel *>())
        if (label->isVisible() && label->buddy()) note(label->text());
    EXPECT_GE(keys.size(), 7);
}

TEST_F(ComponentBrowser, EnterAndDoubleClickOpenTheSelectedComponent)
{
    QTableView *table = window_->componentTable();
    const QModelIndex current = table->currentIndex();
    ASSERT_TRUE(current.isValid());
    const std::pair<const char *, std::function<void()>> opens[] = {
        {"Enter", [&] { QTest::keyClick(table, Qt::Key_Return); }},
        {"double-click",
         [&] {
             const QRect cell = table->visualRect(table->currentIndex());
             // As the window system delivers one: a click, then the second press as a double-click.
             QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
             QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
         }},
    };
    window_->show();
    // The row must be on screen to be double-clicked.
    table->scrollTo(current);
    QCoreApplication::processEvents();
    for (const auto &[how, open] : opens) {
        SCOPED_TRACE(how);
        driver::Session session;
        ASSERT_TRUE(session.start(QByteArray(R"([{"snapshot": "opened"}, {"click": "btnCancel"}])")));
        open();
        session.stop();
        const QJsonObject opened = session.transcript()
                                       .value(QStringLiteral("snapshots"))
                                       .toObject()
                                       .value(QStringLiteral("opened"))
                                       .toObject();
        EXPECT_EQ(opened.value(QStringLiteral("form")).toString(), QStringLiteral("Qm_EqPmp"));
        EXPECT_TRUE(session.succeeded()) << QJsonDocument(session.transcript()).toJson().toStdString();
    }
}

TEST_F(ComponentBrowser, FilterNarrowsTheListingAndTheTreeShowsTheDataList)
{
    window_->setFilterText(QStringLiteral("qm_eqpmp"));
    const auto shown = window_->shownComponents();
    ASSERT_FALSE(shown.isEmpty());
    for (const auto &row : shown) EXPECT_EQ(row.tagType, QStringLiteral("QM_EQPMP"));
    EXPECT_TRUE(window_->listingText().contains(pump_.tagNo));
    EXPECT_FALSE(window_->listingText().contains(QStringLiteral("QM_MOTOR")));

    ASSERT_TRUE(window_->selectComponent(pump_.keytag));
    const auto keytag = window_->dataListTree()->findItems(QStringLiteral("KEYTAG"), Qt::MatchFixedString);
    ASSERT_EQ(keytag.size(), 1);
    EXPECT_EQ(keytag.first()->text(1), pump_.keytag);
    // Nozzles are nested lists: expandable rows with the nozzle's fields beneath.
    bool nested = false;
    for (int i = 0; i < window_->dataListTree()->topLevelItemCount(); ++i)
        nested = nested || window_->dataListTree()->topLevelItem(i)->childCount() > 0;
    EXPECT_TRUE(nested);

    window_->setFilterText(QString());
    EXPECT_GT(window_->shownComponents().size(), shown.size());
}

TEST_F(ComponentBrowser, AMissingProjectIsReportedAndTheOpenOneStays)
{
    QString error;
    EXPECT_FALSE(window_->openProject(QStringLiteral("NoSuchPlant"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("NoSuchPlant"))) << error.toStdString();
    EXPECT_EQ(window_->projectName(), QStringLiteral("Sample"));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Component Browser — Sample"));
    EXPECT_TRUE(window_->selectComponent(pump_.keytag));
}

} // namespace

namespace {

// Another program changes the pump's description and service once the dialog is up.
void changeWhileTheDialogIsOpen(const clitest::SampleProject &project, const QString &keytag)
{
    QTimer::singleShot(0, [&project, keytag] {
        const auto other = project.open();
        QSqlQuery q(other->connection());
        q.exec("UPDATE component_field SET VALUE = 'Theirs' WHERE NAME = 'Edesc' AND KEYTAG = '" + keytag + "'");
        q.exec("UPDATE component_field SET VALUE = 'Their service' WHERE NAME = 'Eserv' AND KEYTAG = '" + keytag + "'");
    });
}

TEST_F(ComponentBrowser, AnEditThatCrossedAnotherProgramsIsReloadedOrDiscardedAsTheUserChooses)
{
    struct Case {
        const char *answer;
        bool stored;
        const char *description; // in the project afterwards
    };
    const Case cases[] = {{"Yes", true, "Mine"}, {"No", false, "Theirs"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        changeWhileTheDialogIsOpen(project_, pump_.keytag);
        // OK meets the other program's change; the answer decides; after a reload the dialog opens again
        // on the merged data list and is confirmed with OK.
        const QByteArray script = QByteArray(R"([{"type": "Edesc", "text": "Mine"}, {"answer": ")") + c.answer
                                  + R"("}, {"click": "btnOk"})" + (c.stored ? R"(, {"click": "btnOk"}])" : "]");
        EXPECT_EQ(editWith(script), c.stored);
        const QStringList shown = messagesShown();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.first().contains(QStringLiteral("Edesc: now \"Theirs\", yours \"Mine\"")))
            << shown.first().toStdString();
        EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("Edesc")), QString::fromLatin1(c.description));
        // The field only the other program changed keeps its value either way.
        EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("Eserv")), QStringLiteral("Their service"));
        const auto other = project_.open();
        QSqlQuery(other->connection())
            .exec("UPDATE component_field SET VALUE = 'Feed Pump' WHERE NAME = 'Edesc' AND KEYTAG = '" + pump_.keytag
                  + "'");
    }
}

} // namespace

namespace {

TEST_F(ComponentBrowser, ARenumberingThroughTheTagNumberButtonIsStored)
{
    ASSERT_TRUE(editWith(R"([{"prompt": {"tagno": "P-105B"}}, {"click": "ctrlbtn"}, {"click": "btnOk"}])"))
        << messagesShown().join('\n').toStdString();
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("TAG_NO")), QStringLiteral("P-105B"));
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("TAG_CODE")), QStringLiteral("QM_EQPMP|P|105|B"));
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("Proj_stat")), QStringLiteral("REN"));
}

} // namespace

// The P&ID items of the sample plant are edited and stored like any component; the reducer only says
// that it has nothing to edit and stores nothing.
TEST(ComponentBrowserPidItems, EachItemIsEditedAndStored)
{
    const struct {
        const char *tagType, *field, *typed;
    } cases[] = {
        {"QM_PID_NOZZLE", "Ndesc", "Inlet from battery limit"},
        {"QM_PID_RUNTERM", "Pdirect", "FROM"},
        {"QM_PID_TOFROM", "Note", "From feed section"},
        {"QM_SPEC_ITEM", "Model_no", "YS-4-300"},
        {"QM_TIEIN", "Location", "Pipe rack 2"},
        {"QM_DWG_NAME", "Doc_desc", "P&ID Feed, Pumping and Preheat"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tagType);
        clitest::SampleProject project;
        ASSERT_TRUE(project.created()) << project.error().toStdString();
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(project.home()));
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
        {
            browser::BrowserWindow window;
            QString error;
            ASSERT_TRUE(window.openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
            const hostkit::ComponentRow row = project.first(QString::fromLatin1(c.tagType));
            ASSERT_TRUE(window.selectComponent(row.keytag));
            driver::Session session;
            ASSERT_TRUE(session.start(QStringLiteral(R"([{"type": "%1", "text": "%2"}, {"click": "btnOk"}])")
                                          .arg(QString::fromLatin1(c.field), QString::fromLatin1(c.typed))
                                          .toUtf8()));
            EXPECT_TRUE(window.editSelected());
            session.stop();
            EXPECT_TRUE(session.succeeded()) << QJsonDocument(session.transcript()).toJson().toStdString();
            EXPECT_EQ(project.field(row.keytag, QString::fromLatin1(c.field)), QString::fromLatin1(c.typed));
        }
        ZodeUtil::resetState();
    }

    clitest::SampleProject project;
    ASSERT_TRUE(project.created()) << project.error().toStdString();
    qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(project.home()));
    auto answerer = std::make_shared<forms::ScriptedAnswerer>();
    forms::setAnswerer(answerer);
    {
        browser::BrowserWindow window;
        QString error;
        ASSERT_TRUE(window.openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
        const hostkit::ComponentRow reducer = project.first(QStringLiteral("QM_PID_REDUCER"));
        ASSERT_TRUE(window.selectComponent(reducer.keytag));
        const QString before =
            QString::fromUtf8(driver::dataListToJsonText(*hostkit::buildDataList(*project.open(), reducer.keytag)));
        EXPECT_FALSE(window.editSelected());
        ASSERT_EQ(answerer->calls().size(), 1);
        EXPECT_EQ(answerer->calls().first().data.value(QStringLiteral("text")).toString(),
                  QStringLiteral("This datatype does not include any editable data."));
        EXPECT_EQ(
            QString::fromUtf8(driver::dataListToJsonText(*hostkit::buildDataList(*project.open(), reducer.keytag))),
            before);
    }
    ZodeUtil::resetState();
    qunsetenv("COMPONENTDIALOGS_HOME");
    forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
}

namespace {

TEST_F(ComponentBrowser, AStoreTheProjectRefusesReturnsToTheDialogWithTheEdit)
{
    {
        const auto db = project_.open();
        ASSERT_TRUE(QSqlQuery(db->connection())
                        .exec("CREATE TRIGGER no_blocked BEFORE UPDATE ON component_field WHEN NEW.VALUE = 'Blocked' "
                              "BEGIN SELECT RAISE(ABORT, 'this value is refused'); END"));
    }
    // The first OK is refused; the dialog comes back with "Blocked" in it, and the corrected text is stored.
    ASSERT_TRUE(editWith(R"([{"type": "Edesc", "text": "Blocked"}, {"answer": "Yes"}, {"click": "btnOk"},
                             {"snapshot": "back"}, {"type": "Edesc", "text": "Allowed"}, {"click": "btnOk"}])"));
    const QStringList shown = messagesShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("this value is refused")) << shown[0].toStdString();
    QString shownAgain;
    for (const QJsonValue &c :
         transcript_.value("snapshots").toObject().value("back").toObject().value("controls").toArray())
        if (c.toObject().value("name").toString() == QLatin1String("Edesc"))
            shownAgain = c.toObject().value("text").toString();
    EXPECT_EQ(shownAgain, QStringLiteral("Blocked"));
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("Edesc")), QStringLiteral("Allowed"));

    // Answered No, the edit is discarded and the project keeps what it had.
    EXPECT_FALSE(editWith(R"([{"type": "Edesc", "text": "Blocked"}, {"answer": "No"}, {"click": "btnOk"}])"));
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("Edesc")), QStringLiteral("Allowed"));
}

} // namespace

namespace {

// Every sample pipe run opens in its dialog; a spec typed into the first one reaches the project with
// the nominal spec kept in step (the sample keeps them in step and allows typing), and a service chosen
// from the list with it. The other runs come back as they went in.
TEST_F(ComponentBrowser, EveryPipeRunOpensAndATypedSpecIsStoredWithItsNominalSpec)
{
    QList<hostkit::ComponentRow> runs;
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*project_.open()))
        if (row.tagType == QLatin1String("QM_PIPERUN")) runs << row;
    ASSERT_GE(runs.size(), 2);
    for (const hostkit::ComponentRow &run : runs) {
        SCOPED_TRACE(run.tagNo.toStdString());
        ASSERT_TRUE(window_->selectComponent(run.keytag));
        const bool first = run.keytag == runs.first().keytag;
        const QString before = projectJson(run.keytag);
        if (first) {
            EXPECT_TRUE(editWith(R"([{"snapshot": "opened"}, {"type": "cmbSpecs", "index": 0, "text": "CS9"},
                                     {"tab": "Process Data"}, {"choose": "cmbService", "index": 0, "row": 1},
                                     {"click": "btnOk"}])"));
            EXPECT_EQ(project_.field(run.keytag, QStringLiteral("Pspec")), QStringLiteral("CS9"));
            EXPECT_EQ(project_.field(run.keytag, QStringLiteral("Pspec_nom")), QStringLiteral("CS9"));
            EXPECT_EQ(project_.field(run.keytag, QStringLiteral("Pserv")), QStringLiteral("Drain"));
        } else {
            EXPECT_TRUE(editWith(R"([{"snapshot": "opened"}, {"click": "btnOk"}])"));
            EXPECT_EQ(projectJson(run.keytag), before);
        }
        const QJsonObject opened = transcript_.value("snapshots").toObject().value("opened").toObject();
        EXPECT_EQ(opened.value("caption").toString(), QStringLiteral("Pipe Run Data"));
        EXPECT_TRUE(messagesShown().isEmpty()) << messagesShown().join("\n").toStdString();
    }
}

} // namespace

namespace {

// Components show by what the project calls their kind, the code on hover; kind and search narrow together.
TEST_F(ComponentBrowser, KindsShowByCaptionAndNarrowWithTheSearch)
{
    const QAbstractItemModel *model = window_->componentTable()->model();
    const QModelIndex current = window_->componentTable()->currentIndex();
    EXPECT_EQ(model->index(current.row(), 0).data().toString(), QStringLiteral("Pump"));
    EXPECT_EQ(model->index(current.row(), 0).data(Qt::ToolTipRole).toString(), QStringLiteral("QM_EQPMP"));
    const int pumps = window_->kindBox()->findData(QStringLiteral("QM_EQPMP"));
    ASSERT_GE(pumps, 0);
    EXPECT_EQ(window_->kindBox()->itemText(pumps), QStringLiteral("Pump"));

    const struct {
        const char *kind, *search;
        QStringList tagNos; // what is shown, in the table's order (by caption, then as placed)
    } cases[] = {
        {"QM_EQPMP", "", {"P-101A", "P-101B"}},
        {"QM_EQPMP", "spare", {"P-101B"}}, // by description, without regard to case
        {"QM_MOTOR", "feed pump", {"PM-101A", "PM-101B"}},
        {"QM_MOTOR", "P-101A", {}},             // a pump's number is no motor's
        {"", "qm_eqpmp", {"P-101A", "P-101B"}}, // the code still finds its components
        {"", "PM-101B", {"PM-101B"}},           // by number
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.search);
        window_->setKindFilter(QString::fromLatin1(c.kind));
        window_->setFilterText(QString::fromLatin1(c.search));
        QStringList shown;
        for (const auto &row : window_->shownComponents())
            if (row.tagType == QLatin1String("QM_EQPMP") || row.tagType == QLatin1String("QM_MOTOR"))
                shown << row.tagNo;
        EXPECT_EQ(shown, c.tagNos);
        if (*c.kind) {
            for (const auto &row : window_->shownComponents()) EXPECT_EQ(row.tagType, QLatin1String(c.kind));
        }
    }
    window_->setKindFilter(QString());
    window_->setFilterText(QString());
    EXPECT_EQ(window_->shownComponents().size(), hostkit::listComponents(*project_.open()).size());
}

// After an edit is stored the data list marks what it changed, with the old value on hover, and nothing else.
TEST_F(ComponentBrowser, AfterAStoredEditTheDataListMarksWhatChanged)
{
    ASSERT_TRUE(editWith(R"([{"type": "Edesc", "text": "Spare feed pump"}, {"click": "btnOk"}])"));
    const QTreeWidget *tree = window_->dataListTree();
    QStringList marked;
    QString hover;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it)
        if ((*it)->font(0).bold()) {
            marked << (*it)->text(0);
            hover = (*it)->toolTip(1);
        }
    EXPECT_EQ(marked, QStringList{"Edesc"});
    EXPECT_TRUE(hover.contains(pump_.description)) << hover.toStdString();

    // Another component shows plain.
    ASSERT_TRUE(window_->selectComponent(project_.first(QStringLiteral("QM_MOTOR")).keytag));
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) EXPECT_FALSE((*it)->font(0).bold());
}

// The browser's font size choice is the host's setting: kept in the host settings file, shown checked
// when the browser starts again, and the next dialog is drawn at it.
TEST_F(ComponentBrowser, TheDialogFontSizeChosenInTheBrowserSizesTheNextDialog)
{
    QAction *size = window_->findChild<QAction *>(QStringLiteral("fontSize150"));
    ASSERT_NE(size, nullptr);
    EXPECT_TRUE(window_->findChild<QAction *>(QStringLiteral("fontSizeDefault"))->isChecked());
    EXPECT_FALSE(window_->findChild<QAction *>(QStringLiteral("fontSize100"))->isChecked());
    size->trigger();
    EXPECT_EQ(hostkit::dialogScaleSetting(), 150);
    browser::BrowserWindow again;
    EXPECT_TRUE(again.findChild<QAction *>(QStringLiteral("fontSize150"))->isChecked());
    ASSERT_TRUE(editWith(R"([{"snapshot": "opened"}, {"click": "btnCancel"}])") == false);
    const QJsonObject opened =
        transcript_.value(QStringLiteral("snapshots")).toObject().value(QStringLiteral("opened")).toObject();
    EXPECT_EQ(opened.value(QStringLiteral("form")).toString(), QStringLiteral("Qm_EqPmp"));
    EXPECT_EQ(forms::dialogScale(), 150);
    window_->findChild<QAction *>(QStringLiteral("fontSize100"))->trigger();
    EXPECT_EQ(hostkit::dialogScaleSetting(), 100);
    window_->findChild<QAction *>(QStringLiteral("fontSizeDefault"))->trigger();
    EXPECT_EQ(hostkit::dialogScaleSetting(), hostkit::defaultDialogScale());
    browser::BrowserWindow third;
    EXPECT_TRUE(third.findChild<QAction *>(QStringLiteral("fontSizeDefault"))->isChecked());
    forms::setDialogScale(100);
}

// The mark takes its colours from the palette: in a dark and a high-contrast palette the marked row reads
// 4.5:1 and is told apart from the rows around it.
TEST_F(ComponentBrowser, TheChangeMarkReadsInEveryPalette)
{
    const QPalette original = QApplication::palette();
    for (const QString &name : hostkit::paletteNames()) {
        SCOPED_TRACE(name.toStdString());
        QPalette palette;
        ASSERT_TRUE(hostkit::namedPalette(name, &palette));
        QApplication::setPalette(palette);
        // A new description each time, so that each edit changes it.
        const QByteArray script =
            R"([{"type": "Edesc", "text": "Spare feed pump, )" + name.toUtf8() + R"("}, {"click": "btnOk"}])";
        ASSERT_TRUE(editWith(script));
        const QTreeWidget *tree = window_->dataListTree();
        int marked = 0;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
            if (!(*it)->font(0).bold()) continue;
            ++marked;
            const QColor ground = (*it)->background(1).color();
            const QColor text = (*it)->foreground(1).color();
            EXPECT_GE(forms::contrastRatio(ground, text), 4.5);
            EXPECT_NE(ground, tree->palette().color(QPalette::Base)) << "the mark does not stand out";
        }
        EXPECT_EQ(marked, 1);
    }
    QApplication::setPalette(original);
}

} // namespace

namespace {

// Every component of the sample plant opens its own dialog from the browser, and OK without a change
// stores it with its number and description as they were. The reducer, which has nothing to edit, is
// covered above.
TEST_F(ComponentBrowser, EverySampleComponentOpensItsDialogAndStoresAnUnchangedOk)
{
    const QList<hostkit::ComponentRow> rows = hostkit::listComponents(*project_.open());
    QSet<QString> kinds;
    for (const hostkit::ComponentRow &row : rows) {
        if (row.tagType == QLatin1String("QM_PID_REDUCER")) continue;
        SCOPED_TRACE((row.tagType + QLatin1Char(' ') + row.tagNo).toStdString());
        ASSERT_TRUE(window_->selectComponent(row.keytag));
        driver::Session session;
        ASSERT_TRUE(session.start(QByteArray(R"([{"snapshot": "opened"}, {"click": "btnOk"}])")));
        EXPECT_TRUE(window_->editSelected());
        session.stop();
        EXPECT_TRUE(session.succeeded()) << QJsonDocument(session.transcript()).toJson().toStdString();
        const QString form = session.transcript()
                                 .value(QStringLiteral("snapshots"))
                                 .toObject()
                                 .value(QStringLiteral("opened"))
                                 .toObject()
                                 .value(QStringLiteral("form"))
                                 .toString();
        EXPECT_EQ(form.toUpper(), row.tagType) << "the dialog of its own tag type";
        kinds.insert(row.tagType);
        for (const hostkit::ComponentRow &now : hostkit::listComponents(*project_.open()))
            if (now.keytag == row.keytag) {
                EXPECT_EQ(now.tagNo, row.tagNo);
                EXPECT_EQ(now.description, row.description);
            }
    }
    EXPECT_GE(kinds.size(), 25) << "every dialog but the reducer's";
}

} // namespace

namespace {

// The document link an edit wrote shows under the component afterwards, marked as added; the links it
// had before show plain.
TEST_F(ComponentBrowser, ALinkTheEditAddedShowsInTheProjectRows)
{
    ASSERT_TRUE(editWith(R"([{"tab": "Associated Docs"}, {"click": "btnAddLink"}, {"wait": "Select Document"},
                             {"choose": "grdDocuments", "row": 8}, {"click": "btnOk"}, {"click": "btnOk"}])"));
    QStringList documents, marked;
    const QTreeWidget *rows = window_->projectRowsTree();
    ASSERT_GE(rows->topLevelItemCount(), 1);
    const QTreeWidgetItem *heading = rows->topLevelItem(0);
    for (int i = 0; i < heading->childCount(); ++i) {
        const QString id = heading->child(i)->text(0).section(QLatin1Char(' '), 0, 0);
        documents << id;
        if (heading->child(i)->font(0).bold()) marked << id;
    }
    EXPECT_EQ(documents, (QStringList{"D0001", "D0003", "D0006", "D0005"}));
    EXPECT_EQ(marked, QStringList{"D0005"});
}

} // namespace

TEST_F(ComponentBrowser, DataListShowsEachFieldsDialogLabelBesideItsName)
{
    QTreeWidget *tree = window_->dataListTree();
    // The label column stands second, between the item name and its value.
    EXPECT_EQ(tree->header()->visualIndex(2), 1);
    QStringList labelled;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->text(2).isEmpty())
            labelled << tree->topLevelItem(i)->text(0) + QLatin1Char('=') + tree->topLevelItem(i)->text(2);
    EXPECT_TRUE(labelled.contains(QStringLiteral("Edesc=Description")))
        << labelled.join(QLatin1String(", ")).toStdString();
    // Items no dialog box shows (the key) carry no label.
    const auto key = tree->findItems(QStringLiteral("KEYTAG"), Qt::MatchFixedString);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_TRUE(key.first()->text(2).isEmpty());
}
