// Two programs editing one component: this test program run again as the second editor. With the editor
// variables set, the test below plays that editor instead: it opens the pump for an edit, says it is
// ready, waits for the go file, changes its field, stores, and prints what happened.
#include "projectdb_fixture.h"
#include "support/secondprogram.h"

#include "hostkit/componentstore.h"

#include <QFile>
#include <QProcess>
#include <iostream>

namespace projectdb_test {
namespace {

using automation::Variant;

// This variable also picks the role: the test body plays the second editor whenever it is set, so
// it must stay unset in the environment the first program runs in.
const char ProjectVariable[] = "HOSTKIT_TEST_EDITOR_PROJECT";
const char KeytagVariable[] = "HOSTKIT_TEST_EDITOR_KEYTAG";
const char FieldVariable[] = "HOSTKIT_TEST_EDITOR_FIELD";
const char ValueVariable[] = "HOSTKIT_TEST_EDITOR_VALUE";
const char GoVariable[] = "HOSTKIT_TEST_EDITOR_GO";

// std::endl flushes every line, so the first program can read it from the pipe while this one is
// still running.
void say(const QString &line) { std::cout << line.toStdString() << std::endl; }

// Returns the first item with exactly this name, or null when the list has none; most callers
// dereference the result at once, so they rely on the field being there.
host::ItemPtr itemOf(const host::VariablesPtr &list, const QString &name)
{
    for (const auto &item : list->items())
        if (item->name() == name) return item;
    return nullptr;
}

// A failed ASSERT leaves only this function, but the caller returns right after it, and the
// failure reaches the first program as a nonzero exit code. A refused store is a normal outcome
// here: it is printed, and the exit code stays 0.
void editAsSecondProgram()
{
    hostkit::ProjectDatabase project;
    project.setBusyTimeout(30000);
    ASSERT_TRUE(project.Init(qEnvironmentVariable(ProjectVariable), 0));
    hostkit::ComponentStore store(project);
    const QString keytag = qEnvironmentVariable(KeytagVariable);
    const QString field = qEnvironmentVariable(FieldVariable);
    // The open must come before the ready line. Opened after the go file, the list would already
    // hold the first program's description, and there would be no conflict to test.
    host::VariablesPtr list = store.open(keytag);
    ASSERT_TRUE(list);
    ASSERT_TRUE(testsupport::sayReadyAndWait(qEnvironmentVariable(GoVariable), 60000));

    ASSERT_TRUE(itemOf(list, field));
    itemOf(list, field)->setValue(Variant(qEnvironmentVariable(ValueVariable)));
    // By now the project has moved on from what this list was opened with. Changing Eserv is
    // expected to go through beside the other program's Edesc; changing Edesc as well is expected
    // to be refused.
    const hostkit::StoreResult r = store.store(keytag, *list);
    if (r.ok) {
        say(QStringLiteral("stored"));
        return;
    }
    say(QStringLiteral("refused: ") + r.error);
    // These lines are read by the first program, which looks for "conflict: Edesc=Boiler feed
    // pump", so their wording must match its checks.
    for (const hostkit::StoreConflict &c : r.conflicts)
        say(QStringLiteral("conflict: ") + c.field + QLatin1Char('=') + c.edited);
    // The refused edit is not lost: laid over the stored state it holds this program's value again.
    const host::VariablesPtr again = store.reapply(keytag, *list);
    ASSERT_TRUE(again);
    say(QStringLiteral("reapplied: ") + itemOf(again, field)->value().toText());
}

// Each case forces one order: the second program opens, this one opens and stores, and only then
// does the go file let the second one store. The outcome therefore depends on the fields edited,
// not on timing.
TEST_F(ProjectDbTest, TwoProgramsEditingOneComponentLoseNeitherEdit)
{
    // Checked before anything else, since a child that went on would start children of its own.
    if (qEnvironmentVariableIsSet(ProjectVariable)) {
        editAsSecondProgram();
        return;
    }
    struct Case {
        const char *name;
        const char *secondField;
        const char *secondValue;
        bool secondStored;
    };
    const Case cases[] = {
        {"different fields: both kept", "Eserv", "Cooling water", true},
        {"the same field: the second store refused", "Edesc", "Boiler feed pump", false},
    };
    const QString pump = keytagOf("P-101A");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases work on the same database, so the two fields are put back first. Otherwise
        // the second case would begin with the description the first one stored, and this
        // program's edit would change nothing.
        exec("UPDATE component_field SET VALUE = 'Feed Pump' WHERE KEYTAG = '" + pump + "' AND NAME = 'Edesc'");
        exec("UPDATE component_field SET VALUE = 'Process' WHERE KEYTAG = '" + pump + "' AND NAME = 'Eserv'");
        // The name differs per case, go-Eserv and then go-Edesc, so a file left by the first case
        // cannot release the second case's child early.
        const QString go = home.filePath(QStringLiteral("go-%1").arg(c.secondField));
        QProcess second;
        testsupport::startThisProgram(second,
                                      QStringLiteral("ProjectDbTest.TwoProgramsEditingOneComponentLoseNeitherEdit"),
                                      {{ProjectVariable, dbFile},
                                       {KeytagVariable, pump},
                                       {FieldVariable, c.secondField},
                                       {ValueVariable, QString::fromUtf8(c.secondValue)},
                                       {GoVariable, go}});
        ASSERT_TRUE(second.waitForStarted()) << second.errorString().toStdString();
        QByteArray output;
        // What is read while waiting is kept in output and joined with the rest after the child
        // ends, so no line is lost.
        ASSERT_TRUE(testsupport::waitUntilReady(second, output)) << second.readAllStandardError().toStdString();

        // This program edits the description after the second one began its edit, and stores first.
        hostkit::ComponentStore store(*db);
        auto list = store.open(pump);
        ASSERT_TRUE(list);
        itemOf(list, "Edesc")->setValue(Variant("Feed pump, first program"));
        const hostkit::StoreResult first = store.store(pump, *list);
        ASSERT_TRUE(first.ok) << first.error.toStdString();

        ASSERT_TRUE(testsupport::letGo(go));
        ASSERT_TRUE(second.waitForFinished(60000));
        const QString text = QString::fromUtf8(output + second.readAllStandardOutput());
        EXPECT_EQ(second.exitCode(), 0) << text.toStdString() << second.readAllStandardError().toStdString();

        const auto now = hostkit::buildDataList(*open(), pump);
        ASSERT_TRUE(now);
        EXPECT_EQ(itemOf(now, "Edesc")->value().toText(), "Feed pump, first program");
        if (c.secondStored) {
            // The leading newline ties the word to the start of a line, so "stored" inside a
            // longer message does not count.
            EXPECT_TRUE(text.contains("\nstored")) << text.toStdString();
            EXPECT_EQ(itemOf(now, c.secondField)->value().toText(), c.secondValue);
        } else {
            EXPECT_TRUE(text.contains("refused: ")) << text.toStdString();
            // The refusal has to name the field and quote the value the other program left there,
            // not merely say that the store failed.
            EXPECT_TRUE(text.contains("[Edesc] now reads \"Feed pump, first program\"")) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("conflict: Edesc=%1").arg(c.secondValue))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("reapplied: %1").arg(c.secondValue))) << text.toStdString();
        }
    }
}

} // namespace
} // namespace projectdb_test
