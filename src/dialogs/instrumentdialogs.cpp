// The instrument and valve dialogs: the component's data on the first tab, the loop with its pickers for
// the instruments in a loop, the pipe runs for the in-line items.
#include "dialogs/declared.h"
#include "dialogs/sharedfields.h"
#include "dialogs/sharedtabs.h"

namespace ZodeUtil::declared {

using namespace fields;

namespace {

constexpr int LeftBox = 1380;
constexpr int RightBox = 4560;
constexpr int AcrossBoth = 4572;
constexpr int NarrowBox = 1392;
constexpr int WideBox = 1632;

// The first tab, its caption columns left at 120 and right a little left of the right-hand boxes.
TabDecl firstTab(QVector<FieldRow> rows, int rightCaptionLeft = 3420)
{
    return tab("", {{120, 1212}, {rightCaptionLeft, 1092}}, std::move(rows));
}

// Description, service and size, maker, alarm, model, area, requisition: the rows the flow instruments
// and the orifice share; only the size differs between them and the valves.
QVector<FieldRow> instrumentRows(const Field &size)
{
    return {
        place(Inst_desc, LeftBox, 480, AcrossBoth), place(Iserv, LeftBox, 900, WideBox),
        place(size, RightBox, 900, NarrowBox),      place(Manufact, LeftBox, 1320, WideBox),
        place(Ialarm, RightBox, 1320, NarrowBox),   place(ModelNumber, LeftBox, 1740, WideBox),
        place(Iarea, RightBox, 1740, NarrowBox),    place(Req_no, LeftBox, 2160, WideBox),
    };
}

// The orifice and the flow instrument: the same fields at the same places.
DialogDecl flowElement(const char *className, const char *caption)
{
    TabDecl first = firstTab(instrumentRows(text(QStringLiteral("Isize"), "Size", 15)));
    first.rows << place(Prev_tag, LeftBox, 2580, WideBox)
               << place(Assoc_eq, LeftBox, 3000, WideBox)
                      .withPicker(tabs::assocEquipmentPicker(QStringLiteral("ASSOC_EQ"), 3120, 3000));
    return dialog(className, caption, DialogFrame{}, {first, tabs::loopData(), tabs::pipeRuns()});
}

} // namespace

DialogDecl Qm_Hvalve()
{
    const auto left = [](const Field &f, int top) { return place(f, LeftBox, top, NarrowBox); };
    const auto right = [](const Field &f, int top) { return place(f, RightBox, top, NarrowBox); };
    const TabDecl first = firstTab({
        place(text("Vtyp", "Type", 16), LeftBox, 480, AcrossBoth),
        left(text("Varea", "Area", 4), 900),
        right(text("Vsize", "Size", 10), 900),
        left(text("Vclass", "Class", 10), 1320),
        right(text("Vopp", "Oper Pressure", 8), 1320),
        left(text("Vmatl", "Material", 10), 1740),
        right(text("Vopt", "Oper Temp.", 8), 1740),
        left(text("vtext", "Drawing Text", 8), 2160),
        right(text("Vdwgpipe", "Pipe Drawing", 16), 2160),
        left(Manufact, 2580),
        right(Model, 2580),
    });
    // The hand valve's run list is taller than the others'.
    return dialog("Qm_Hvalve", "Hand Valve Data", DialogFrame{}, {first, tabs::pipeRuns(2700, 1035)});
}

DialogDecl Qm_Inst_Cs()
{
    const TabDecl first = firstTab({
        place(Iserv, LeftBox, 480, WideBox),
        place(Cvsize, RightBox, 480, NarrowBox),
        place(Prev_tag, LeftBox, 900, WideBox),
        place(Iarea, RightBox, 900, NarrowBox),
    });
    return dialog("Qm_Inst_Cs", "Chemical Seal Data", DialogFrame{}, {first});
}

DialogDecl Qm_Inst_()
{
    const TabDecl first = firstTab({
        place(Inst_desc, LeftBox, 480, AcrossBoth),
        place(Iserv, LeftBox, 900, WideBox),
        place(Ialarm, RightBox, 900, NarrowBox),
        place(Manufact, LeftBox, 1320, WideBox),
        place(Iarea, RightBox, 1320, NarrowBox),
        place(ModelNumber, LeftBox, 1740, WideBox),
        place(text("Iisol", "Isolation", 8), RightBox, 1740, NarrowBox),
        place(Req_no, LeftBox, 2160, WideBox),
        // The general instrument keeps the shorter previous tag number of its own register.
        place(Prev_tag, LeftBox, 2580, WideBox).withMaxLength(20),
        place(Assoc_eq, LeftBox, 3000, WideBox)
            .withPicker(tabs::assocEquipmentPicker(QStringLiteral("ASSOC_EQ"), 3120, 3000)),
    });
    return dialog("Qm_Inst_", "Instrument Data", DialogFrame{}, {first, tabs::loopData()});
}

// The relief valve is wider than the other dialogs, for its associated equipment in the right column.
DialogDecl Qm_Psv()
{
    TabDecl first = firstTab(instrumentRows(Cvsize));
    first.rows << place(Assoc_eq, RightBox, 2160, NarrowBox)
                      .withPicker(tabs::assocEquipmentPicker(QStringLiteral("ASSOC_EQ"), 6000, 2160))
               << place(Prev_tag, LeftBox, 2580, WideBox) << place(Fail_mode, RightBox, 2580, NarrowBox);
    const TabDecl settings = tab("PSV Settings", {{120, 1212}},
                                 {
                                     place(text(QStringLiteral("Ipsv"), "PSV Type", 16), LeftBox, 480, 1332),
                                     place(text(QStringLiteral("Isetpoint"), "Set Point", 16), LeftBox, 900, 1332),
                                 });
    DialogFrame wide;
    wide.width = 6735;
    wide.contentWidth = 6495;
    wide.tagNoWidth = 3555;
    wide.statusLeft = 4980;
    return dialog("Qm_Psv", "PSV Data", wide, {first, settings, tabs::loopData(), tabs::pipeRuns(2760, 840)});
}

DialogDecl Qm_Inst_Orf() { return flowElement("Qm_Inst_Orf", "Orifice Data"); }

DialogDecl Qm_Inst_Flo() { return flowElement("Qm_Inst_Flo", "Flow Instrument Data"); }

// The control valve's right column stands a little further right, its captions with it.
DialogDecl Qm_Cvalve()
{
    constexpr int Right = 4620;
    constexpr int RightWidth = 1332;
    const TabDecl first = firstTab(
        {
            place(Inst_desc, LeftBox, 480, AcrossBoth),
            place(Iserv, LeftBox, 900, WideBox),
            place(Cvsize, Right, 900, RightWidth),
            place(Manufact, LeftBox, 1320, WideBox),
            place(Ialarm, Right, 1320, RightWidth),
            place(ModelNumber, LeftBox, 1740, WideBox),
            place(Iarea, Right, 1740, RightWidth),
            place(Req_no, LeftBox, 2160, WideBox),
            place(Prev_tag, Right, 2160, RightWidth).withCaption(QStringLiteral("Prev. Tag")),
            place(Assoc_eq, LeftBox, 2580, WideBox)
                .withPicker(tabs::assocEquipmentPicker(QStringLiteral("ASSOC_EQ"), 3050, 2600)),
            place(Fail_mode, Right, 2580, RightWidth),
        },
        3480);
    return dialog("Qm_Cvalve", "Control Valve Data", DialogFrame{}, {first, tabs::loopData(), tabs::pipeRuns()});
}

} // namespace ZodeUtil::declared
