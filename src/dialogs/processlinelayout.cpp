// The process line dialog as it stands on the screen: the line number frame, four tabs (the line's
// nominal data, its runs, its stream, its documents) and the button row.
#include "dialogs/processline.h"

#include "dialogs/sharedfields.h"
#include "streams/streamlists.h"

namespace ZodeUtil::declared {

using namespace fields;
using namespace streamfields;

namespace {

// One rule of a table: horizontal ones are members of "linRule", vertical ones of "linColumn".
FieldRow rule(const char *name, int index, int left, int top, int width, int height)
{
    return place(line(QString::fromLatin1(name)), left, top, width).withHeight(height).member(index);
}

TabDecl processData()
{
    constexpr int Left = 1380, Right = 5280, Width = 2355;
    return tab("", {{120, 1200}, {3840, 1380}},
               {
                   place(cmbService, Left, 480, 6270).withHeight(315),
                   place(Psz_nom, Left, 900, Width),
                   place(Popp_nom, Right, 900, Width),
                   place(cmbPspecNom, Left, 1320, Width).withHeight(312),
                   place(Popt_nom, Right, 1320, Width),
                   place(Ptestp, Left, 1740, Width),
                   place(Pmatl, Right, 1740, Width),
                   place(Pins, Left, 2160, Width),
                   place(Ptrc, Right, 2160, Width),
                   place(Pserv, 120, 2880, 375).hidden(),
                   place(Pspec_nom, 600, 2880, 315).hidden(),
               });
}

// The spec and the area belong to the run shown: they are filled again at every run switch.
TabDecl runData()
{
    constexpr int Left = 2580, Right = 5880, Width = 1800;
    return tab("Run Data", {{1740, 780}, {4440, 1380}},
               {
                   place(RunList, 120, 480, 1540).withHeight(3375),
                   place(Psz, Left, 480, Width),
                   place(Popp, Right, 480, Width),
                   place(cmbSpecs, Left, 900, Width).withHeight(312).followingEntry(),
                   place(Popt, Right, 900, Width),
                   place(Pclass, Left, 1320, Width),
                   place(Pflow, Right, 1320, Width),
                   place(cmbAreas, Left, 1770, Width).withHeight(312).followingEntry(),
                   place(ToFromList, Left, 2160, 4995).withHeight(1620),
                   place(Pspec, 1680, 2760, 315).hidden(),
                   place(Parea, 2040, 2760, 315).hidden(),
               });
}

TabDecl streamData()
{
    // The details of the chosen operating mode: a column of single values, and a small table of the
    // liquid and vapour values with its row captions at 4560.
    constexpr int DetailCaption = 1815, DetailCaptionWidth = 1230, Detail = 3060, DetailWidth = 1440;
    constexpr int RowCaption = 4560, RowCaptionWidth = 880, Liquid = 5460, Vapor = 6420, CellWidth = 675;
    constexpr int LabelHeight = 255;
    const auto detail = [&](const QString &name, const char *caption, int top) {
        return place(value(name, caption), Detail, top, DetailWidth)
            .withHeight(LabelHeight)
            .captionAt(DetailCaption, DetailCaptionWidth);
    };
    const QString liquid = QStringLiteral("lblLiquid"), vapour = QStringLiteral("lblVapor");
    const auto cell = [&](const QString &name, const char *caption, int left, int top) {
        return place(value(name, caption), left, top, CellWidth)
            .withHeight(LabelHeight)
            .captionAt(RowCaption, RowCaptionWidth)
            .under(left == Liquid ? liquid : vapour);
    };
    // A vapour value in the row of a liquid one, named by the row's caption.
    const auto vapourOf = [&](const FieldRow &liquidCell, const QString &name) {
        return cell(name, "", Vapor, liquidCell.top).sharingCaptionOf(liquidCell);
    };
    const FieldRow flow = cell(Flow_liq, "Flow:", Liquid, 1800);
    const FieldRow density = cell(Dens_liq, "Density:", Liquid, 2100);
    const FieldRow viscosity = cell(Visc_liq, "Viscosity:", Liquid, 2400);
    TabDecl stream =
        tab("Stream Data", {{120, 1200}},
            {
                place(choice(StreamNoList, "Stream No:"), 1380, 480, 2955).showingOtherFields(),
                place(hidden(Stream_no, 16), 4560, 480, 1212).hidden(),
                place(button(QStringLiteral("btnStreamManager"), "Stream Manager..."), 6000, 480, 1620),
                place(choice(DesignCondition, "Design Case:"), 1380, 900, 2955).showingOtherFields(),
                place(hidden(Stream_id, 16), 4560, 780, 1212).hidden(),
                place(hidden(StrCond_ID, 16), 4560, 1080, 1212).hidden(),
                place(heading(QStringLiteral("lblStreamCases"), "Stream Cases"), 120, 1440, 1635).withHeight(240),
                place(heading(liquid, "Liquid"), Liquid, 1560, CellWidth).withHeight(195),
                place(heading(vapour, "Vapor"), Vapor, 1560, CellWidth).withHeight(195),
                detail(Mode_desc, "Description:", 1620),
                place(list(Oper_mode), 120, 1680, 1635).withHeight(1815).showingOtherFields(),
                flow,
                vapourOf(flow, Flow_vap),
                detail(Fluid_code, "Fluid Code:", 1920),
                density,
                vapourOf(density, Dens_vap),
                detail(Fluid_desc, "Fluid Desc:", 2220),
                viscosity,
                vapourOf(viscosity, Visc_vap),
                detail(Flow_norm, "Normal Flow:", 2520),
                cell(Mw_vap, "Mole Wgt:", Vapor, 2700),
                detail(Oper_press, "Oper Press:", 2820),
                detail(Oper_temp, "Oper Temp:", 3120),
                place(value(Fluid_phas, "Fluid Phase:"), 5640, 3120, 1155)
                    .withHeight(LabelHeight)
                    .captionAt(RowCaption, 1020),
            });
    // The liquid and vapour table framed by rules, its headers ruled off; each rule runs in the gap
    // between the labels it separates, a pixel or more clear of every box.
    constexpr int TableLeft = 4515, TableRight = 7110, TableTop = 1530, TableBottom = 3000, Rule = 30;
    constexpr int Across = TableRight - TableLeft + Rule, Down = TableBottom - TableTop + Rule;
    stream.rows << rule("linRule", 0, TableLeft, TableTop, Across, Rule)
                << rule("linRule", 1, TableLeft, 1755, Across, Rule)
                << rule("linRule", 2, TableLeft, TableBottom, Across, Rule);
    int column = 0;
    for (int x : {TableLeft, 6262, TableRight}) stream.rows << rule("linColumn", column++, x, TableTop, Rule, Down);
    return stream;
}

DialogFrame processFrame()
{
    DialogFrame frame;
    frame.width = 8115;
    frame.height = 5580;
    frame.tagFrameCaption = QStringLiteral("Line Number");
    frame.tabWidth = 7815;
    frame.tabHeight = 3975;
    frame.buttonTop = 5160;
    frame.buttonLeft = 1980;
    DocumentsTabLayout &docs = frame.documents;
    docs.listWidth = 6375;
    docs.listHeight = 2205;
    docs.buttonLeft = 6600;
    docs.buttonStep = 400;
    docs.detailTop = 2940;
    docs.descWidth = 6375 - 1020;
    docs.fnameWidth = 2900;
    docs.typeWidth = 2900;
    docs.rightCaptionLeft = 4140;
    docs.rightValueLeft = 5280;
    return frame;
}

} // namespace

DialogDecl Qm_Process()
{
    DialogDecl d = dialog("Qm_Process", "Process Data", processFrame(), {processData(), runData(), streamData()});
    // Without the edit options the families stay unfilled; the dialog is shown all the same.
    d.optionErrors = LoadErrors::Raised;
    return d;
}

} // namespace ZodeUtil::declared
