/*
 * Pins down the automation rules that the rest of the program leans on. The Variant tests cover
 * type names, text, number parsing and 16-bit conversion, where a value that cannot be converted
 * raises AutomationError. The Registry test checks that creation failures become one error number,
 * and the Resume test that step and stepOr absorb automation errors and nothing else.
 */
#include "automation/registry.h"
#include "automation/resume.h"
#include "automation/variant.h"
#include "host/progids.h"
#include "host/variables.h"

#include <gtest/gtest.h>

using automation::AutomationError;
using automation::Variant;

// The width of the C++ integer decides the name: int16_t gives "Integer" and int32_t "Long". An
// object reports its own class, while an empty reference is "Nothing", distinct from Empty and
// Null.
TEST(Variant, TypeNamesAsTheHostTestsThem)
{
    struct Case {
        Variant v;
        const char *name;
    } cases[] = {
        {Variant(), "Empty"},
        {Variant::null(), "Null"},
        {Variant(true), "Boolean"},
        {Variant(int16_t(3)), "Integer"},
        {Variant(int32_t(70000)), "Long"},
        {Variant(2.5), "Double"},
        {Variant("x"), "String"},
        {Variant::nothing(), "Nothing"},
        {Variant(automation::createObject(host::progid::Variables)), "Variables"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.v.typeName(), QString::fromLatin1(c.name));
}

// A whole double loses its fraction (100.0 gives "100"), and True counts as -1, not 1. Empty reads
// as "", but Null has no text and raises.
TEST(Variant, NumbersShowAsTheirText)
{
    EXPECT_EQ(Variant(int16_t(-7)).toText(), "-7");
    EXPECT_EQ(Variant(2.5).toText(), "2.5");
    EXPECT_EQ(Variant(100.0).toText(), "100");
    EXPECT_EQ(Variant(1e20).toText(), "1E+20");
    EXPECT_EQ(Variant(true).toText(), "True");
    EXPECT_EQ(Variant(true).toLong(), -1);
    EXPECT_EQ(Variant().toText(), "");
    EXPECT_THROW(Variant::null().toText(), AutomationError);
}

TEST(Variant, TextReadsAsANumberOnlyWhenItIsOne)
{
    struct Case {
        const char *text;
        bool numeric;
    };
    // Blanks around a number are accepted. "inf" and "nan" must be refused although the C
    // library's own number parser takes them.
    const Case cases[] = {{" 12 ", true}, {"-2.5", true}, {"1e5", true}, {"", false},
                          {"12a", false}, {"inf", false}, {"nan", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Variant(c.text).isNumeric(), c.numeric);
        if (!c.numeric) {
            EXPECT_THROW(Variant(c.text).toDouble(), AutomationError);
        }
    }
    EXPECT_DOUBLE_EQ(Variant(" 12 ").toDouble(), 12.0);
}

// Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. The range is checked after
// rounding: 32767.4 becomes 32767 and fits, but 32767.5 becomes 32768 and overflows.
TEST(Variant, SixteenBitConversionRoundsHalfToEvenAndOverflows)
{
    struct Case {
        Variant in;
        int out;
    } cases[] = {{Variant(2.5), 2},   {Variant(3.5), 4},         {Variant(-2.5), -2},
                 {Variant("41"), 41}, {Variant(32767.4), 32767}, {Variant(-32768.0), -32768}};
    for (const auto &c : cases) EXPECT_EQ(c.in.toInt16(), c.out) << c.in.toText().toStdString();
    for (const Variant &v : {Variant(32767.5), Variant(int32_t(40000)), Variant(-32769.0)}) {
        try {
            v.toInt16();
            // Reached only when nothing was raised; it records the failure and lets the remaining
            // values be tried.
            ADD_FAILURE() << "no overflow for " << v.toText().toStdString();
        } catch (const AutomationError &e) {
            EXPECT_EQ(e.number(), automation::ErrOverflow);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
    EXPECT_THROW(Variant::null().toInt16(), AutomationError);
}

TEST(Registry, UnknownOrFailingProgIdRaises)
{
    auto &r = automation::Registry::instance();
    EXPECT_THROW(r.create("No.Such"), AutomationError);
    // The factory's own error, number 1, must not reach the caller: a factory that raises and one
    // that returns no object both end as ErrCannotCreateObject.
    r.add("Test.Failing", []() -> automation::ObjectPtr { throw AutomationError(1, "boom"); });
    r.add("Test.Nothing", [] { return automation::ObjectPtr{}; });
    for (const char *id : {"Test.Failing", "Test.Nothing"}) {
        try {
            r.create(id);
            ADD_FAILURE() << id;
        } catch (const AutomationError &e) {
            EXPECT_EQ(e.number(), automation::ErrCannotCreateObject);
        }
    }
    // The registry is shared by the whole process, so the test entries are taken out again for the
    // tests that follow.
    r.remove("Test.Failing");
    r.remove("Test.Nothing");
}

// The result of step tells whether the body ran to its end, and stepOr gives its fallback, here 7,
// on an error. A std::logic_error passes through, so mistakes in the program itself are not
// hidden.
TEST(Resume, StepDropsAutomationErrorsOnly)
{
    int ran = 0;
    EXPECT_FALSE(automation::step([&] { throw AutomationError::notSet(); }));
    EXPECT_TRUE(automation::step([&] { ++ran; }));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(automation::stepOr<int>(7, []() -> int { throw AutomationError::overflow(); }), 7);
    EXPECT_THROW(automation::step([] { throw std::logic_error("ours"); }), std::logic_error);
}
