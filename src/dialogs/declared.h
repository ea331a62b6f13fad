#pragma once
// The declarations of the dialogs that need no handlers beyond the shared ones.
#include "dialogs/declaration.h"

namespace ZodeUtil::declared {

// Equipment: eight kinds that carry nozzles, the driver, and the motor with the equipment it drives.
DialogDecl Qm_EqDrm();
DialogDecl Qm_Equip();
DialogDecl Qm_EqTnk();
DialogDecl Qm_EqVes();
DialogDecl Qm_EqDrv();
DialogDecl Qm_EqExc();
DialogDecl Qm_EqPmp();
DialogDecl Qm_EqTwr();
DialogDecl Qm_EqMix();
DialogDecl Qm_Motor();

// Instruments and valves: the loop's pickers, the pipe runs they sit in.
DialogDecl Qm_Hvalve();
DialogDecl Qm_Inst_Cs();
DialogDecl Qm_Inst_();
DialogDecl Qm_Psv();
DialogDecl Qm_Inst_Orf();
DialogDecl Qm_Inst_Flo();
DialogDecl Qm_Cvalve();

} // namespace ZodeUtil::declared
