#pragma once
// The dialogs the library opens, written out apart from the library's table: a test over every dialog runs
// over this list, so that a dialog that drops out of the table fails it instead of leaving it unseen.
#include <QString>
#include <QStringList>
#include <QVector>

namespace testsupport {

// Their classes, in the order the dispatcher compares their names.
inline const QStringList DialogClasses{
    "Qm_EqDrm",       "Qm_Equip",      "Qm_EqTnk",     "Qm_EqVes",   "Qm_EqDrv",    "Qm_EqExc",      "Qm_EqPmp",
    "Qm_EqTwr",       "Qm_EqMix",      "Qm_Motor",     "Qm_Process", "Qm_Piperun",  "Qm_Inst_",      "Qm_Inst_Flo",
    "Qm_Inst_Orf",    "Qm_Inst_Cs",    "Qm_Cvalve",    "Qm_Psv",     "Qm_Hvalve",   "Qm_Pid_Nozzle", "Qm_Pid_Runterm",
    "Qm_Pid_Reducer", "Qm_Pid_ToFrom", "Qm_Spec_Item", "Qm_TieIn",   "Qm_Dwg_Name",
};

// Their names as the host gives them: the class name in upper case.
inline QVector<QString> dialogNames()
{
    QVector<QString> names;
    for (const QString &className : DialogClasses) names << className.toUpper();
    return names;
}

// The names of the dialogs that show a window: every one but the reducer's, which only tells its message.
inline QVector<QString> shownDialogNames()
{
    QVector<QString> names = dialogNames();
    names.removeAll(QStringLiteral("QM_PID_REDUCER"));
    return names;
}

} // namespace testsupport
