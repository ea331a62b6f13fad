#pragma once
// The pipe run dialog: the run's own data and its process data, with the spec, nominal spec, area and
// service as lookup families, and the run's to/from connections. Its top frame names the run and the
// line it belongs to instead of a tag number; it has no documents tab.
#include "dialogs/componentdialog.h"
#include "dialogs/declaration.h"

namespace ZodeUtil {

namespace declared {
DialogDecl Qm_Piperun();
}

class Qm_Piperun : public ComponentDialog {
public:
    Qm_Piperun();
    // The standard resets, then the edit options and the four lookup families: spec, nominal spec,
    // area, service, in that order, and the member each family shows.
    bool LocalInitialize() override;

    static const QStringList &Families();

protected:
    // Another tab in front: no combo box text stays highlighted.
    void tabChanged(forms::Control &tabControl) override;
};

} // namespace ZodeUtil
