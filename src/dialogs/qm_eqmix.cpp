#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Mixers have no pair of their own.
Qm_EqMix::Qm_EqMix() : EquipmentDialog(QStringLiteral("Qm_EqMix"), {QStringLiteral("Mixer Data"), {}, {}, 1425}) { }

} // namespace ZodeUtil
