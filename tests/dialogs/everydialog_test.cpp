// Facts that hold for every dialog the dispatcher opens, checked for each of the library's dialogs: the table
// holds exactly them, each under its class name; nothing overlaps or sticks out of its container, captions
// stand left of what they caption, Tab walks each tab row by row, and every item of the sample project's
// data list for the dialog's tag type lands in a control or is one the protocol carries past the controls.
#include "support/dialogtable.h"
#include "support/librarytest.h"

#include "automation/error.h"
#include "binding/binding.h"
#include "dialogs/dialogtable.h"
#include "forms/control.h"
#include "forms/platform.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/projects.h"
#include "support/dialognames.h"

#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QRect>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <algorithm>

using namespace librarytest;
using testsupport::builtDialogs;
using testsupport::containersOf;
using testsupport::loadedDialog;
using testsupport::placeOf;
using testsupport::rectOf;

namespace {

// Controls that a dialog places over one another on purpose: {class name or "*", first, second}.
struct Overlap {
    const char *dialog, *first, *second;
};
const QVector<Overlap> OverlapsOnPurpose{
    // The rules around a small table cross at its corners.
    {"Qm_Process", "linRule", "linColumn"},
};

// Captions that head a column or a table rather than caption one control to their right.
struct Heading {
    const char *dialog, *caption;
};
const QVector<Heading> Headings{
    {"Qm_Process", "Stream Cases"},
    {"Qm_Process", "Liquid"},
    {"Qm_Process", "Vapor"},
};

// Items the protocol carries that no control shows: keys, tag codes, the tag type, the picked keys of
// the tag pickers, the run's own line, and the names of nested entries (their items are checked inside).
const QStringList ProtocolItems{
    "KEYTAG",
    "MLINE",
    "TAG_CODE",
    "PREV_TAG",
    "^TAG_TYPE",
    "ERRORMESSAGE",
    "EQUIP_ID",
    "IINPUT",
    "IOUTPUT",
    "PLANT_KEY",
    "ASSOC_KEY",
    "NOZKEY",
    "RUN_ID",
    "DOC_ID",
    "NEQUIP",
    "PDIRECT",
    // The connected tag of a to/from entry: the to/from list shows it in the entry's row.
    "ETAG",
    // A nozzle's number on its equipment: the equipment's nozzle list shows it, the nozzle's dialog does not.
    "NOZTAG",
};
const QStringList TagFrameItems{"TAG_NO", "PROJ_STAT"};

bool focusable(const forms::ControlDef &d)
{
    switch (d.kind) {
    case forms::Kind::TextBox:
    case forms::Kind::ComboBox:
    case forms::Kind::ListBox:
    case forms::Kind::CommandButton:
    case forms::Kind::DocGrid:
    case forms::Kind::DataGrid: return true;
    default: return false;
    }
}

bool listed(const QString &dialog, const QString &a, const QString &b)
{
    for (const auto &o : OverlapsOnPurpose) {
        const bool anyDialog = QLatin1String(o.dialog) == QLatin1String("*");
        if (!anyDialog && dialog != QLatin1String(o.dialog)) continue;
        if ((a == QLatin1String(o.first) && b == QLatin1String(o.second))
            || (a == QLatin1String(o.second) && b == QLatin1String(o.first)))
            return true;
    }
    return false;
}

bool heading(const QString &dialog, const QString &caption)
{
    for (const auto &h : Headings)
        if ((QLatin1String(h.dialog) == QLatin1String("*") || dialog == QLatin1String(h.dialog))
            && caption == QLatin1String(h.caption))
            return true;
    return false;
}

// Row by row, left before right; controls within 150 twips of a row's first top share the row (rows are
// 300 and more apart).
QList<forms::Control *> inGeometricOrder(QList<forms::Control *> controls)
{
    std::stable_sort(controls.begin(), controls.end(),
                     [](forms::Control *a, forms::Control *b) { return a->definition().top < b->definition().top; });
    QList<QList<forms::Control *>> rows;
    int rowTop = 0;
    for (forms::Control *c : controls) {
        if (rows.isEmpty() || c->definition().top > rowTop + 150) {
            rows.append(QList<forms::Control *>());
            rowTop = c->definition().top;
        }
        rows.last().append(c);
    }
    QList<forms::Control *> ordered;
    for (QList<forms::Control *> &row : rows) {
        std::stable_sort(row.begin(), row.end(), [](forms::Control *a, forms::Control *b) {
            return a->definition().left < b->definition().left;
        });
        ordered << row;
    }
    return ordered;
}

QStringList namesOf(const QList<forms::Control *> &controls)
{
    QStringList names;
    for (forms::Control *c : controls) names << c->name();
    return names;
}

// ---- the table itself

using DialogTableTest = LibraryTest;

// The table holds the library's dialogs and no other, in the dispatcher's order, each named after its class
// and creating a dialog of that class.
TEST_F(DialogTableTest, HoldsEveryDialogUnderItsClassName)
{
    QStringList classes;
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable()) {
        classes << entry.className;
        EXPECT_EQ(entry.dialogName, entry.className.toUpper());
        EXPECT_EQ(ZodeUtil::dialogObject(entry).name(), entry.className);
        EXPECT_EQ(ZodeUtil::findDialog(entry.className), &entry) << entry.className.toStdString();
    }
    EXPECT_EQ(classes, testsupport::DialogClasses);
}

// A dialog name without a factory is refused where it is made, so no name can be known that opens nothing.
TEST_F(DialogTableTest, AnEntryWithoutAFactoryIsRefusedAndItsNameStaysUnknown)
{
    EXPECT_THROW(ZodeUtil::addDialog({QStringLiteral("QM_NOFACTORY"), QStringLiteral("Qm_NoFactory"), {}}),
                 automation::AutomationError);
    EXPECT_EQ(ZodeUtil::findDialog(QStringLiteral("QM_NOFACTORY")), nullptr);
    EXPECT_FALSE(editByName(QStringLiteral("QM_NOFACTORY"), dataList({})));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("0|%1|Form [QM_NOFACTORY] not found.").arg(forms::defaultTitle())});
}

class EveryDialog : public LibraryTest, public ::testing::WithParamInterface<QString> {
protected:
    forms::Form &loaded() { return loadedDialog(GetParam()); }
};

TEST_P(EveryDialog, ControlsStayInsideTheirContainerAndApart)
{
    forms::Form &form = loaded();
    const QHash<QString, QRect> containers = containersOf(form);
    QList<forms::Control *> visible;
    for (forms::Control *control : form.controls())
        if (!(control->definition().flags & forms::Hidden)) visible << control;

    for (qsizetype i = 0; i < visible.size(); ++i) {
        const forms::ControlDef &a = visible[i]->definition();
        const std::string an = a.name.toStdString();
        ASSERT_TRUE(containers.contains(placeOf(a))) << an << " has no container " << placeOf(a).toStdString();
        EXPECT_TRUE(containers.value(placeOf(a)).contains(rectOf(a)))
            << an << " sticks out of " << placeOf(a).toStdString();
        for (qsizetype j = i + 1; j < visible.size(); ++j) {
            const forms::ControlDef &b = visible[j]->definition();
            if (placeOf(a) != placeOf(b) || listed(form.name(), a.name, b.name)) continue;
            EXPECT_FALSE(rectOf(a).intersects(rectOf(b))) << an << " overlaps " << b.name.toStdString();
        }
    }
}

TEST_P(EveryDialog, CaptionsStandLeftOfWhatTheyCaptionOnTheSameRow)
{
    forms::Form &form = loaded();
    const QList<forms::Control *> controls = form.controls();
    const auto sameRow = [](const forms::ControlDef &caption, const forms::ControlDef &box) {
        const int middle = caption.top + caption.height / 2;
        return middle >= box.top && middle <= box.top + box.height;
    };
    for (forms::Control *control : controls) {
        const forms::ControlDef &l = control->definition();
        if (l.kind != forms::Kind::Label || l.caption.isEmpty() || heading(form.name(), l.caption)) continue;
        SCOPED_TRACE(l.caption.toStdString());
        // A caption label named after its field stands left of that field.
        if (l.name.startsWith(QLatin1String("lbl"))) {
            if (forms::Control *box = form.control(l.name.mid(3))) {
                const forms::ControlDef &b = box->definition();
                EXPECT_EQ(placeOf(l), placeOf(b));
                EXPECT_LE(l.left + l.width, b.left) << "caption reaches into " << b.name.toStdString();
                EXPECT_TRUE(sameRow(l, b)) << "caption not on the row of " << b.name.toStdString();
                continue;
            }
        }
        // Any other caption has a control to its right on its row.
        bool captions = false;
        for (forms::Control *other : controls) {
            const forms::ControlDef &b = other->definition();
            captions |= other != control && placeOf(b) == placeOf(l) && b.left >= l.left + l.width && sameRow(l, b)
                        && b.caption.isEmpty();
        }
        EXPECT_TRUE(captions) << "nothing to the right of the caption";
    }
}

// On every tab, Tab goes from control to control row by row, left before right, and then leaves the tab
// for the button row; on a dialog without tabs it walks the controls of the form the same way.
TEST_P(EveryDialog, TabWalksEachTabRowByRow)
{
    forms::Form &form = loaded();
    forms::Control *tabs = form.control(QStringLiteral("MainTab"));
    form.show();
    // The control that holds the focus (a list's viewport belongs to its list).
    const auto nameOf = [&form](QWidget *focused) {
        const forms::Control *holder = testsupport::focusHolder(form, focused);
        return holder ? holder->name() : QStringLiteral("(other)");
    };
    // Without a tab control the form itself is the one page, its controls on no tab.
    const int firstTab = tabs ? 0 : -1, endTab = tabs ? tabs->tabs() : 0;
    for (int tab = firstTab; tab < endTab; ++tab) {
        SCOPED_TRACE(tabs ? tabs->tabCaption(tab).toStdString() : std::string("the form"));
        if (tabs) tabs->setTab(tab);
        QList<forms::Control *> onTab;
        for (forms::Control *control : form.controls()) {
            QWidget *w = control->widget();
            if (control->containerTab() == tab && focusable(control->definition()) && w && w->isVisible()
                && w->isEnabled())
                onTab << control;
        }
        if (onTab.isEmpty()) continue;
        const QList<forms::Control *> ordered = inGeometricOrder(onTab);
        ordered.first()->setFocus();
        QStringList walked{nameOf(form.window()->focusWidget())};
        for (qsizetype i = 1; i < ordered.size(); ++i) {
            QTest::keyClick(form.window()->focusWidget(), Qt::Key_Tab);
            walked << nameOf(form.window()->focusWidget());
        }
        EXPECT_EQ(walked, namesOf(ordered));
    }
    form.hide();
}

// Shown with the host's fonts, no caption is cut: labels hold their text, the tab strip all its tabs. A
// dialog without tabs is never shown, so nothing of it is drawn: it only tells its message.
TEST_P(EveryDialog, CaptionsAndTabsFitTheirPlaces)
{
    const bool hasTabs = loaded().control(QStringLiteral("MainTab")) != nullptr;
    bool shown = false;
    const Person::Action look = [&](forms::Form &form) {
        shown = true;
        for (forms::Control *control : form.controls()) {
            const forms::ControlDef &d = control->definition();
            if (d.kind != forms::Kind::Label || control->caption().isEmpty() || (d.flags & forms::AutoSizeFlag))
                continue;
            QWidget *w = control->widget();
            const int needed = QFontMetrics(w->font()).horizontalAdvance(control->caption());
            EXPECT_LE(needed, w->contentsRect().width())
                << control->name().toStdString() << " \"" << control->caption().toStdString() << "\" is cut";
        }
        if (forms::Control *tabs = form.control(QStringLiteral("MainTab"))) {
            const QTabBar *bar = tabs->widget()->findChild<QTabBar *>();
            ASSERT_NE(bar, nullptr);
            int width = 0;
            for (int i = 0; i < bar->count(); ++i) width += bar->tabRect(i).width();
            EXPECT_LE(width, tabs->widget()->width()) << "the tab strip scrolls";
            for (int i = 0; i < bar->count(); ++i) {
                const int text = QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i));
                EXPECT_LT(text, bar->tabRect(i).width()) << bar->tabText(i).toStdString() << " is cut";
            }
        }
        click(form, QStringLiteral("btnCancel"));
    };
    Person person(hasTabs ? QList<Person::Action>{look} : QList<Person::Action>{});
    editByName(GetParam(), dataList({}));
    EXPECT_EQ(shown, hasTabs);
    // A dialog without tabs tells its message instead.
    if (!hasTabs) {
        EXPECT_EQ(messages().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(DialogTable, EveryDialog, ::testing::ValuesIn(testsupport::dialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

// ---- the sample project's data lists

class SampleDataList : public LibraryTest, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        const QString home = sampleProjectHome();
        ASSERT_FALSE(home.isEmpty());
        db = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(
            db->Init(QDir(home).filePath(SampleProject + QLatin1Char('/') + hostkit::ProjectDatabaseFileName), 0));
    }
    void TearDown() override
    {
        db.reset();
        LibraryTest::TearDown();
    }
    hostkit::ProjectDatabasePtr db;
};

// What an item or a nested entry's item would bind to, if anything.
void expectBound(const forms::Form &form, const host::Variables &list, const QString &where,
                 const QString &entryField = QString())
{
    // A to/from connection is one row of the dialog's to/from list: its direction and the connected tag.
    const bool toFromRow = (entryField == QLatin1String("NEQUIP") || entryField == QLatin1String("PDIRECT"))
                           && form.control(QStringLiteral("ToFromList"));
    for (const host::ItemPtr &item : list.items()) {
        const QString field = ZodeUtil::FieldNameOf(item->name());
        if (item->value().typeName() == QLatin1String("Variables")) {
            expectBound(form, *item->value().as<host::Variables>(), where + item->name() + QLatin1Char(' '), field);
            continue;
        }
        if (ProtocolItems.contains(field.toUpper())) continue;
        if (toFromRow && (field == QLatin1String("ETAG") || field == QLatin1String("PDIRECT"))) continue;
        // The host gives every component its tag number and status; a dialog without the tag frame shows neither.
        if (!form.control(QStringLiteral("Tag_no")) && TagFrameItems.contains(field.toUpper())) continue;
        EXPECT_NE(form.control(field), nullptr) << where.toStdString() << item->name().toStdString()
                                                << " is shown by no control of " << form.name().toStdString();
    }
}

TEST_P(SampleDataList, EveryItemIsShownOrCarriedByTheProtocol)
{
    QString error;
    const QList<hostkit::ComponentRow> rows = hostkit::listComponents(*db, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(GetParam());
    ASSERT_NE(entry, nullptr);
    forms::Form &form = ZodeUtil::dialogObject(*entry);
    form.load();
    int components = 0;
    for (const hostkit::ComponentRow &row : rows) {
        if (row.tagType != GetParam()) continue;
        ++components;
        const host::VariablesPtr list = hostkit::buildDataList(*db, row.keytag, &error);
        ASSERT_TRUE(list) << error.toStdString();
        expectBound(form, *list, row.tagNo + QStringLiteral(": "));
    }
    form.unload();
    EXPECT_GT(components, 0) << "the sample project has no component of this tag type";
}

INSTANTIATE_TEST_SUITE_P(DialogTable, SampleDataList, ::testing::ValuesIn(testsupport::dialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

} // namespace
