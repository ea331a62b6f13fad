#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// General equipment has no pair of its own; a failed translation at load is the caller's error.
Qm_Equip::Qm_Equip()
    : EquipmentDialog(QStringLiteral("Qm_Equip"), {QStringLiteral("Equipment Data"), {}, {}, 1425}, LoadErrors::Raised)
{
}

} // namespace ZodeUtil
