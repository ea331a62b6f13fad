// The process line dialog as it stands on the screen: the line number frame, four tabs (the line's
// nominal data, its runs, its stream, its documents) and the button row.
#include "dialogs/processline.h"

#include "dialogs/sharedfields.h"

namespace ZodeUtil::declared {

using namespace fields;

namespace {

Field family(const char *name, const char *caption)
{
    return Field{FieldKind::ComboFamily, QString::fromLatin1(name), QString::fromLatin1(caption), 0};
}
Field choice(const char *name, const char *caption)
{
    return Field{FieldKind::DropDownList, QString::fromLatin1(name), QString::fromLatin1(caption), 0};
}
Field heading(const char *name, const char *caption)
{
    return Field{FieldKind::Heading, QString::fromLatin1(name), QString::fromLatin1(caption), 0};
}
Field button(const char *name, const char *caption)
{
    return Field{FieldKind::Button, QString::fromLatin1(name), QString::fromLatin1(caption), 0};
}
// One rule of a table: horizontal ones are members of "linRule", vertical ones of "linColumn".
FieldRow rule(const char *name, int index, int left, int top, int width, int height)
{
    return place(Field{FieldKind::Line, QString::fromLatin1(name), QString(), 0}, left, top, width)
        .withHeight(height)
        .member(index);
}
FieldRow hiddenText(const char *name, int maxLength, int left, int top, int width)
{
    return place(text(name, "", maxLength), left, top, width).hidden();
}

TabDecl processData()
{
    TabDecl tab;
    tab.captions = {{120, 1200}, {3840, 1380}};
    constexpr int Left = 1380, Right = 5280, Width = 2355;
    tab.rows << place(family("cmbService", "Service"), Left, 480, 6270).withHeight(315)
             << place(text("Psz_nom", "Nom Size", 10), Left, 900, Width)
             << place(text("Popp_nom", "Nom Op Press", 8), Right, 900, Width)
             << place(family("cmbPspecNom", "Nom Spec"), Left, 1320, Width).withHeight(312)
             << place(text("Popt_nom", "Nom Op Temp", 8), Right, 1320, Width)
             << place(text("Ptestp", "Test Press", 8), Left, 1740, Width)
             << place(text("Pmatl", "Material", 10), Right, 1740, Width)
             << place(text("Pins", "Insulation", 12), Left, 2160, Width)
             << place(text("Ptrc", "Trace", 8), Right, 2160, Width) << hiddenText("Pserv", 20, 120, 2880, 375)
             << hiddenText("Pspec_nom", 10, 600, 2880, 315);
    return tab;
}

TabDecl runData()
{
    TabDecl tab;
    tab.caption = QStringLiteral("Run Data");
    tab.captions = {{1740, 780}, {4440, 1380}};
    constexpr int Left = 2580, Right = 5880, Width = 1800;
    tab.rows << place(list("Run_name"), 120, 480, 1540).withHeight(3375)
             << place(text("Psz", "Size", 10), Left, 480, Width)
             << place(text("Popp", "Oper Pressure", 8), Right, 480, Width)
             << place(family("cmbSpecs", "Spec"), Left, 900, Width).withHeight(312)
             << place(text("Popt", "Oper Temp.", 8), Right, 900, Width)
             << place(text("Pclass", "Class", 10), Left, 1320, Width)
             << place(text("Pflow", "Flow", 10), Right, 1320, Width)
             << place(family("cmbAreas", "Area"), Left, 1770, Width).withHeight(312)
             << place(list("ToFromList"), Left, 2160, 4995).withHeight(1620).withCaption(QStringLiteral("To/From"))
             << hiddenText("Pspec", 10, 1680, 2760, 315) << hiddenText("Parea", 4, 2040, 2760, 315);
    return tab;
}

TabDecl streamData()
{
    TabDecl tab;
    tab.caption = QStringLiteral("Stream Data");
    tab.captions = {{120, 1200}};
    // The details of the chosen operating mode: a column of single values, and a small table of the
    // liquid and vapour values with its row captions at 4560.
    constexpr int DetailCaption = 1785, DetailCaptionWidth = 1260, Detail = 3060, DetailWidth = 1440;
    constexpr int RowCaption = 4560, RowCaptionWidth = 880, Liquid = 5460, Vapor = 6420, CellWidth = 675;
    constexpr int LabelHeight = 255;
    const auto detail = [&](const char *name, const char *caption, int top) {
        return place(value(name, caption), Detail, top, DetailWidth)
            .withHeight(LabelHeight)
            .captionAt(DetailCaption, DetailCaptionWidth);
    };
    const auto cell = [&](const char *name, const char *caption, int left, int top) {
        return place(value(name, caption), left, top, CellWidth)
            .withHeight(LabelHeight)
            .captionAt(RowCaption, RowCaptionWidth);
    };
    tab.rows << place(choice("StreamNoList", "Stream No:"), 1380, 480, 2955).showingOtherFields()
             << hiddenText("Stream_no", 16, 4560, 480, 1212)
             << place(button("btnStreamManager", "Stream Manager..."), 6000, 480, 1620)
             << place(choice("DesignCondition", "Design Case:"), 1380, 900, 2955).showingOtherFields()
             << hiddenText("Stream_id", 16, 4560, 780, 1212) << hiddenText("StrCond_ID", 16, 4560, 1080, 1212)
             << place(heading("lblStreamCases", "Stream Cases"), 120, 1440, 1635).withHeight(240)
             << place(heading("lblLiquid", "Liquid"), Liquid, 1560, CellWidth).withHeight(210)
             << place(heading("lblVapor", "Vapor"), Vapor, 1560, CellWidth).withHeight(210)
             << detail("Mode_desc", "Description:", 1620)
             << place(list("Oper_mode"), 120, 1680, 1635).withHeight(1815).showingOtherFields()
             << cell("Flow_liq", "Flow:", Liquid, 1800) << cell("Flow_vap", "", Vapor, 1800)
             << detail("Fluid_code", "Fluid Code:", 1920) << cell("Dens_liq", "Density:", Liquid, 2100)
             << cell("Dens_vap", "", Vapor, 2100) << detail("Fluid_desc", "Fluid Desc:", 2220)
             << cell("Visc_liq", "Viscosity:", Liquid, 2400) << cell("Visc_vap", "", Vapor, 2400)
             << detail("Flow_norm", "Normal Flow:", 2520) << cell("Mw_vap", "Mole Wgt:", Vapor, 2700)
             << detail("Oper_press", "Oper Press:", 2820) << detail("Oper_temp", "Oper Temp:", 3120)
             << place(value("Fluid_phas", "Fluid Phase:"), 5640, 3120, 1155)
                    .withHeight(LabelHeight)
                    .captionAt(RowCaption, 1020);
    // The liquid and vapour table framed by rules, its headers ruled off; each rule runs in the gap
    // between the labels it separates.
    constexpr int TableLeft = 4515, TableRight = 7110, TableTop = 1530, TableBottom = 2960, Rule = 30;
    constexpr int Across = TableRight - TableLeft + Rule, Down = TableBottom - TableTop + Rule;
    tab.rows << rule("linRule", 0, TableLeft, TableTop, Across, Rule)
             << rule("linRule", 1, TableLeft, 1770, Across, Rule)
             << rule("linRule", 2, TableLeft, TableBottom, Across, Rule);
    int column = 0;
    for (int x : {TableLeft, 6262, TableRight}) tab.rows << rule("linColumn", column++, x, TableTop, Rule, Down);
    return tab;
}

} // namespace

DialogDecl Qm_Process()
{
    DialogDecl d;
    d.className = QStringLiteral("Qm_Process");
    d.caption = QStringLiteral("Process Data");
    d.frame.width = 8115;
    d.frame.height = 5580;
    d.frame.tagFrameCaption = QStringLiteral("Line Number");
    d.frame.tabWidth = 7815;
    d.frame.tabHeight = 3975;
    d.frame.buttonTop = 5160;
    d.frame.buttonLeft = 1980;
    DocumentsTabLayout &docs = d.frame.documents;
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
    d.tabs << processData() << runData() << streamData();
    return d;
}

} // namespace ZodeUtil::declared
