#pragma once
// The ten equipment dialogs: eight kinds that carry nozzles, the driver, and the motor.
#include "dialogs/equipmentdialog.h"

namespace ZodeUtil {

class Qm_EqDrm : public EquipmentDialog {
public:
    Qm_EqDrm();
};

class Qm_Equip : public EquipmentDialog {
public:
    Qm_Equip();
};

class Qm_EqTnk : public EquipmentDialog {
public:
    Qm_EqTnk();
};

class Qm_EqVes : public EquipmentDialog {
public:
    Qm_EqVes();
};

class Qm_EqDrv : public EquipmentDialog {
public:
    Qm_EqDrv();
};

class Qm_EqExc : public EquipmentDialog {
public:
    Qm_EqExc();
};

class Qm_EqPmp : public EquipmentDialog {
public:
    Qm_EqPmp();
};

class Qm_EqTwr : public EquipmentDialog {
public:
    Qm_EqTwr();
};

class Qm_EqMix : public EquipmentDialog {
public:
    Qm_EqMix();
};

// The motor: the equipment it drives instead of nozzles, picked with the "..." button beside Etag.
class Qm_Motor : public ComponentDialog {
public:
    Qm_Motor();
    static forms::ControlTable table();
    // The picker button follows Etag: usable exactly when the driven equipment may be edited.
    bool LocalInitialize() override;
};

} // namespace ZodeUtil
