// The ten equipment dialogs as a person sees them: caption, tabs, fields with their captions and limits,
// the shared frame, buttons and document tab, and a layout in which nothing overlaps or sticks out.
#include "support/librarytest.h"

#include "entry/dialogtable.h"
#include "forms/control.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QWidget>

using namespace librarytest;

namespace {

struct FieldCase {
    const char *name;
    const char *caption;
    int maxLength;
    int top;
    bool right; // right column
    int width = 1392;
};

struct DialogCase {
    const char *dialogName;
    const char *className;
    const char *caption;
    QStringList tabs;
    QVector<FieldCase> fields;
    int nozzleListHeight; // 0: no "Nozzles" tab
};

void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.className; }

QVector<FieldCase> commonRows(QVector<FieldCase> ownPair)
{
    QVector<FieldCase> rows{
        {"Edesc", "Description", 35, 480, false, 4572},
        {"Eserv", "Service", 20, 900, false},
        {"Earea", "Area", 4, 900, true},
        {"Ematl", "Material", 10, 1320, false},
        {"Eopp", "Oper Press", 8, 1320, true},
        {"Eins", "Insulation", 12, 1740, false},
        {"Eopt", "Oper Temp", 8, 1740, true},
        {"Ereqno", "Req No.", 16, 2160, false},
        {"Edwgpipe", "Pipe Dwg.", 16, 2160, true},
    };
    const int makerRow = ownPair.isEmpty() ? 2580 : 3000;
    rows << ownPair;
    rows << FieldCase{"Manufact", "Manufacturer", 25, makerRow, false}
         << FieldCase{"Model", "Model No", 25, makerRow, true};
    return rows;
}

QStringList tabsOf(const char *caption, bool nozzles)
{
    QStringList tabs{QString::fromLatin1(caption)};
    if (nozzles) tabs << QStringLiteral("Nozzles");
    return tabs << QStringLiteral("Associated Docs");
}

const QVector<FieldCase> LengthDiameter{{"Elng", "Length", 8, 2580, false}, {"Edia", "Diameter", 8, 2580, true}};

QVector<DialogCase> cases()
{
    return {
        {"QM_EQDRM", "Qm_EqDrm", "Drum Data", tabsOf("Drum Data", true), commonRows(LengthDiameter), 1425},
        {"QM_EQUIP", "Qm_Equip", "Equipment Data", tabsOf("Equipment Data", true), commonRows({}), 1425},
        {"QM_EQTNK", "Qm_EqTnk", "Tank Data", tabsOf("Tank Data", true), commonRows(LengthDiameter), 1425},
        {"QM_EQVES", "Qm_EqVes", "Vessel Data", tabsOf("Vessel Data", true), commonRows(LengthDiameter), 1425},
        {"QM_EQDRV", "Qm_EqDrv", "Driver Data", tabsOf("Driver Data", false), commonRows({}), 0},
        {"QM_EQEXC", "Qm_EqExc", "Exchanger Data", tabsOf("Exchanger Data", true),
         commonRows({{"Esurf", "Surface Area", 10, 2580, false}, {"Eufac", "U Factor", 10, 2580, true}}), 1425},
        {"QM_EQPMP", "Qm_EqPmp", "Pump Data", tabsOf("Pump Data", true),
         commonRows({{"Eflow", "Flow", 10, 2580, false}, {"Epow", "Power", 8, 2580, true}}), 1230},
        {"QM_EQTWR", "Qm_EqTwr", "Tower Data", tabsOf("Tower Data", true), commonRows(LengthDiameter), 1425},
        {"QM_EQMIX", "Qm_EqMix", "Mixer Data", tabsOf("Mixer Data", true), commonRows({}), 1425},
        {"QM_MOTOR",
         "Qm_Motor",
         "Motor Data",
         tabsOf("Motor Data", false),
         {
             {"Edesc", "Description", 35, 480, false, 4572},
             {"Etag", "Driven Equip", 24, 900, false},
             {"Earea", "Area", 4, 900, true},
             {"Eserv", "Service", 20, 1320, false},
             {"Epow", "Power", 8, 1320, true},
             {"Ematl", "Material", 10, 1740, false},
             {"Evolt", "Voltage", 8, 1740, true},
             {"Eins", "Insulation", 12, 2160, false},
             {"Eamp", "Amps", 8, 2160, true},
             {"Ereqno", "Req No.", 16, 2580, false},
             {"Enclass", "Enclosure Class", 16, 2580, true},
             {"Manufact", "Manufacturer", 25, 3000, false},
             {"Model", "Model No", 25, 3000, true},
         },
         0},
    };
}

QRect rectOf(const forms::ControlDef &d) { return QRect(d.left, d.top, d.width, d.height); }

// The controls of one container (a frame, one tab, or the form itself), keyed "container/tab".
QString placeOf(const forms::ControlDef &d) { return d.container + QLatin1Char('/') + QString::number(d.tab); }

class EquipmentLayout : public LibraryTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    forms::Form &loaded()
    {
        const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(QString::fromLatin1(GetParam().dialogName));
        if (!entry) throw std::runtime_error("dialog name not in the table");
        forms::Form &form = ZodeUtil::dialogObject(*entry);
        if (!form.isLoaded()) form.load();
        return form;
    }
};

TEST_P(EquipmentLayout, CaptionTabsAndStandardControls)
{
    const DialogCase &c = GetParam();
    forms::Form &form = loaded();
    EXPECT_EQ(form.name(), QString::fromLatin1(c.className));
    EXPECT_EQ(form.caption(), QString::fromLatin1(c.caption));
    EXPECT_EQ(form.width(), 6405);
    EXPECT_EQ(form.height(), 5175);

    forms::Control &tabs = form.at(QStringLiteral("MainTab"));
    QStringList shown;
    for (int i = 0; i < tabs.tabs(); ++i) shown << tabs.tabCaption(i);
    EXPECT_EQ(shown, c.tabs);

    struct Standard {
        const char *name;
        forms::Kind kind;
        int left, top, width, maxLength;
        const char *caption;
    };
    const Standard standard[] = {
        {"Tag_no", forms::Kind::TextBox, 180, 300, 3192, 24, ""},
        {"Proj_stat", forms::Kind::TextBox, 4620, 300, 1332, 16, ""},
        {"btnOk", forms::Kind::CommandButton, 1260, 4740, 1140, 0, "OK"},
        {"btnCancel", forms::Kind::CommandButton, 2700, 4740, 1140, 0, "Cancel"},
        {"btnHelp", forms::Kind::CommandButton, 4140, 4740, 1140, 0, "Help"},
        {"Doc_name", forms::Kind::ListBox, 120, 480, 4572, 0, ""},
        {"btnView", forms::Kind::CommandButton, 4860, 480, 1140, 0, "View..."},
        {"btnAddLink", forms::Kind::CommandButton, 4860, 900, 1140, 0, "Add Link..."},
        {"btnDeleteLink", forms::Kind::CommandButton, 4860, 1320, 1140, 0, "Delete Link"},
        {"Doc_desc", forms::Kind::Label, 1140, 2220, 3552, 0, ""},
        {"Doc_fname", forms::Kind::Label, 1140, 2520, 1524, 0, ""},
        {"Regapp", forms::Kind::Label, 4080, 2520, 1092, 0, ""},
        {"Doc_type", forms::Kind::Label, 1140, 2820, 612, 0, ""},
        {"Doc_id", forms::Kind::Label, 4080, 2820, 1092, 0, ""},
    };
    for (const Standard &s : standard) {
        SCOPED_TRACE(s.name);
        const forms::ControlDef &d = form.at(QString::fromLatin1(s.name)).definition();
        EXPECT_EQ(d.kind, s.kind);
        EXPECT_EQ(QRect(d.left, d.top, d.width, 0), QRect(s.left, s.top, s.width, 0));
        EXPECT_EQ(d.maxLength, s.maxLength);
        EXPECT_EQ(d.caption, QString::fromLatin1(s.caption));
    }
    EXPECT_EQ(form.at(QStringLiteral("Tag_no")).container()->caption(), QStringLiteral("Tag Number"));
    EXPECT_TRUE(form.at(QStringLiteral("btnOk")).definition().flags & forms::DefaultButton);
    EXPECT_TRUE(form.at(QStringLiteral("btnCancel")).definition().flags & forms::CancelButton);
    const forms::ControlDef &docs = form.at(QStringLiteral("Doc_name")).definition();
    EXPECT_EQ(docs.tab, c.tabs.size() - 1);
    EXPECT_EQ(docs.columns, 3);
    for (const char *valueLabel : {"Doc_desc", "Doc_fname", "Regapp", "Doc_type", "Doc_id"})
        EXPECT_EQ(form.at(QString::fromLatin1(valueLabel)).containerTab(), c.tabs.size() - 1) << valueLabel;

    // Caption labels by what they say: the frame's "Status" and the document tab's field captions.
    const struct {
        const char *caption;
        int tab; // -1: in the tag frame
        int left, top;
    } captions[] = {
        {"Status", -1, 3960, 360},
        {"Description:", int(c.tabs.size() - 1), 120, 2220},
        {"Filename:", int(c.tabs.size() - 1), 120, 2520},
        {"Parent App:", int(c.tabs.size() - 1), 2940, 2520},
        {"Type:", int(c.tabs.size() - 1), 120, 2820},
        {"Doc Number:", int(c.tabs.size() - 1), 2940, 2820},
    };
    for (const auto &expected : captions) {
        SCOPED_TRACE(expected.caption);
        const forms::Control *found = nullptr;
        for (forms::Control *control : form.controls())
            if (control->kind() == forms::Kind::Label && control->caption() == QString::fromLatin1(expected.caption)
                && control->containerTab() == expected.tab)
                found = control;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(QPoint(found->definition().left, found->definition().top), QPoint(expected.left, expected.top));
        if (expected.tab < 0) {
            EXPECT_EQ(found->container(), form.at(QStringLiteral("Tag_no")).container());
        }
    }
}

TEST_P(EquipmentLayout, FirstTabFieldsWithCaptionsToTheirLeft)
{
    const DialogCase &c = GetParam();
    forms::Form &form = loaded();
    const bool motor = QString::fromLatin1(c.className) == QLatin1String("Qm_Motor");
    for (const FieldCase &f : c.fields) {
        SCOPED_TRACE(f.name);
        forms::Control &box = form.at(QString::fromLatin1(f.name));
        const forms::ControlDef &d = box.definition();
        EXPECT_EQ(box.kind(), forms::Kind::TextBox);
        EXPECT_EQ(box.containerTab(), 0);
        EXPECT_EQ(d.maxLength, f.maxLength);
        EXPECT_EQ(rectOf(d), QRect(f.right ? 4560 : 1380, f.top, f.width, 312));

        // The caption label of a field stands on its row, 60 below the box top, left of the box.
        const forms::Control *caption = nullptr;
        for (forms::Control *control : form.controls()) {
            if (control->kind() == forms::Kind::Label && control->caption() == QString::fromLatin1(f.caption)
                && control->containerTab() == 0)
                caption = control;
        }
        ASSERT_NE(caption, nullptr) << "no caption label " << f.caption;
        const forms::ControlDef &l = caption->definition();
        const int labelLeft = f.right ? (motor ? 3300 : 3420) : 120;
        const int labelWidth = f.right ? (motor ? 1212 : 1092) : 1032;
        EXPECT_EQ(QRect(l.left, l.top, l.width, 0), QRect(labelLeft, f.top + 60, labelWidth, 0));
        EXPECT_LE(l.left + l.width, d.left);
    }
    if (motor) {
        const forms::ControlDef &picker = form.at(QStringLiteral("cmdAssocEqp")).definition();
        EXPECT_EQ(picker.kind, forms::Kind::CommandButton);
        EXPECT_EQ(picker.caption, QStringLiteral("..."));
        EXPECT_EQ(picker.tab, 0);
        EXPECT_EQ(rectOf(picker), QRect(2840, 900, 375, 255));
    }
    // Nothing but the listed fields, their captions and the motor's picker button on the first tab.
    int onFirstTab = 0;
    for (forms::Control *control : form.controls()) onFirstTab += control->containerTab() == 0 ? 1 : 0;
    EXPECT_EQ(onFirstTab, 2 * c.fields.size() + (motor ? 1 : 0));
}

TEST_P(EquipmentLayout, NozzleTab)
{
    const DialogCase &c = GetParam();
    forms::Form &form = loaded();
    if (c.nozzleListHeight == 0) {
        EXPECT_EQ(form.control(QStringLiteral("Noztag")), nullptr);
        return;
    }
    const forms::Control &list = form.at(QStringLiteral("Noztag"));
    EXPECT_EQ(list.kind(), forms::Kind::ListBox);
    EXPECT_EQ(list.containerTab(), 1);
    EXPECT_EQ(rectOf(list.definition()), QRect(120, 480, 1752, c.nozzleListHeight));

    struct Value {
        const char *caption, *field;
        int top;
        bool right;
    };
    const Value values[] = {
        {"Line No:", "Ltag", 540, false}, {"Run:", "Run_name", 540, true},    {"Type:", "Ndirect", 840, false},
        {"Size:", "Psz", 840, true},      {"Service:", "Pserv", 1140, false}, {"Spec:", "Pspec", 1140, true},
    };
    for (const Value &v : values) {
        SCOPED_TRACE(v.field);
        const forms::ControlDef &d = form.at(QString::fromLatin1(v.field)).definition();
        EXPECT_EQ(d.kind, forms::Kind::Label);
        EXPECT_EQ(d.tab, 1);
        EXPECT_EQ(QRect(d.left, d.top, d.width, 0), QRect(v.right ? 4920 : 2940, v.top, v.right ? 972 : 1032, 0));
        bool captioned = false;
        for (forms::Control *control : form.controls()) {
            const forms::ControlDef &l = control->definition();
            captioned |= l.kind == forms::Kind::Label && l.caption == QString::fromLatin1(v.caption) && l.tab == 1
                         && l.top == v.top && l.left == (v.right ? 4260 : 2160);
        }
        EXPECT_TRUE(captioned) << "no caption " << v.caption;
    }
}

TEST_P(EquipmentLayout, NothingOverlapsAndEverythingFits)
{
    forms::Form &form = loaded();
    QHash<QString, QRect> containers{{QStringLiteral("/-1"), QRect(0, 0, form.width(), form.height())}};
    for (forms::Control *control : form.controls()) {
        const forms::ControlDef &d = control->definition();
        if (d.kind == forms::Kind::Frame)
            containers.insert(d.name + QStringLiteral("/-1"), QRect(0, 0, d.width, d.height));
        if (d.kind == forms::Kind::TabControl) {
            for (int tab = 0; tab < control->tabs(); ++tab)
                containers.insert(d.name + QLatin1Char('/') + QString::number(tab), QRect(0, 0, d.width, d.height));
        }
    }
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
    const DialogCase &c = GetParam();
    forms::Form &form = loaded();
    form.show();
    form.at(QStringLiteral("MainTab")).setTab(0);

    QStringList expected; // from the description on, which has the focus first
    for (const FieldCase &f : c.fields.mid(1)) {
        expected << QString::fromLatin1(f.name);
        if (QLatin1String(f.name) == QLatin1String("Etag")) expected << QStringLiteral("cmdAssocEqp");
    }
    expected << QStringLiteral("btnOk") << QStringLiteral("btnCancel") << QStringLiteral("btnHelp")
             << QStringLiteral("Tag_no") << QStringLiteral("Proj_stat") << QStringLiteral("MainTab")
             << QStringLiteral("Edesc");

    // The control whose widget has the focus, or the innermost one that holds it (a list's viewport).
    const auto nameOf = [&form](QWidget *focused) {
        const forms::Control *holder = nullptr;
        for (forms::Control *control : form.controls()) {
            QWidget *w = control->widget();
            if (!focused || !w || (w != focused && !w->isAncestorOf(focused))) continue;
            if (!holder || holder->widget()->isAncestorOf(w)) holder = control;
        }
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

INSTANTIATE_TEST_SUITE_P(TenDialogs, EquipmentLayout, ::testing::ValuesIn(cases()),
                         [](const auto &test) { return std::string(test.param.className); });

} // namespace
