/*
 * Builds the control table of an equipment dialog from a small shape description and hands it to
 * ComponentDialog, which wires the shared handlers. The shape decides two things: whether a pair
 * of fields is inserted above the maker's row, and whether there is a nozzle tab. The table and
 * the click handler test the nozzle height in the same way and have to keep agreeing.
 */
#include "dialogs/equipmentdialog.h"

#include "dialogs/standardlayout.h"

namespace ZodeUtil {

using layout::Field;
using layout::FieldRow;

static QVector<FieldRow> firstTabRows(const EquipmentLayout &shape)
{
    QVector<FieldRow> rows{
        {480, {QStringLiteral("Edesc"), QStringLiteral("Description"), 35, 4572}, {}},
        {900, {QStringLiteral("Eserv"), QStringLiteral("Service"), 20},
            {QStringLiteral("Earea"), QStringLiteral("Area"), 4}},
        {1320, {QStringLiteral("Ematl"), QStringLiteral("Material"), 10},
            {QStringLiteral("Eopp"), QStringLiteral("Oper Press"), 8}},
        {1740, {QStringLiteral("Eins"), QStringLiteral("Insulation"), 12},
            {QStringLiteral("Eopt"), QStringLiteral("Oper Temp"), 8}},
        {2160, {QStringLiteral("Ereqno"), QStringLiteral("Req No."), 16},
            {QStringLiteral("Edwgpipe"), QStringLiteral("Pipe Dwg."), 16}},
    };
    // The maker's fields take row 2580 unless the dialog's own pair stands there, which moves them
    // one step of 420 down to 3000. Only the left name is tested, so a pair with just a right
    // field is not placed.
    int makerRow = 2580;
    if (!shape.ownLeft.name.isEmpty()) {
        rows.append({2580, shape.ownLeft, shape.ownRight});
        makerRow = 3000;
    }
    rows.append({makerRow, {QStringLiteral("Manufact"), QStringLiteral("Manufacturer"), 25},
        {QStringLiteral("Model"), QStringLiteral("Model No"), 25}});
    return rows;
}

forms::ControlTable EquipmentDialog::tableFor(const EquipmentLayout &shape)
{
    const bool nozzles = shape.nozzleListHeight > 0;
    QStringList tabs{shape.caption};
    if (nozzles) tabs << QStringLiteral("Nozzles");
    tabs << QStringLiteral("Associated Docs");

    forms::ControlTable table = layout::tagFrame();
    table << layout::mainTab(tabs) << layout::fieldGrid(0, firstTabRows(shape));
    if (nozzles) table << layout::nozzlesTab(1, shape.nozzleListHeight);
    // The documents tab is last: index 2 with nozzles, 1 without.
    table << layout::associatedDocsTab(static_cast<int>(tabs.size()) - 1) << layout::buttonRow();
    return table;
}

// tableFor is static because it runs before the base class is constructed.
EquipmentDialog::EquipmentDialog(QString className, const EquipmentLayout &shape, LoadErrors loadErrors)
    : ComponentDialog(std::move(className), layout::dialogDef(shape.caption), tableFor(shape), loadErrors)
{
    if (shape.nozzleListHeight > 0)
        onClick(
            QStringLiteral("Noztag"), [this] { selectListRow(QStringLiteral("NOZKEY"), QStringLiteral("Noztag")); });
}

} // namespace ZodeUtil
