#pragma once
// The pipe run dialog: the run's own data and its process data, with the spec, nominal spec, area and
// service as lookup families, and the run's to/from connections. Its top frame names the run and the
// line it belongs to instead of a tag number; it has no documents tab. The common dialog fills the
// families: spec, nominal spec, area, service, in that order.
#include "dialogs/componentdialog.h"
#include "dialogs/declaration.h"

namespace ZodeUtil {

namespace declared {
DialogDecl Qm_Piperun();
}

class Qm_Piperun : public ComponentDialog {
public:
    Qm_Piperun();
};

} // namespace ZodeUtil
