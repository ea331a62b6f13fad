#pragma once
// The process line dialog: the line's nominal data, its pipe runs (a list whose selection switches the
// run fields between the runs of the data list), the stream it carries with its design case, and its
// documents. Four of its fields are lookup families (service, nominal spec, spec, area).
#include "dialogs/componentdialog.h"
#include "dialogs/declaration.h"

#include <QString>
#include <cstdint>

namespace ZodeUtil {

namespace declared {
DialogDecl Qm_Process();
// The button that opens the stream manager, beside the stream list.
inline const QString StreamManagerButton = QStringLiteral("btnStreamManager");
} // namespace declared

class Qm_Process : public ComponentDialog {
public:
    Qm_Process();

    // The position in Run_name of the run selected last; -1 until a run has been selected. It is not
    // reset between displays: the loading of the next data list selects its first run.
    int16_t CurrentRunIndex = -1;

    // Puts the text of every text box on the tab control into run entry n of the data list.
    void SaveRunFields(int16_t run);
    // Sets the first item of run entry n whose name is the field name (letter case aside) to the text.
    // A field that the run entry does not hold is stored nowhere; nothing is added.
    void StoreRunField(const QString &fieldName, const QString &text, int16_t run);

private:
    void Run_name_Click();
    void btnStreamManager_Click();
};

} // namespace ZodeUtil
