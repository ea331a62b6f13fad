#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Vessels are sized by length and diameter.
Qm_EqVes::Qm_EqVes()
    : EquipmentDialog(QStringLiteral("Qm_EqVes"),
        {QStringLiteral("Vessel Data"), {QStringLiteral("Elng"), QStringLiteral("Length"), 8},
            {QStringLiteral("Edia"), QStringLiteral("Diameter"), 8}, 1425})
{
}

} // namespace ZodeUtil
