// Controls by name: the answer is always the one a comparison of every control's name gives (first of the
// name in control order, case ignored, run-time controls last), also after controls were added or the
// form was unloaded and loaded again.
#include "forms/control.h"
#include "forms/form.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace forms;

namespace {

ControlDef row(Kind kind, const QString &name, int index = -1, const QString &container = QString())
{
    ControlDef def = controlRow(kind, name, container, -1, 120, 120, 1200, 315);
    def.index = index;
    return def;
}

// Names that share a spelling in other cases, a control array, an empty name; with foreign names, also names
// outside ASCII whose case folding differs from plain upper-casing ("\u212A" is the Kelvin sign, which
// folds to "k").
ControlTable lookupTable(bool foreignNames)
{
    ControlTable table{row(Kind::Frame, "fraMain"),      row(Kind::TextBox, "Name", -1, "fraMain"),
                       row(Kind::Label, "NAME"),         row(Kind::TextBox, "name"),
                       row(Kind::TextBox, "Remarks", 0), row(Kind::TextBox, "Remarks", 1),
                       row(Kind::TextBox, QString()),    row(Kind::CommandButton, "btnOk")};
    if (foreignNames)
        table << row(Kind::Label, QString::fromUtf8("Maß")) << row(Kind::Label, QString::fromUtf8("\u212Aey"));
    return table;
}

// The reference: every control's name compared without regard to case, in control order.
QList<Control *> byComparison(const Form &form, const QString &name)
{
    QList<Control *> found;
    for (Control *control : form.controls())
        if (control->name().compare(name, Qt::CaseInsensitive) == 0) found.append(control);
    return found;
}

const char *const Queries[] = {
    "name",    "NAME",
    "Name",    "nAmE",
    "remarks", "REMARKS",
    "btnok",   "fraMAIN",
    "Maß",     "MASS",
    "maß",     "key",
    "KEY",     "\u212Aey",
    "",        "nothing",
    "Nam",     "Names",
    "btnOk ",  "a-very-long-name-that-no-control-has-and-that-goes-on-beyond-sixty-four-characters"};

void expectSameAsComparison(const Form &form, const char *when)
{
    for (const char *query : Queries) {
        const QString name = QString::fromUtf8(query);
        const QList<Control *> expected = byComparison(form, name);
        EXPECT_EQ(form.controls(name), expected) << when << ": " << query;
        EXPECT_EQ(form.control(name), expected.isEmpty() ? nullptr : expected.first()) << when << ": " << query;
    }
}

// Every case runs on a form of ASCII names and on one that also has names outside ASCII.
class FormsLookup : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { form.load(); }
    Form form{QStringLiteral("Lookup"), FormDef{QStringLiteral("Lookup"), 6000, 4000}, lookupTable(GetParam())};
};

INSTANTIATE_TEST_SUITE_P(Names, FormsLookup, ::testing::Bool(),
                         [](const auto &test) { return test.param ? "WithForeignNames" : "AsciiNames"; });

TEST_P(FormsLookup, EveryNameGivesWhatComparingEachControlGives)
{
    expectSameAsComparison(form, "loaded");
    EXPECT_EQ(form.controls("name").size(), 3);
    EXPECT_EQ(form.control("NAME")->kindName(), "TextBox"); // the first in control order, inside the frame
    EXPECT_EQ(form.control("remarks", 1), form.controls("Remarks").at(1));
    EXPECT_EQ(form.control("REMARKS", 2), nullptr);
}

TEST_P(FormsLookup, AControlAddedAfterALookupIsFoundLastOfItsName)
{
    expectSameAsComparison(form, "before"); // the lookups have seen every control there was
    Control *added = form.addControl(row(Kind::CommandButton, "NAME"));
    Control *other = form.addControl(row(Kind::CommandButton, "ctrlbtn"));
    expectSameAsComparison(form, "after two were added");
    EXPECT_EQ(form.controls("name").last(), added);
    EXPECT_NE(form.control("name"), added);
    EXPECT_EQ(form.control("CTRLBTN"), other);

    // A name outside ASCII added at run time: the lookups still agree with the comparison.
    form.addControl(row(Kind::Label, QString::fromUtf8("\u212Ay")));
    expectSameAsComparison(form, "after a name outside ASCII was added");
    EXPECT_EQ(form.control("KY"), form.controls().last());
}

TEST_P(FormsLookup, AfterUnloadNothingIsFoundAndTheNextLoadGivesItsOwnControls)
{
    QPointer<Control> before = form.control("name");
    form.addControl(row(Kind::CommandButton, "ctrlbtn"));
    form.unload();
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(form.control("name"), nullptr);
    EXPECT_TRUE(form.controls("name").isEmpty());

    form.load();
    expectSameAsComparison(form, "loaded again");
    EXPECT_NE(form.control("name"), nullptr);
    EXPECT_EQ(form.control("ctrlbtn"), nullptr); // run-time controls do not come back
}

} // namespace
