// Layout rules of the ten equipment dialogs, over every control including the hidden ones: nothing
// overlaps or sticks out of its container, and Tab walks the first tab row by row, then the button row,
// the tag frame and the tab strip. Their numbers are in the dialogs' control tables (controltables/).
#include "support/dialogtable.h"
#include "support/librarytest.h"

#include "forms/control.h"

#include <QDialog>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <algorithm>

using namespace librarytest;
using testsupport::containersOf;
using testsupport::placeOf;
using testsupport::rectOf;

namespace {

const char *const TenDialogs[] = {"QM_EQDRM", "QM_EQUIP", "QM_EQTNK", "QM_EQVES", "QM_EQDRV",
                                  "QM_EQEXC", "QM_EQPMP", "QM_EQTWR", "QM_EQMIX", "QM_MOTOR"};

class EquipmentLayout : public LibraryTest, public ::testing::WithParamInterface<const char *> {
protected:
    forms::Form &loaded() { return testsupport::loadedDialog(QString::fromLatin1(GetParam())); }
};

// The first tab's text boxes and buttons row by row (rows are 420 twips apart), left before right: the
// motor's picker button comes right after its field.
QStringList firstTabInRowOrder(forms::Form &form)
{
    QList<const forms::ControlDef *> fields;
    for (forms::Control *control : form.controls()) {
        const forms::ControlDef &d = control->definition();
        if (control->containerTab() == 0 && (d.kind == forms::Kind::TextBox || d.kind == forms::Kind::CommandButton))
            fields << &d;
    }
    std::stable_sort(fields.begin(), fields.end(), [](const forms::ControlDef *a, const forms::ControlDef *b) {
        const int rowA = a->top / 150, rowB = b->top / 150;
        return rowA != rowB ? rowA < rowB : a->left < b->left;
    });
    QStringList names;
    for (const forms::ControlDef *d : fields) names << d->name;
    return names;
}

TEST_P(EquipmentLayout, NothingOverlapsAndEverythingFits)
{
    forms::Form &form = loaded();
    const QHash<QString, QRect> containers = containersOf(form);
    const QList<forms::Control *> controls = form.controls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const forms::ControlDef &a = controls[i]->definition();
        ASSERT_TRUE(containers.contains(placeOf(a))) << a.name.toStdString() << " has no container";
        EXPECT_TRUE(containers.value(placeOf(a)).contains(rectOf(a)))
            << a.name.toStdString() << " sticks out of " << placeOf(a).toStdString();
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const forms::ControlDef &b = controls[j]->definition();
            if (placeOf(a) != placeOf(b)) continue;
            EXPECT_FALSE(rectOf(a).intersects(rectOf(b)))
                << a.name.toStdString() << " overlaps " << b.name.toStdString();
        }
    }
}

// Tab walks the first tab row by row, left before right (the motor's picker button right after its field),
// then the button row, then the tag frame and the tab strip, and comes back to the description.
TEST_P(EquipmentLayout, TabWalksTheFieldsInRowOrder)
{
    forms::Form &form = loaded();
    form.show();
    form.at(QStringLiteral("MainTab")).setTab(0);

    QStringList expected = firstTabInRowOrder(form); // from the description on, which has the focus first
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(expected.takeFirst(), QStringLiteral("Edesc"));
    expected << QStringLiteral("btnOk") << QStringLiteral("btnCancel") << QStringLiteral("btnHelp")
             << QStringLiteral("Tag_no") << QStringLiteral("Proj_stat") << QStringLiteral("MainTab")
             << QStringLiteral("Edesc");

    // The control whose widget has the focus, or the innermost one that holds it (a list's viewport).
    const auto nameOf = [&form](QWidget *focused) {
        const forms::Control *holder = testsupport::focusHolder(form, focused);
        if (holder) return holder->name();
        return focused ? QStringLiteral("(%1)").arg(QString::fromLatin1(focused->metaObject()->className()))
                       : QStringLiteral("(nothing)");
    };
    form.at(QStringLiteral("Edesc")).setFocus();
    QStringList walked;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(form.window()->focusWidget(), Qt::Key_Tab);
        walked << nameOf(form.window()->focusWidget());
    }
    EXPECT_EQ(walked, expected);
    form.hide();
}

INSTANTIATE_TEST_SUITE_P(TenDialogs, EquipmentLayout, ::testing::ValuesIn(TenDialogs),
                         [](const auto &test) { return std::string(test.param); });

} // namespace
