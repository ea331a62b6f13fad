/*
 * Describes the pipe run dialog as data and hands that description to the common dialog. One
 * function builds the frame that stands where other dialogs have their tag frame, the next adds
 * two tabs of placed fields, and the constructor passes the result to the base class. The only
 * behaviour added here is a setting for the to/from list.
 */
#include "dialogs/piperun.h"

#include "binding/binding.h"
#include "dialogs/sharedfields.h"
#include "dialogs/standardlayout.h"

namespace ZodeUtil {

using namespace fields;

namespace declared {

// The "Run Name" frame: the run's name, and the line it is a run "of".
static const Field RunName = text(QStringLiteral("Run_name"), "", 24);
// Being a value label, it has no length limit. Its caption is drawn by a label of its own, lblOf,
// between the two names.
static const Field Ltag = value(QStringLiteral("Ltag"), "of");

// The three inner controls name Frame1 as their container, so they share one name constant with
// the frame row. They stand side by side: the box ends at 180 + 1512 = 1692, "of" runs from 1860
// to 2112, and the line's label from 2160 to 6012, inside the frame's width of 6132.
static forms::ControlTable runNameFrame()
{
    const QString frameName = QStringLiteral("Frame1");
    forms::ControlDef frame = forms::controlRow(forms::Kind::Frame, frameName, QString(), -1, 120, 120, 6132, 792);
    frame.caption = QStringLiteral("Run Name");
    const layout::Place inFrame{frameName, -1};
    return {
        frame,
        layout::textBox(inFrame, RunName.name, 180, 300, 1512, RunName.maxLength),
        layout::label(inFrame, QStringLiteral("lblOf"), Ltag.caption, 1860, 360, 252),
        layout::valueLabel(inFrame, Ltag.name, 2160, 360, 3852),
    };
}

// Each lookup family on a tab needs its hidden text box on the dialog too, since that box holds
// the value the family edits: cmbSpecs goes with Pspec, cmbAreas with Parea, cmbService with Pserv
// and cmbPspecNom with Pspec_nom. Dropping a hidden row as unused would leave its family without a
// value.
DialogDecl Qm_Piperun()
{
    DialogFrame frame;
    frame.tagFrame = false;
    frame.documentsTab = false;
    frame.ownFrame = runNameFrame();
    frame.ownFrameFields = {RunName, Ltag};
    // Rows in the order Tab walks them: row by row, left before right.
    return dialog("Qm_Piperun", "Pipe Run Data", frame,
                  {
                      tab(" Pipe Run Data", {{120, 1080}, {3300, 1212}},
                          {
                              place(Psz, 1260, 480, 1875),
                              place(Popp, 4560, 480, 1392),
                              place(Pclass, 1260, 880, 1875),
                              place(Popt, 4560, 900, 1392),
                              place(cmbSpecs, 1260, 1320, 1935),
                              place(Pflow, 4560, 1320, 1392),
                              place(cmbAreas, 1260, 1770, 1935),
                              place(ToFromList, 1260, 2160, 4695).withHeight(1230),
                              place(Parea, 960, 2640, 195).hidden(),
                              place(Pspec, 960, 3000, 195).hidden(),
                          }),
                      tab("Process Data", {{120, 1200}, {3300, 1212}},
                          {
                              place(cmbService, 1380, 480, 4575),
                              place(Psz_nom, 1380, 900, 1755),
                              place(Popp_nom, 4560, 900, 1392),
                              place(cmbPspecNom, 1380, 1320, 1755).withHeight(312),
                              place(Popt_nom, 4560, 1320, 1392),
                              place(Ptestp, 1380, 1740, 1755),
                              place(Pmatl, 4560, 1740, 1392),
                              place(Pins, 1380, 2160, 1755),
                              place(Ptrc, 4560, 2160, 1392),
                              place(Pserv, 120, 2640, 255).hidden(),
                              place(Pspec_nom, 480, 2640, 195).hidden(),
                          }),
                  });
}

} // namespace declared

Qm_Piperun::Qm_Piperun() : ComponentDialog(declared::Qm_Piperun())
{
    // Rows of this list hold two parts parted by a tab, so the stop lines up the second part.
    keepSetting(ToFromList.name, QStringLiteral("tab stop"), [](forms::Control &list) { SetListTabStop(list, 24); });
}

} // namespace ZodeUtil
