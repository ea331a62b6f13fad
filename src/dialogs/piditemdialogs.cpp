// The P&ID item dialogs as declarations: their frames, tabs and fields.
#include "dialogs/piditems.h"

#include "dialogs/sharedfields.h"

namespace ZodeUtil::declared {

using fields::multiLine;
using fields::text;
using fields::value;

namespace {

constexpr int BoxWidth = 1392;

// The run the item sits in and the data of its process line, the same for nozzles and run terminators.
TabDecl runData()
{
    // Each caption goes into the last column that starts left of its field: the boxes at 1080 take
    // the column at 120, the one at 3600 takes the column at 2640. Both columns end 60 before
    // their boxes (120 + 900 = 1020, 2640 + 900 = 3540). Run_name ends at 1080 + 1392 = 2472,
    // clear of the second column.
    return tab("Run Data", {{120, 900}, {2640, 900}},
               {
                   place(text("Run_name", "Run", 12), 1080, 480, BoxWidth),
                   place(text("Ltag", "of Process", 24), 3600, 480, BoxWidth),
                   place(value("Psz", "Size"), 1080, 960, BoxWidth),
                   place(value("Pspec", "Spec"), 1080, 1380, BoxWidth),
                   place(value("Pclass", "Class"), 1080, 1800, 1332),
                   place(value("Pserv", "Service"), 1080, 2220, 1332),
               });
}

// Shared by the nozzle and the run terminator; each placed row holds its own copy. It is set up
// during static initialization, so the two functions that use it must not be called from another
// source file's static initializers. The dialog table meets this by storing function pointers and
// calling them later.
const Field Pdirect = text("Pdirect", "Flow Direction", 6);

} // namespace

DialogDecl Qm_Pid_Nozzle()
{
    // The first tab has no caption and so takes the dialog's, "Nozzle Data". The default frame
    // adds the documents tab after "Run Data", which makes four tabs. The wide description ends
    // where the right-hand boxes end, at 1380 + 4572 = 4560 + 1392 = 5952, inside the frame's
    // content width of 6132.
    return dialog("Qm_Pid_Nozzle", "Nozzle Data", DialogFrame{},
                  {
                      tab("", {{120, 1032}, {3420, 1092}},
                          {
                              place(text("Ndesc", "Description", 35), 1380, 480, 4572),
                              place(text("Ndirect", "Noz. Type", 6), 1380, 900, BoxWidth),
                              place(text("Nmatl", "Material", 10), 4560, 900, BoxWidth),
                              place(Pdirect, 1380, 1320, BoxWidth),
                              place(text("Nclass", "Class", 10), 4560, 1320, BoxWidth),
                          }),
                      tab("Equipment Data", {{120, 1032}},
                          {
                              place(text("Etag", "Tag Number", 24), 1380, 480, BoxWidth),
                              // As wide as the nozzle's own description: the equipment's (up to 35 characters) fits.
                              place(value("Edesc", "Eq Description"), 1380, 960, 4572),
                              place(value("Earea", "Area"), 1380, 1380, 1152),
                          }),
                      runData(),
                  });
}

DialogDecl Qm_Pid_Runterm()
{
    // Etag is captioned "Process Tag" here but "Tag Number" on the nozzle's equipment tab: the
    // caption belongs to the placed field, not to the data item. The caption column ends at 120 +
    // 1332 = 1452, so a longer caption has 48 left before the boxes at 1500.
    return dialog("Qm_Pid_Runterm", "Run Terminator Data", frameWithoutTagNumber(),
                  {
                      tab("", {{120, 1332}},
                          {
                              place(Pdirect, 1500, 480, BoxWidth),
                              place(text("Etag", "Process Tag", 24), 1500, 900, BoxWidth),
                          }),
                      runData(),
                  });
}

// Only the OK button; the dialog is never displayed.
DialogDecl Qm_Pid_Reducer()
{
    DialogFrame frame;
    frame.width = 3675;
    frame.height = 2505;
    frame.tagFrame = false;
    // The default button top of 4740 would lie below this dialog's height of 2505, so it has to
    // change together with the height.
    frame.buttonTop = 2040;
    frame.buttons = ButtonRow::OkOnly;
    // The documents tab comes from the frame, not from the tab list, so the empty list passed
    // below would not be enough to leave it out.
    frame.documentsTab = false;
    return dialog("Qm_Pid_Reducer", "Reducer Data", frame, {});
}

DialogDecl Qm_Pid_ToFrom()
{
    // Rows are set by hand: 420 apart among fields of one kind, but 480 from the last text field
    // to the first value field, here from 1320 to 1800. The other dialogs in these declarations
    // keep the same steps, so a row put in between means moving all tops below it.
    return dialog("Qm_Pid_ToFrom", "To/From Arrow Data", frameWithoutTagNumber(),
                  {
                      tab("", {{120, 1812}},
                          {
                              place(text("Mdoc_name", "Matched Dwg Name", 32), 1980, 480, 2112),
                              place(text("Note", "Note", 32), 1980, 900, 2112),
                              place(text("Flow_dir", "Direction", 8), 1980, 1320, 1092),
                              place(value("Doc_name", "Current Dwg Name"), 1980, 1800, 3912),
                              place(value("Run_name", "Run Name"), 1980, 2220, BoxWidth),
                              place(value("Ltag", "Process"), 1980, 2640, 3912),
                          }),
                  });
}

DialogDecl Qm_Spec_Item()
{
    // Its row sets a height of its own, and the rows below do not move with it. The box ends at
    // 900 + 732 = 1632 and the next row starts at 1740, a gap of 108; a taller box needs the later
    // tops and the picker's top moved by as much.
    const Field longDesc = multiLine(QStringLiteral("Long_desc"), "Long Description", 200);
    return dialog("Qm_Spec_Item", "Specialty Item Data", DialogFrame{},
                  {
                      tab("", {{120, 1452}},
                          {
                              place(text("Descript", "Description", 30), 1620, 480, 4332),
                              place(longDesc, 1620, 900, 4332).withHeight(732),
                              place(text("Manufact", "Manufacturer", 20), 1620, 1740, 1272),
                              place(text("Model_no", "Model Number", 20), 1620, 2160, 1272),
                              // Any component may be the associated one: an empty filter admits every tag type.
                              place(text(Atag, "Associated Tag", 24), 1620, 2580, 1272)
                                  .withPicker({QStringLiteral("cmdATag"), ASSOC_KEY, QString(), 3000, 2580}),
                          }),
                  });
}

DialogDecl Qm_TieIn()
{
    // Spaced like the long description of the specialty item: 900 + 552 = 1452, and the next row
    // at 1560 leaves the same gap of 108.
    const Field comments = multiLine(QStringLiteral("Comments"), "Comments", 100);
    return dialog("Qm_TieIn", "Tie-In Data", DialogFrame{},
                  {
                      tab("", {{120, 1572}},
                          {
                              place(text("Tietype", "Tie-In Type", 50), 1740, 480, 4212),
                              place(comments, 1740, 900, 4212).withHeight(552),
                              place(text("Location", "Location", 20), 1740, 1560, 1212),
                              place(text("Iso_no", "ISO Number", 20), 1740, 1980, 1212),
                              place(value("Ltag", "Associated Process"), 1740, 2460, BoxWidth),
                          }),
                  });
}

DialogDecl Qm_Dwg_Name()
{
    // The dialog table enters this dialog through coded, by the class of the same name, and not
    // through a pointer to this function. The limit of 32 on Doc_name equals that of Mdoc_name in
    // the To/From arrow, so a name that fits one fits the other; change them together.
    return dialog("Qm_Dwg_Name", "Document Data", frameWithoutTagNumber(),
                  {
                      tab("", {{120, 1332}},
                          {
                              place(text("Doc_name", "Name", 32), 1500, 480, 2412),
                              place(text("Doc_desc", "Description", 50), 1500, 900, 2412),
                              place(value("Doc_fname", "Filename"), 1500, 1380, 1332),
                              place(value("Tmpdoc_id", "ID Number"), 1500, 1800, 1332),
                          }),
                  });
}

} // namespace ZodeUtil::declared
