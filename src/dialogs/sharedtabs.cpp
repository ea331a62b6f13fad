/*
 * Describes three tabs and one picker as declarations that dialogs can share; calling these
 * functions only returns values. Each tab function lists its controls through place(), with
 * positions in code and only the parts that vary between dialogs as parameters. On the tabs with a
 * list, selecting() names the key that goes with it.
 */
#include "dialogs/sharedtabs.h"

#include "binding/protocolitems.h"
#include "dialogs/sharedfields.h"

namespace ZodeUtil::tabs {

using namespace fields;

// Both instrument pickers of loopData use this filter, so a pattern added here widens the two
// together.
static const QString InstrumentTypes = QStringLiteral("QM_INST*,QM_CVALVE*,QM_PSV*");

// Only the key and the position vary; the button name and the equipment filter are the same for
// each caller.
Picker assocEquipmentPicker(const QString &key, int left, int top)
{
    return Picker{QStringLiteral("cmdAssocEqp"), key, QStringLiteral("QM_EQ*"), left, top};
}

TabDecl nozzles(int listHeight)
{
    // listHeight sizes the list alone. Each number pair adds up to 48 less than a value column's
    // left: 2160 + 732 = 2892, beside 2940.
    return tab("Nozzles", {{2160, 732}, {4260, 612}},
               {
                   place(list("Noztag"), 120, 480, 1752).withHeight(listHeight).selecting(QStringLiteral("NOZKEY")),
                   place(value("Ltag", "Line No:"), 2940, 540, 1032),
                   place(value("Run_name", "Run:"), 4920, 540, 972),
                   place(value("Ndirect", "Type:"), 2940, 840, 1032),
                   place(value("Psz", "Size:"), 4920, 840, 972),
                   place(value("Pserv", "Service:"), 2940, 1140, 1032),
                   place(value("Pspec", "Spec:"), 4920, 1140, 972),
               });
}

// By default the second and third buttons sit 15 lower than their text boxes, 915 against 900 and
// 1335 against 1320.
TabDecl loopData(LoopPickerTops tops)
{
    return tab(
        "Loop Data", {{120, 1452}},
        {
            place(text("Intag", "Input Instrument", 24), 1620, 480, 1332)
                .withPicker({QStringLiteral("cmdInput"), QStringLiteral("IINPUT"), InstrumentTypes, 3000, tops.input}),
            place(text("Outtag", "Controlling", 24), 1620, 900, 1332)
                .withPicker(
                    {QStringLiteral("cmdCtrl"), QStringLiteral("IOUTPUT"), InstrumentTypes, 3000, tops.controlling}),
            // The plant connection may be any component: an empty filter admits every tag type.
            place(text("Ctag", "Plant Connection", 24), 1620, 1320, 1332)
                .withPicker({QStringLiteral("cmdPlant"), QStringLiteral("PLANT_KEY"), QString(), 3000, tops.plant}),
            place(text("Signaltype", "Signal Type", 12), 1620, 1740, 1332),
            place(value("Loc_code", "Location Code"), 1620, 2220, 1272),
        });
}

TabDecl pipeRuns(int valueLeft, int listHeight)
{
    // valueLeft moves the four values but not the pair before them, which ends at 1920 + 732 =
    // 2652. The default 2700 keeps a gap of 48.
    return tab("Associated Pipe Runs", {{1920, 732}},
               {
                   place(RunList, 120, 480, 1572).withHeight(listHeight).selecting(items::RUN_ID),
                   place(value("Ltag", "Process"), valueLeft, 540, 1032),
                   place(value("Pserv", "Service"), valueLeft, 840, 1032),
                   place(value("Psz", "Size"), valueLeft, 1140, 1032),
                   place(value("Pspec", "Spec"), valueLeft, 1440, 1032),
               });
}

} // namespace ZodeUtil::tabs
