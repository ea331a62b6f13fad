// The library speaks the host's language: dialogs are translated when they load, messages when shown;
// and without a host application there is no library object at all.
#include "support/librarytest.h"

#include "support/testproject.h"

#include "automation/registry.h"
#include "core/state.h"
#include "forms/platform.h"
#include "host/progids.h"
#include "hostkit/register.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace librarytest;

namespace {

using GermanHostTest = GermanHost<>;

TEST_F(GermanHostTest, MessagesAndDialogsAreTranslated)
{
    // The name has no dialog, so the edit returns false after one message. Comparing the whole
    // list also catches a second, unexpected message.
    EXPECT_FALSE(editByName(QStringLiteral("qm_unknown"), dataList({})));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("0|%1|Formular [qm_unknown] nicht gefunden.").arg(forms::defaultTitle())});

    // Set up before the edit call, because the handler runs while editByName is still busy with
    // the shown dialog.
    Person person({[](forms::Form &form) {
        EXPECT_EQ(form.caption(), QStringLiteral("Pumpendaten"));
        EXPECT_EQ(form.at(QStringLiteral("MainTab")).tabCaption(0), QStringLiteral("Pumpendaten"));
        EXPECT_EQ(form.at(QStringLiteral("btnCancel")).caption(), QStringLiteral("Abbrechen"));
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQPMP"), dataList({}));
}

// The message of a save the project refused, in the host's language.
TEST_F(GermanHostTest, AFailedSaveIsReportedTranslated)
{
    testsupport::TestProject project;
    // The register holds OLD while the data list below carries C1. With equal codes OK would write
    // nothing and the trigger would never fire.
    project.exec("INSERT INTO tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE) VALUES ('K1', 'P-1', 'QM_EQPMP', 'OLD')");
    // Fires only on an update of TAG_CODE, so reads still work and just the save fails.
    project.exec("CREATE TRIGGER refuse BEFORE UPDATE OF TAG_CODE ON tag_reg BEGIN SELECT RAISE(ABORT, 'no'); END");
    Person person({[this](forms::Form &form) {
        click(form, QStringLiteral("btnOk"));
        // Checked inside the handler: the refused save leaves the dialog open, so Cancel has to
        // end it. The message names C1, the rejected code, not the stored OLD.
        EXPECT_EQ(messages(),
                  QStringList{QStringLiteral("48|%1|Die Änderungen wurden nicht gespeichert; das Projekt ist "
                                             "unverändert.\nDas Tag-Register hat den Tag-Code abgelehnt [C1].")
                                  .arg(forms::defaultTitle())});
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQPMP"), dataList({{"KEYTAG", "K1"}, {"TAG_CODE", "C1"}}));
}

TEST(PublicObject, CannotBeCreatedWithoutTheHostApplication)
{
    ZodeUtil::resetState();
    automation::Registry::instance().remove(host::progid::Application);
    EXPECT_THROW(ComponentDialogs{}, automation::AutomationError);
    EXPECT_EQ(ZodeUtil::state().entry.TranslateApp, nullptr);
    // The registry is shared by the whole process, so later tests need the registration back. The
    // checks above are EXPECT, not ASSERT, so a failure still reaches this line.
    hostkit::registerComponents();
    ZodeUtil::resetState();
}

} // namespace
