#pragma once
// The shared shape of the equipment dialogs: the standard layout with the equipment field grid on the
// first tab, optionally a "Nozzles" tab whose list shows the equipment's nozzles.
#include "dialogs/componentdialog.h"
#include "dialogs/fieldgrid.h"

#include <QString>

namespace ZodeUtil {

struct EquipmentLayout {
    QString caption;
    // The dialog's own pair of fields on row 2580; without one, Manufact and Model move up to it.
    layout::Field ownLeft;
    layout::Field ownRight;
    // Height of the nozzle list; 0 for a dialog without the "Nozzles" tab.
    int nozzleListHeight = 1425;
};

class EquipmentDialog : public ComponentDialog {
public:
    EquipmentDialog(QString className, const EquipmentLayout &shape, LoadErrors loadErrors = LoadErrors::Ignored);

    // The control table of an equipment dialog of that shape.
    static forms::ControlTable tableFor(const EquipmentLayout &shape);
};

} // namespace ZodeUtil
