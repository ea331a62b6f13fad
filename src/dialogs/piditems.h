#pragma once
// The dialogs of the remaining items on a diagram and of the drawing itself: nozzle, run terminator,
// reducer, to/from arrow, specialty item, tie-in and drawing document.
#include "dialogs/componentdialog.h"
#include "dialogs/declaration.h"

namespace ZodeUtil {

namespace declared {

DialogDecl Qm_Pid_Nozzle();
DialogDecl Qm_Pid_Runterm();
DialogDecl Qm_Pid_Reducer();
DialogDecl Qm_Pid_ToFrom();
DialogDecl Qm_Spec_Item();
DialogDecl Qm_TieIn();
DialogDecl Qm_Dwg_Name();

// The specialty item's associated tag and the data list item that holds the tag's key.
inline const QString Atag = QStringLiteral("Atag");
inline const QString ASSOC_KEY = QStringLiteral("ASSOC_KEY");

} // namespace declared

// A specialty item names the component it belongs with: the data list carries that component's key in
// "ASSOC_KEY", the dialog shows its tag number in Atag and lets the person pick another.
class Qm_Spec_Item : public ComponentDialog {
public:
    Qm_Spec_Item();
    bool LocalInitialize() override;

    // Fills an empty Atag with the tag number of the first "ASSOC_KEY" of the data list. Any failure
    // ends it silently: Atag keeps what the data list gave it.
    void ShowAssociatedTag();
};

// A reducer has nothing to edit: its dialog only says so and is never shown. It has no unload step, so
// the data list comes back as it went in.
class Qm_Pid_Reducer : public ComponentDialog {
public:
    Qm_Pid_Reducer();
    bool LocalInitialize() override;

protected:
    void Form_Paint() override {}
    void Form_Unload() override {}
};

// The drawing document's help has a topic of its own.
class Qm_Dwg_Name : public ComponentDialog {
public:
    static constexpr int HelpContext = 1015;
    Qm_Dwg_Name();

protected:
    void btnHelp_Click() override;
};

} // namespace ZodeUtil
