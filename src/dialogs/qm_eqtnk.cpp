#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Tanks are sized by length and diameter; a failed translation at load is the caller's error.
Qm_EqTnk::Qm_EqTnk()
    : EquipmentDialog(QStringLiteral("Qm_EqTnk"),
        {QStringLiteral("Tank Data"), {QStringLiteral("Elng"), QStringLiteral("Length"), 8},
            {QStringLiteral("Edia"), QStringLiteral("Diameter"), 8}, 1425},
        LoadErrors::Raised)
{
}

} // namespace ZodeUtil
