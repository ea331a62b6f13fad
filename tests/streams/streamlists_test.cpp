// The stream and operating-mode lists of a dialog with a stream tab, on a real project database: the
// streams listed by kind of database, the component's stream and design case chosen, the details shown,
// and the user's choices kept in the hidden fields that OK saves.
#include "streamdialog.h"
#include "support/controls.h"
#include "support/librarytest.h"

#include "core/state.h"
#include "forms/control.h"
#include "support/testproject.h"

#include <QJsonObject>

using namespace librarytest;
using automation::Variant;
using testsupport::entriesOf;

namespace {

// What the stream tab shows.
struct Shown {
    QStringList streams;
    QString stream;
    QStringList designCases;
    QString designCase;
    QStringList modes;
    int mode = -1;
    bool listsEnabled = false;
    QStringList captions; // the 14 details
    QStringList tips;
    QStringList fields; // Stream_no, Stream_id, StrCond_ID

    static Shown of(forms::Form &form)
    {
        Shown s;
        forms::Control &streams = form.at("StreamNoList");
        forms::Control &design = form.at("DesignCondition");
        forms::Control &modes = form.at("Oper_mode");
        s.streams = entriesOf(streams);
        s.stream = streams.text();
        s.designCases = entriesOf(design);
        s.designCase = design.text();
        s.modes = entriesOf(modes);
        s.mode = modes.listIndex();
        s.listsEnabled = design.enabled() && modes.enabled();
        EXPECT_EQ(design.enabled(), modes.enabled());
        for (const QString &f : ZodeUtil::StreamDetailFields()) {
            s.captions << form.at(f).caption();
            s.tips << form.at(f).toolTipText();
        }
        for (const char *f : {"Stream_no", "Stream_id", "StrCond_ID"}) s.fields << form.at(f).text();
        return s;
    }
};

const QStringList NoDetails(14, QString());
// Record M1 of S-1: numbers show as their text, Null as nothing.
const QStringList M1Details{
    "Normal operation", "HC", "Naphtha 'light'", "32000", "6.5", "45", "L", "32000", "690", "0.45", "", "", "", ""};

class StreamListTest : public LibraryTest {
protected:
    void open(const QString &connectType = QString())
    {
        project = std::make_unique<testsupport::TestProject>(connectType);
        // Registered out of order and without the index on tag numbers, so that the database's order and
        // the tag-number order differ.
        project->exec("DROP INDEX tag_reg_type");
        project->exec("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE) VALUES ('KS2', 'S-2', 'QM_STREAM'), "
                      "('KS1', 'S-1', 'QM_STREAM'), ('KP1', 'P-1', 'QM_EQPMP'), ('K''S3', 'S-3', 'QM_STREAM')");
        project->exec(
            "INSERT INTO stream (KEYTAG, STREAM_ID, OPER_MODE, MODE_DESC, FLUID_CODE, FLUID_DESC, FLOW_NORM, "
            "OPER_PRESS, OPER_TEMP, FLUID_PHAS, FLOW_LIQ, DENS_LIQ, VISC_LIQ) VALUES "
            "('M1', 'KS1', 'Normal', 'Normal operation', 'HC', 'Naphtha ''light''', 32000, 6.5, 45, 'L', 32000, 690, 0.45), "
            "('M2', 'KS1', 'Max', 'Maximum', 'HC', NULL, 38000, 6.8, 45, 'V/L', NULL, NULL, NULL), "
            "('M3', 'KS1', 'Startup', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "('Q1', 'K''S3', 'Normal', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
            "('Q2', 'K''S3', 'Normal', 'the second Normal', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
        automation::Variant db(std::static_pointer_cast<automation::Object>(project->shared()));
        QString app = SampleApp;
        ASSERT_TRUE(dialogs().Init(db, app));
        StreamCaseDialog::add();
    }
    void TearDown() override
    {
        LibraryTest::TearDown();
        project.reset();
    }
    // Opens the dialog on a data list and runs the action on it; the action closes it.
    bool edit(const host::VariablesPtr &list, const Person::Action &action)
    {
        Person person({action});
        return editByName(StreamDialogName, list);
    }
    static host::VariablesPtr line(const QString &streamNo, const QString &streamId, const QString &design)
    {
        return dataList({{"Tag_no", "L-1"}, {"STREAM_NO", streamNo}, {"STREAM_ID", streamId}, {"STRCOND_ID", design}});
    }

    std::unique_ptr<testsupport::TestProject> project;
};

TEST_F(StreamListTest, StreamsComeInTheOrderTheKindOfDatabaseAsksFor)
{
    const struct {
        const char *connectType;
        QStringList streams;
        QStringList keytags;
    } cases[] = {
        {"", {"<None>", "S-1", "S-2", "S-3"}, {"KS1", "KS2", "K'S3"}},
        {"SQLSERVER", {"<None>", "S-1", "S-2", "S-3"}, {"KS1", "KS2", "K'S3"}},
        // ODBC, in any letter case, takes the rows as the database gives them.
        {"ODBC", {"<None>", "S-2", "S-1", "S-3"}, {"KS2", "KS1", "K'S3"}},
        {"odbc", {"<None>", "S-2", "S-1", "S-3"}, {"KS2", "KS1", "K'S3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connectType);
        open(c.connectType);
        edit(line("", "", ""), [&](forms::Form &form) {
            const Shown s = Shown::of(form);
            EXPECT_EQ(s.streams, c.streams);
            EXPECT_EQ(s.stream, "<None>");
            EXPECT_EQ(ZodeUtil::state().streams.StreamKeytags, c.keytags);
            click(form, "btnCancel");
        });
    }
}

TEST_F(StreamListTest, AProjectWithoutStreamsListsNone)
{
    open();
    project->exec("DELETE FROM tag_reg WHERE TAG_TYPE = 'QM_STREAM'");
    edit(line("S-1", "KS1", ""), [](forms::Form &form) {
        const Shown s = Shown::of(form);
        EXPECT_EQ(s.streams, QStringList{"<None>"});
        EXPECT_EQ(s.stream, "<None>");
        // The records are still listed for the data list's stream id.
        EXPECT_EQ(s.modes, QStringList({"Normal", "Max", "Startup"}));
        click(form, "btnCancel");
    });
}

TEST_F(StreamListTest, TheComponentsStreamAndDesignCaseAreShown)
{
    open();
    const struct {
        const char *what;
        host::VariablesPtr list;
        QString stream;
        QStringList designCases;
        QString designCase;
        QStringList modes;
        bool enabled;
        QStringList details;
    } cases[] = {
        {"the design case found by StrCond_ID",
         line("S-1", "KS1", "M2"),
         "S-1",
         {"<None>", "Normal", "Max", "Startup"},
         "Max",
         {"Normal", "Max", "Startup"},
         true,
         M1Details},
        {"a stream number no stream has",
         line("S-9", "KS1", ""),
         "<None>",
         {"<None>", "Normal", "Max", "Startup"},
         "<None>",
         {"Normal", "Max", "Startup"},
         true,
         M1Details},
        {"a stream with no records", line("S-2", "KS2", ""), "S-2", {"<None>"}, "<None>", {}, true, NoDetails},
        {"an empty STREAM_ID", line("S-1", "", "M2"), "S-1", {"<None>"}, "<None>", {}, false, NoDetails},
        {"no STREAM_ID item",
         dataList({{"Tag_no", "L-1"}, {"STREAM_NO", "S-1"}}),
         "S-1",
         {"<None>"},
         "<None>",
         {},
         false,
         NoDetails},
        {"a stream id with a quote",
         line("S-3", "K'S3", ""),
         "S-3",
         {"<None>", "Normal", "Normal"},
         "<None>",
         {"Normal", "Normal"},
         true,
         NoDetails},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        edit(c.list, [&](forms::Form &form) {
            const Shown s = Shown::of(form);
            EXPECT_EQ(s.stream, c.stream);
            EXPECT_EQ(s.designCases, c.designCases);
            EXPECT_EQ(s.designCase, c.designCase);
            EXPECT_EQ(s.modes, c.modes);
            EXPECT_EQ(s.mode, c.modes.isEmpty() ? -1 : 0);
            EXPECT_EQ(s.listsEnabled, c.enabled);
            EXPECT_EQ(s.captions, c.details);
            EXPECT_EQ(s.tips, c.details);
            EXPECT_FALSE(ZodeUtil::state().streams.FillingStreamLists);
            click(form, "btnCancel");
        });
    }
}

TEST_F(StreamListTest, OfTwoRecordsOfOneModeTheDesignCaseShowsItsOwnEntry)
{
    open();
    edit(line("S-3", "K'S3", "Q2"), [](forms::Form &form) {
        forms::Control &design = form.at("DesignCondition");
        EXPECT_EQ(design.listIndex(), 2);
        EXPECT_EQ(ZodeUtil::state().streams.ModeKeytags, QStringList({"Q1", "Q2"}));
        // Browsing the second record shows it, not the first of that name.
        form.at("Oper_mode").setListIndex(1);
        EXPECT_EQ(form.at("Mode_desc").caption(), "the second Normal");
        click(form, "btnCancel");
    });
}

TEST_F(StreamListTest, ChoicesInTheListsAreKeptInTheHiddenFieldsAndSavedWithOk)
{
    open();
    auto list = line("S-1", "KS1", "M2");
    ASSERT_TRUE(edit(list, [](forms::Form &form) {
        forms::Control &streams = form.at("StreamNoList");
        forms::Control &design = form.at("DesignCondition");
        forms::Control &modes = form.at("Oper_mode");

        // Browsing an operating mode shows its record and changes no choice.
        modes.setListIndex(1);
        Shown s = Shown::of(form);
        EXPECT_EQ(s.captions,
                  QStringList({"Maximum", "HC", "", "38000", "6.8", "45", "V/L", "", "", "", "", "", "", ""}));
        EXPECT_EQ(s.tips, s.captions);
        EXPECT_EQ(s.fields, QStringList({"S-1", "KS1", "M2"}));

        // The design case at position p writes the p-th record's keytag; "<None>" empties it.
        design.setListIndex(3);
        EXPECT_EQ(form.at("StrCond_ID").text(), "M3");
        design.setListIndex(0);
        EXPECT_EQ(form.at("StrCond_ID").text(), "");
        design.setListIndex(1);
        EXPECT_EQ(form.at("StrCond_ID").text(), "M1");

        // Choosing the stream that is already the component's changes nothing.
        ASSERT_EQ(streams.listIndex(), 1);
        ZodeUtil::StreamChosen(form);
        EXPECT_EQ(Shown::of(form).fields, QStringList({"S-1", "KS1", "M1"}));

        // "<None>" empties the three fields and disables both lists; choosing it again changes nothing.
        streams.setListIndex(0);
        s = Shown::of(form);
        EXPECT_EQ(s.fields, QStringList({"", "", ""}));
        EXPECT_FALSE(s.listsEnabled);
        EXPECT_EQ(s.captions, NoDetails);
        form.at("StrCond_ID").setText("kept");
        streams.setListIndex(0);
        EXPECT_EQ(form.at("StrCond_ID").text(), "kept");

        // Another stream: its records are listed and the design case starts at "<None>".
        streams.setListIndex(3);
        s = Shown::of(form);
        EXPECT_EQ(s.fields, QStringList({"S-3", "K'S3", ""}));
        EXPECT_TRUE(s.listsEnabled);
        EXPECT_EQ(s.designCases, QStringList({"<None>", "Normal", "Normal"}));
        EXPECT_EQ(s.designCase, "<None>");
        design.setListIndex(2);
        click(form, "btnOk");
    }));
    EXPECT_EQ(valueOf(*list, "STREAM_NO"), Variant("S-3"));
    EXPECT_EQ(valueOf(*list, "STREAM_ID"), Variant("K'S3"));
    EXPECT_EQ(valueOf(*list, "STRCOND_ID"), Variant("Q2"));
}

TEST_F(StreamListTest, CancelDiscardsTheChoice)
{
    open();
    auto list = line("S-1", "KS1", "M2");
    EXPECT_FALSE(edit(list, [](forms::Form &form) {
        form.at("StreamNoList").setListIndex(2);
        click(form, "btnCancel");
    }));
    EXPECT_EQ(list->count(), 0);
}

TEST_F(StreamListTest, ARecordThatCannotBeReadLeavesTheDetailsAsTheyWere)
{
    open();
    edit(line("S-1", "KS1", ""), [this](forms::Form &form) {
        // Another program removed the second record after the lists were filled.
        project->exec("DELETE FROM stream WHERE KEYTAG = 'M2'");
        form.at("Oper_mode").setListIndex(1);
        EXPECT_EQ(Shown::of(form).captions, M1Details);
        click(form, "btnCancel");
    });
}

TEST_F(StreamListTest, OnlyADialogWithAStreamNumberGetsTheLists)
{
    open();
    ZodeUtil::state().streams.StreamKeytags = QStringList{"untouched"};
    Person person({[](forms::Form &form) { click(form, "btnCancel"); }});
    editByName("QM_EQPMP", dataList({{"Tag_no", "P-1"}}));
    EXPECT_EQ(ZodeUtil::state().streams.StreamKeytags, QStringList{"untouched"});
}

} // namespace

namespace {

TEST_F(StreamListTest, AfterTheStreamManagerTheListsShowTheProjectsStreamsNow)
{
    open();
    auto list = line("S-2", "KS2", "");
    const Person::Action manage = [this](forms::Form &manager) {
        EXPECT_EQ(manager.name(), "frmStreamManager");
        answers().queuePromptAnswer(QJsonObject{{"tagno", "S-7"}});
        click(manager, "btnNew");
        const int s2 = entriesOf(manager.at("lbStreams")).indexOf("S-2");
        ASSERT_GE(s2, 0);
        chooseRow(manager, "lbStreams", s2);
        answers().queueMessageAnswer("Yes");
        click(manager, "btnRemove");
        click(manager, "btnClose");
    };
    Person person({[&](forms::Form &form) {
        {
            // The stream manager is a display of its own, over this one.
            Person inner({manage});
            click(form, "btnStreamManager");
        }
        // Back from the stream manager: the new stream is offered, the removed one is gone, and the
        // component's choice stays as it was until the user picks another.
        const Shown s = Shown::of(form);
        EXPECT_EQ(s.streams, QStringList({"<None>", "S-1", "S-3", "S-7"}));
        EXPECT_EQ(s.stream, "<None>");
        EXPECT_EQ(s.fields, QStringList({"S-2", "KS2", ""}));
        EXPECT_TRUE(s.listsEnabled);
        EXPECT_EQ(ZodeUtil::state().streams.StreamKeytags.size(), 3);
        click(form, "btnOk");
    }});
    ASSERT_TRUE(editByName(StreamDialogName, list));
    EXPECT_EQ(valueOf(*list, "STREAM_ID"), Variant("KS2"));
    EXPECT_EQ(project->rows("SELECT TAG_NO FROM tag_reg WHERE TAG_TYPE = 'QM_STREAM' ORDER BY TAG_NO"),
              QList<QStringList>({{"S-1"}, {"S-3"}, {"S-7"}}));
}

} // namespace
