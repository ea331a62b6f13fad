#pragma once
// Tabs and pickers that several dialogs have: the nozzle list of equipment, an instrument's loop, the
// pipe runs a valve or instrument sits in.
#include "dialogs/declaration.h"

namespace ZodeUtil::tabs {

// The pick of the associated equipment, beside its text box.
Picker assocEquipmentPicker(const QString &key, int left, int top);

// "Nozzles": the equipment's nozzle list and the fields of the chosen nozzle.
TabDecl nozzles(int listHeight);

// Tops of the three picker buttons of "Loop Data", which differ a little between the dialogs.
struct LoopPickerTops {
    int input = 480;
    int controlling = 915;
    int plant = 1335;
};
// "Loop Data": the loop's input instrument, the controlling instrument and the plant connection, each
// with its picker, the signal type and the location code.
TabDecl loopData(LoopPickerTops tops = {});

// "Associated Pipe Runs": the runs the component sits in and the data of the chosen one.
TabDecl pipeRuns(int valueLeft = 2700, int listHeight = 840);

} // namespace ZodeUtil::tabs
