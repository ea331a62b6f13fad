// What sets some equipment dialogs apart: the motor's picker button, and the four dialogs whose loading
// fails when the host cannot translate them.
#include "support/librarytest.h"

#include "automation/registry.h"
#include "core/state.h"
#include "host/application.h"
#include "host/progids.h"

using namespace librarytest;
using automation::Variant;

namespace {

// Named ahead of its definition so that PrintTo can be declared before the struct it prints.
struct MotorCase;
void PrintTo(const MotorCase &c, std::ostream *os);
struct MotorCase {
    const char *what;
    // Names and values of the items the data list starts with; a "#" before the name makes the
    // field read-only in the dialog.
    QVector<Pair> items;
    // Expected state of both the picker button and the Etag box, since the button follows the box.
    bool buttonEnabled;
};
// GoogleTest finds this overload through the argument's namespace and prints the case by its
// label; without it a failure would show the struct's raw bytes.
void PrintTo(const MotorCase &c, std::ostream *os) { *os << c.what; }

class MotorButtonTest : public LibraryTest, public ::testing::WithParamInterface<MotorCase> {};

TEST_P(MotorButtonTest, FollowsTheDrivenEquipmentField)
{
    // Starts as the opposite of what is expected, so a dialog that is never shown fails the last
    // check: for "Writable" it stays false while true is expected.
    bool enabled = !GetParam().buttonEnabled;
    Person person({[&](forms::Form &form) {
        enabled = form.at(QStringLiteral("cmdAssocEqp")).enabled();
        EXPECT_EQ(form.at(QStringLiteral("Etag")).enabled(), GetParam().buttonEnabled);
        click(form, QStringLiteral("btnCancel"));
    }});
    editByName(QStringLiteral("QM_MOTOR"), dataListOf(GetParam().items));
    EXPECT_EQ(enabled, GetParam().buttonEnabled);
}

INSTANTIATE_TEST_SUITE_P(Items, MotorButtonTest,
                         ::testing::Values(MotorCase{"Writable", {{"Tag_no", "PM-101"}, {"Etag", "P-101"}}, true},
                                           MotorCase{"ReadOnly", {{"Tag_no", "PM-101"}, {"#Etag", "P-101"}}, false},
                                           MotorCase{"Missing", {{"Tag_no", "PM-101"}}, false}),
                         [](const auto &test) { return std::string(test.param.what); });

using MotorTest = LibraryTest;

// The button state belongs to one display: a read-only Etag does not keep it disabled for the next.
TEST_F(MotorTest, ButtonIsDecidedAfreshForEveryDisplay)
{
    // Gets one entry for each display, in the order of the calls.
    QList<bool> enabled;
    const auto record = [&](forms::Form &form) {
        enabled << form.at(QStringLiteral("cmdAssocEqp")).enabled();
        click(form, QStringLiteral("btnCancel"));
    };
    // One action for each display: the same recorder serves both calls of editByName.
    Person person({record, record});
    // The read-only display has to come first: only then would a button left disabled show up as
    // false in the second entry.
    editByName(QStringLiteral("QM_MOTOR"), dataList({{"#Etag", "P-101"}}));
    editByName(QStringLiteral("QM_MOTOR"), dataList({{"Etag", "P-101"}}));
    EXPECT_EQ(enabled, (QList<bool>{false, true}));
}

// ---- a host whose translator cannot translate forms

class FormsUntranslatable : public host::Translator {
public:
    // Starting the translator succeeds, so the failure comes only when a form is to be translated.
    bool Init(const QString &) override { return true; }
    QString Qm_Msg(QString &text) override { return text; }
    void TranslateForm(forms::Form &) override
    {
        // LoadAllFormsEndsWithTheError compares this text, so the two have to be changed together.
        throw automation::AutomationError(automation::ErrHostCallFailed, QStringLiteral("No catalog for forms"));
    }
};

class UntranslatingApplication : public host::Application {
public:
    host::TranslatorPtr Translate() override { return translator_; }
    // Sets no fonts; it only makes sure the form is loaded, and the check keeps a loaded form from
    // being loaded again.
    void UpdateFonts(forms::Form &form) override
    {
        if (!form.isLoaded()) form.load();
    }
    QString getqmini(const QString &, const QString &) override { return QString(); }
    QString NetworkPath() override { return QStringLiteral("/host/"); }

private:
    // Made once with the application, so each call of Translate hands out the same translator.
    host::TranslatorPtr translator_ = std::make_shared<FormsUntranslatable>();
};

class UntranslatableTest : public LibraryTest {
protected:
    void registerHost() override
    {
        // The usual registration runs first, so the factory for the application below is the last
        // one added under its id.
        LibraryTest::registerHost();
        automation::Registry::instance().add(host::progid::Application,
                                             [] { return std::make_shared<UntranslatingApplication>(); });
    }
};

struct StrictCase;
void PrintTo(const StrictCase &c, std::ostream *os);
struct StrictCase {
    const char *dialogName;
    // True when the failed translation ends the loading, so that editByName gives false.
    bool strict;
};
void PrintTo(const StrictCase &c, std::ostream *os) { *os << c.dialogName; }

class StrictLoadTest : public UntranslatableTest, public ::testing::WithParamInterface<StrictCase> {};

// Four dialogs let the failure end their loading, so the call gives false without a display; the other
// six are shown untranslated.
TEST_P(StrictLoadTest, TranslationFailureAtLoad)
{
    const StrictCase &c = GetParam();
    auto list = dataList({{"Tag_no", "T-1"}});
    QList<Person::Action> actions;
    // A strict dialog is never displayed, so the person gets no action for it; the others are
    // closed with OK, which makes editByName give true.
    if (!c.strict) actions << [](forms::Form &form) { click(form, QStringLiteral("btnOk")); };
    Person person(actions);
    EXPECT_EQ(editByName(QString::fromLatin1(c.dialogName), list), !c.strict);
    // Neither the failed load nor OK on an untranslated dialog adds items to the list or takes the
    // one away.
    EXPECT_EQ(list->count(), 1);
    // Holds on both paths: a failed load leaves no loaded form behind, and a dialog that was shown
    // is unloaded once it is closed.
    for (const auto &dialog : ZodeUtil::state().dialogs.byClass) EXPECT_FALSE(dialog->isLoaded());
}

INSTANTIATE_TEST_SUITE_P(TenDialogs, StrictLoadTest,
                         ::testing::Values(StrictCase{"QM_EQPMP", true}, StrictCase{"QM_EQTWR", true},
                                           StrictCase{"QM_EQTNK", true}, StrictCase{"QM_EQUIP", true},
                                           StrictCase{"QM_EQDRM", false}, StrictCase{"QM_EQVES", false},
                                           StrictCase{"QM_EQDRV", false}, StrictCase{"QM_EQEXC", false},
                                           StrictCase{"QM_EQMIX", false}, StrictCase{"QM_MOTOR", false}),
                         [](const auto &test) { return std::string(test.param.dialogName); });

TEST_F(UntranslatableTest, LoadAllFormsEndsWithTheError)
{
    // Caught by hand rather than with EXPECT_THROW, because the description of the error is
    // checked as well.
    try {
        dialogs().LoadAllForms();
        FAIL() << "no error";
    } catch (const automation::AutomationError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("No catalog for forms"));
    }
    // The drum dialog comes first and loads; general equipment is second and fails; nothing after it.
    const auto &objects = ZodeUtil::state().dialogs.byClass;
    // Only the dialogs that the loading has reached are in the map, so its size tells where the
    // loading stopped.
    EXPECT_EQ(objects.size(), 2);
    // Has to stop the test on failure: value() gives a null pointer for a missing name, and the
    // next line goes through it.
    ASSERT_TRUE(objects.contains(QStringLiteral("Qm_EqDrm")));
    EXPECT_TRUE(objects.value(QStringLiteral("Qm_EqDrm"))->isLoaded());
    ASSERT_TRUE(objects.contains(QStringLiteral("Qm_Equip")));
    // The dialog that failed keeps its object in the map, but the object does not count as loaded.
    EXPECT_FALSE(objects.value(QStringLiteral("Qm_Equip"))->isLoaded());
}

} // namespace
