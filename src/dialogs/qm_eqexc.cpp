#include "dialogs/equipmentdialogs.h"

namespace ZodeUtil {

// Exchangers carry surface area and U factor.
Qm_EqExc::Qm_EqExc()
    : EquipmentDialog(QStringLiteral("Qm_EqExc"),
        {QStringLiteral("Exchanger Data"), {QStringLiteral("Esurf"), QStringLiteral("Surface Area"), 10},
            {QStringLiteral("Eufac"), QStringLiteral("U Factor"), 10}, 1425})
{
}

} // namespace ZodeUtil
