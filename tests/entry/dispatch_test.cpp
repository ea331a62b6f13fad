// Dialog names through the public class: which dialog opens, the not-found message, the tag type the
// dialog sees, preloading, and the host services the dispatcher keeps.
#include "support/librarytest.h"

#include "core/state.h"
#include "dialogs/dialogtable.h"
#include "forms/platform.h"
#include "support/dialognames.h"

using namespace librarytest;
using automation::Variant;

namespace {

using DispatchTest = LibraryTest;

class UnknownNameTest : public LibraryTest, public ::testing::WithParamInterface<const char *> {};

// The message names the dialog exactly as the host passed it; no dialog is created.
TEST_P(UnknownNameTest, ReportsTheNameAsPassed)
{
    const QString name = QString::fromLatin1(GetParam());
    auto list = dataList({{"Tag_no", "X-1"}});
    Person nobody({});
    EXPECT_FALSE(editByName(name, list));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("0|%1|Form [%2] not found.").arg(forms::defaultTitle(), name)});
    EXPECT_EQ(list->count(), 1) << "the data list is left alone";
    EXPECT_TRUE(ZodeUtil::state().dialogs.byClass.isEmpty());
}

// Names outside the table, near misses, and the dialogs that are still to come.
INSTANTIATE_TEST_SUITE_P(Names, UnknownNameTest,
                         ::testing::Values("qm_Nothing", "QM_EQ*", "QM_EQPMP ", "", "QM_PROCESSLINE", "QM_STREAM"));

TEST_F(DispatchTest, NamesIgnoreCase)
{
    QStringList opened;
    const auto record = [&](forms::Form &form) {
        opened << form.name();
        click(form, QStringLiteral("btnCancel"));
    };
    Person person({record, record, record});
    editByName(QStringLiteral("qm_eqdrm"), dataList({}));
    editByName(QStringLiteral("Qm_EqTwr"), dataList({}));
    editByName(QStringLiteral("QM_MOTOR"), dataList({}));
    EXPECT_EQ(opened, (QStringList{"Qm_EqDrm", "Qm_EqTwr", "Qm_Motor"}));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DispatchTest, FormNameCallSeesThePrecedingTagTypeOnce)
{
    QString tagType = QStringLiteral("qm_process");
    auto list = dataList({});
    // Without a project the tag-type call stops at its check, after it has upper-cased the tag type.
    EXPECT_FALSE(dialogs().EditByTagType(tagType, list));
    EXPECT_EQ(tagType, QStringLiteral("QM_PROCESS"));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("16|%1|Method [EditByTagType] is not available unless project is "
                                                     "initialized.")
                                          .arg(forms::defaultTitle())});

    QStringList seen;
    const auto record = [&](forms::Form &form) {
        seen << ZodeUtil::state().entry.CurrentTagType;
        click(form, QStringLiteral("btnCancel"));
    };
    Person person({record, record});
    editByName(QStringLiteral("QM_EQDRM"), dataList({}));
    editByName(QStringLiteral("QM_EQDRM"), dataList({}));
    EXPECT_EQ(seen, (QStringList{"QM_PROCESS", ""}));
    EXPECT_EQ(ZodeUtil::state().entry.CurrentTagType, QString());
}

TEST_F(DispatchTest, NoDataListShowsAnEmptyDialog)
{
    Person person({[](forms::Form &form) {
        EXPECT_EQ(form.at(QStringLiteral("Tag_no")).text(), QString());
        EXPECT_FALSE(form.at(QStringLiteral("Tag_no")).enabled());
        click(form, QStringLiteral("btnCancel"));
    }});
    EXPECT_FALSE(editByName(QStringLiteral("QM_EQEXC"), nullptr));
}

TEST_F(DispatchTest, LoadAllFormsPreloadsEveryDialogHidden)
{
    EXPECT_TRUE(dialogs().LoadAllForms().isEmpty());
    const auto &objects = ZodeUtil::state().dialogs.byClass;
    const qsizetype built = testsupport::DialogClasses.size();
    ASSERT_EQ(objects.size(), built);
    for (const QString &className : testsupport::DialogClasses)
        EXPECT_TRUE(objects.contains(className)) << className.toStdString() << " is not preloaded";
    for (const auto &dialog : objects) {
        EXPECT_TRUE(dialog->isLoaded()) << dialog->name().toStdString();
        EXPECT_FALSE(dialog->isVisible()) << dialog->name().toStdString();
    }
    forms::Form *pump = objects.value(QStringLiteral("Qm_EqPmp")).get();

    // The preloaded pump dialog is the one shown, and the dispatcher unloads it afterwards.
    Person person({[&](forms::Form &form) {
        EXPECT_EQ(&form, pump);
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_EQPMP"), dataList({}));
    EXPECT_FALSE(pump->isLoaded());
    EXPECT_TRUE(objects.value(QStringLiteral("Qm_EqTwr"))->isLoaded());
    EXPECT_EQ(objects.size(), built);
}

TEST_F(DispatchTest, ServicesAreKeptAndTheTagServiceGoesWithThePublicObject)
{
    Person person({[](forms::Form &form) { click(form, QStringLiteral("btnCancel")); }});
    editByName(QStringLiteral("QM_EQDRV"), dataList({}));
    auto &dispatch = ZodeUtil::state().dispatch;
    ASSERT_NE(dispatch.HostApp, nullptr);
    ASSERT_NE(dispatch.TagService, nullptr);
    const auto app = dispatch.HostApp;
    const auto translateApp = ZodeUtil::state().entry.TranslateApp;

    endPublicObject();
    EXPECT_EQ(dispatch.TagService, nullptr);
    EXPECT_EQ(dispatch.HostApp, app) << "the application object lives on";
    EXPECT_EQ(ZodeUtil::state().entry.TranslateApp, translateApp);
}

// The dialog is centred on the screen, in twips, and keeps its size; every display centres it again,
// wherever the previous one left it.
TEST_F(DispatchTest, DialogIsCentred)
{
    const auto centred = [](forms::Form &form) {
        EXPECT_NEAR(form.left(), (forms::screenWidthTwips() - 6405) / 2, 1);
        EXPECT_NEAR(form.top(), (forms::screenHeightTwips() - 5175) / 2, 1);
        EXPECT_EQ(form.width(), 6405);
        EXPECT_EQ(form.height(), 5175);
    };
    Person person({[&](forms::Form &form) {
                       centred(form);
                       form.move(0, 0);
                       click(form, QStringLiteral("btnCancel"));
                   },
                   [&](forms::Form &form) {
                       centred(form);
                       click(form, QStringLiteral("btnCancel"));
                   }});
    editByName(QStringLiteral("QM_EQMIX"), dataList({}));
    editByName(QStringLiteral("QM_EQMIX"), dataList({}));
}

} // namespace
