// The equipment dialogs: a two-column field grid on the first tab, the nozzle list for the kinds that
// carry nozzles, and the motor with the pick of the equipment it drives.
#include "dialogs/declared.h"
#include "dialogs/sharedfields.h"
#include "dialogs/sharedtabs.h"

namespace ZodeUtil::declared {

using namespace fields;

namespace {

constexpr int LeftBox = 1380;
constexpr int RightBox = 4560;
constexpr int BoxWidth = 1392;
constexpr int AcrossBoth = 4572;

// The pair of fields of one row; an empty name leaves that side empty.
QVector<FieldRow> pair(int top, const Field &left, const Field &right)
{
    QVector<FieldRow> rows{place(left, LeftBox, top, BoxWidth)};
    if (!right.name.isEmpty()) rows << place(right, RightBox, top, BoxWidth);
    return rows;
}

// The first tab of the nine equipment kinds: the kind's own pair of fields on row 2580, when it has one,
// pushes the maker's fields down to row 3000.
TabDecl equipmentTab(const Field &ownLeft = {}, const Field &ownRight = {})
{
    TabDecl first = tab("", {{120, 1032}, {3420, 1092}}, {place(Edesc, LeftBox, 480, AcrossBoth)});
    first.rows << pair(900, Eserv, Earea) << pair(1320, Ematl, text("Eopp", "Oper Press", 8))
               << pair(1740, Eins, text("Eopt", "Oper Temp", 8))
               << pair(2160, Ereqno, text("Edwgpipe", "Pipe Dwg.", 16));
    int makerRow = 2580;
    if (!ownLeft.name.isEmpty()) {
        first.rows << pair(2580, ownLeft, ownRight);
        makerRow = 3000;
    }
    first.rows << pair(makerRow, Manufact, Model);
    return first;
}

const Field Elng = text("Elng", "Length", 8);
const Field Edia = text("Edia", "Diameter", 8);

DialogDecl equipment(const char *className, const char *caption, TabDecl first, int nozzleListHeight,
                     LoadErrors loadErrors = LoadErrors::Ignored)
{
    QVector<TabDecl> tabs{std::move(first)};
    if (nozzleListHeight > 0) tabs << tabs::nozzles(nozzleListHeight);
    DialogDecl d = dialog(className, caption, DialogFrame{}, std::move(tabs));
    d.loadErrors = loadErrors;
    return d;
}

constexpr int NozzleList = 1425;

} // namespace

// The four kinds whose translation failure at load is the caller's error: Qm_Equip, Qm_EqTnk,
// Qm_EqPmp, Qm_EqTwr.
DialogDecl Qm_EqDrm() { return equipment("Qm_EqDrm", "Drum Data", equipmentTab(Elng, Edia), NozzleList); }
DialogDecl Qm_Equip()
{
    return equipment("Qm_Equip", "Equipment Data", equipmentTab(), NozzleList, LoadErrors::Raised);
}
DialogDecl Qm_EqTnk()
{
    return equipment("Qm_EqTnk", "Tank Data", equipmentTab(Elng, Edia), NozzleList, LoadErrors::Raised);
}
DialogDecl Qm_EqVes() { return equipment("Qm_EqVes", "Vessel Data", equipmentTab(Elng, Edia), NozzleList); }
DialogDecl Qm_EqDrv() { return equipment("Qm_EqDrv", "Driver Data", equipmentTab(), 0); }
DialogDecl Qm_EqExc()
{
    return equipment("Qm_EqExc", "Exchanger Data",
                     equipmentTab(text("Esurf", "Surface Area", 10), text("Eufac", "U Factor", 10)), NozzleList);
}
// Pumps carry flow and power and a shorter nozzle list.
DialogDecl Qm_EqPmp()
{
    return equipment("Qm_EqPmp", "Pump Data", equipmentTab(text("Eflow", "Flow", 10), Epow), 1230, LoadErrors::Raised);
}
DialogDecl Qm_EqTwr()
{
    return equipment("Qm_EqTwr", "Tower Data", equipmentTab(Elng, Edia), NozzleList, LoadErrors::Raised);
}
DialogDecl Qm_EqMix() { return equipment("Qm_EqMix", "Mixer Data", equipmentTab(), NozzleList); }

// The motor names the equipment it drives instead of carrying nozzles; its right-hand captions are wider.
DialogDecl Qm_Motor()
{
    TabDecl first = tab("", {{120, 1032}, {3300, 1212}},
                        {
                            place(Edesc, LeftBox, 480, AcrossBoth),
                            place(text(QStringLiteral("Etag"), "Driven Equip", 24), LeftBox, 900, BoxWidth)
                                .withPicker(tabs::assocEquipmentPicker(QStringLiteral("EQUIP_ID"), 2840, 900)),
                            place(Earea, RightBox, 900, BoxWidth),
                        });
    first.rows << pair(1320, Eserv, Epow) << pair(1740, Ematl, text("Evolt", "Voltage", 8))
               << pair(2160, Eins, text("Eamp", "Amps", 8))
               << pair(2580, Ereqno, text("Enclass", "Enclosure Class", 16)) << pair(3000, Manufact, Model);
    return equipment("Qm_Motor", "Motor Data", first, 0);
}

} // namespace ZodeUtil::declared
