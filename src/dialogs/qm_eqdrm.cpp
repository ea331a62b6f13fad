#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Drums are sized by length and diameter.
Qm_EqDrm::Qm_EqDrm()
    : EquipmentDialog(QStringLiteral("Qm_EqDrm"),
        {QStringLiteral("Drum Data"), {QStringLiteral("Elng"), QStringLiteral("Length"), 8},
            {QStringLiteral("Edia"), QStringLiteral("Diameter"), 8}, 1425})
{
}

} // namespace ZodeUtil
