#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Drivers have no pair of their own and no nozzles.
Qm_EqDrv::Qm_EqDrv() : EquipmentDialog(QStringLiteral("Qm_EqDrv"), {QStringLiteral("Driver Data"), {}, {}, 0}) { }

} // namespace ZodeUtil
