/*
 * Declares the pipe run dialog and prepares its lookup lists. Qm_Piperun in the declared namespace
 * describes the frame and two tabs, and the class constructor hands that to ComponentDialog and
 * connects the combo families. LocalInitialize then fills four families, pairing each combo box
 * with a field of the declaration, and finally shows their current members. The control names are
 * the link between these steps, so they must agree in the declaration, Families and the fill
 * calls.
 */
#include "dialogs/piperun.h"

#include "automation/error.h"
#include "binding/binding.h"
#include "dialogs/sharedfields.h"
#include "dialogs/standardlayout.h"
#include "links/lookups.h"

namespace ZodeUtil {

using namespace fields;

namespace declared {

// The "Run Name" frame: the run's name, and the line it is a run "of".
static forms::ControlTable runNameFrame()
{
    const QString frameName = QStringLiteral("Frame1");
    forms::ControlDef frame = forms::controlRow(forms::Kind::Frame, frameName, QString(), -1, 120, 120, 6132, 792);
    frame.caption = QStringLiteral("Run Name");
    // The frame's contents refer to it by name, and -1 stands where other places give a tab. They
    // run from 180 to 2160 + 3852 = 6012, inside the frame's width of 6132.
    const layout::Place inFrame{frameName, -1};
    return {
        frame,
        layout::textBox(inFrame, QStringLiteral("Run_name"), 180, 300, 1512, 24),
        layout::label(inFrame, QStringLiteral("lblOf"), QStringLiteral("of"), 1860, 360, 252),
        layout::valueLabel(inFrame, QStringLiteral("Ltag"), 2160, 360, 3852),
    };
}

DialogDecl Qm_Piperun()
{
    DialogFrame frame;
    frame.tagFrame = false;
    frame.documentsTab = false;
    frame.ownFrame = runNameFrame();

    // Rows in the order Tab walks them: row by row, left before right.
    TabDecl runData;
    runData.caption = QStringLiteral(" Pipe Run Data");
    runData.captions = {{120, 1080}, {3300, 1212}};
    // Pspec and Parea are hidden but must stay: LocalInitialize names them as the fields behind
    // cmbSpecs and cmbAreas.
    runData.rows << place(Psz, 1260, 480, 1875) << place(Popp, 4560, 480, 1392) << place(Pclass, 1260, 880, 1875)
                 << place(Popt, 4560, 900, 1392) << place(cmbSpecs, 1260, 1320, 1935) << place(Pflow, 4560, 1320, 1392)
                 << place(cmbAreas, 1260, 1770, 1935) << place(ToFromList, 1260, 2160, 4695).withHeight(1230)
                 << place(Parea, 960, 2640, 195).hidden() << place(Pspec, 960, 3000, 195).hidden();

    TabDecl processData;
    processData.caption = QStringLiteral("Process Data");
    processData.captions = {{120, 1200}, {3300, 1212}};
    // Pserv and Pspec_nom are the hidden partners of cmbService and cmbPspecNom in the same way.
    processData.rows << place(cmbService, 1380, 480, 4575) << place(Psz_nom, 1380, 900, 1755)
                     << place(Popp_nom, 4560, 900, 1392) << place(cmbPspecNom, 1380, 1320, 1755).withHeight(312)
                     << place(Popt_nom, 4560, 1320, 1392) << place(Ptestp, 1380, 1740, 1755)
                     << place(Pmatl, 4560, 1740, 1392) << place(Pins, 1380, 2160, 1755) << place(Ptrc, 4560, 2160, 1392)
                     << place(Pserv, 120, 2640, 255).hidden() << place(Pspec_nom, 480, 2640, 195).hidden();

    DialogDecl decl;
    decl.className = QStringLiteral("Qm_Piperun");
    decl.caption = QStringLiteral("Pipe Run Data");
    decl.frame = frame;
    // The tabs are copied here, so later changes to runData or processData would not reach decl.
    decl.tabs = {runData, processData};
    return decl;
}

} // namespace declared

const QStringList &Qm_Piperun::Families()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QStringList families{QStringLiteral("cmbSpecs"), QStringLiteral("cmbPspecNom"),
                                      QStringLiteral("cmbAreas"), QStringLiteral("cmbService")};
    return families;
}

Qm_Piperun::Qm_Piperun() : ComponentDialog(declared::Qm_Piperun())
{
    // The lambda captures nothing and works only on the list it is handed, so it can outlive the
    // constructor.
    keepSetting(QStringLiteral("ToFromList"), QStringLiteral("tab stop"),
                [](forms::Control &list) { SetListTabStop(list, 24); });
    // Connecting goes by the shared ComboFamilies; Families only selects which members
    // LocalInitialize shows.
    for (const ComboFamily &family : ComboFamilies()) ConnectComboFamily(*this, family);
}

bool Qm_Piperun::LocalInitialize()
{
    ComponentDialog::LocalInitialize();
    // Options that cannot be read keep their last values; the families are filled all the same, so
    // that the stored spec, area and service are shown rather than empty lists.
    try {
        // Only an AutomationError is absorbed; any other exception leaves LocalInitialize before a
        // family is filled.
        ReadEditOptions();
    } catch (const automation::AutomationError &) {
    }
    FillComboFamilyFromSpecServer(*this, QStringLiteral("cmbSpecs"), QStringLiteral("Pspec"));
    FillComboFamilyFromSpecServer(*this, QStringLiteral("cmbPspecNom"), QStringLiteral("Pspec_nom"));
    FillComboFamilyFromQuery(*this, QStringLiteral("cmbAreas"), QStringLiteral("Parea"), AreaQuery,
                             QStringLiteral("NAME"));
    FillComboFamilyFromQuery(*this, QStringLiteral("cmbService"), QStringLiteral("Pserv"), ServiceQuery,
                             QStringLiteral("NAME"));
    // Has to follow the four fills, since the members shown come from the lists they load.
    ShowComboFamilyMembers(*this, Families());
    return true;
}

// The tab control is not examined: the whole dialog's combo selections are cleared whichever tab
// comes forward.
void Qm_Piperun::tabChanged(forms::Control &)
{
    guarded([this] { ClearComboSelections(*this); });
}

} // namespace ZodeUtil
