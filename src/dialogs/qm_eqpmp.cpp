#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Pumps carry flow and power and a shorter nozzle list; a failed translation at load is the caller's error.
Qm_EqPmp::Qm_EqPmp()
    : EquipmentDialog(QStringLiteral("Qm_EqPmp"),
        {QStringLiteral("Pump Data"), {QStringLiteral("Eflow"), QStringLiteral("Flow"), 10},
            {QStringLiteral("Epow"), QStringLiteral("Power"), 8}, 1230},
        LoadErrors::Raised)
{
}

} // namespace ZodeUtil
