#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Towers are sized by length and diameter; a failed translation at load is the caller's error.
Qm_EqTwr::Qm_EqTwr()
    : EquipmentDialog(QStringLiteral("Qm_EqTwr"),
        {QStringLiteral("Tower Data"), {QStringLiteral("Elng"), QStringLiteral("Length"), 8},
            {QStringLiteral("Edia"), QStringLiteral("Diameter"), 8}, 1425},
        LoadErrors::Raised)
{
}

} // namespace ZodeUtil
