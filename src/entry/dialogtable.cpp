/*
 * Maps upper-case dialog names to factories and hands out the form object kept for each class
 * name. A lookup upper-cases the name asked for, then tries the entries added at run time in the
 * library state before the fixed built-in table. The entry it returns goes to dialogObject, which
 * creates or reuses the form. Most built-in dialogs are a declaration run by the shared
 * ComponentDialog; the others have a class of their own.
 */
#include "entry/dialogtable.h"

#include "automation/error.h"
#include "core/state.h"
#include "dialogs/componentdialog.h"
#include "dialogs/declared.h"
#include "dialogs/piditems.h"
#include "dialogs/piperun.h"
#include "dialogs/processline.h"


namespace ZodeUtil {

template <class Dialog>
static std::function<std::shared_ptr<forms::Form>()> factory()
{
    // Each call of the returned function makes a new object from the default constructor; reuse is
    // left to dialogObject.
    return [] { return std::make_shared<Dialog>(); };
}

// A dialog that is its declaration and the shared handlers.
static std::function<std::shared_ptr<forms::Form>()> fromDeclaration(DialogDecl (*declaration)())
{
    // Only the function pointer is captured, so a declaration is built when its dialog is created,
    // not when the table is.
    return [declaration] { return std::make_shared<ComponentDialog>(declaration()); };
}

const QVector<DialogEntry> &dialogTable()
{
    // Built once, on the first call, and constant from then on, so pointers to its entries stay
    // valid. The first name of a row must be written in upper case, because findDialog upper-cases
    // only the name it is asked for.
    static const QVector<DialogEntry> table{
        {QStringLiteral("QM_EQDRM"), QStringLiteral("Qm_EqDrm"), fromDeclaration(declared::Qm_EqDrm)},
        {QStringLiteral("QM_EQUIP"), QStringLiteral("Qm_Equip"), fromDeclaration(declared::Qm_Equip)},
        {QStringLiteral("QM_EQTNK"), QStringLiteral("Qm_EqTnk"), fromDeclaration(declared::Qm_EqTnk)},
        {QStringLiteral("QM_EQVES"), QStringLiteral("Qm_EqVes"), fromDeclaration(declared::Qm_EqVes)},
        {QStringLiteral("QM_EQDRV"), QStringLiteral("Qm_EqDrv"), fromDeclaration(declared::Qm_EqDrv)},
        {QStringLiteral("QM_EQEXC"), QStringLiteral("Qm_EqExc"), fromDeclaration(declared::Qm_EqExc)},
        {QStringLiteral("QM_EQPMP"), QStringLiteral("Qm_EqPmp"), fromDeclaration(declared::Qm_EqPmp)},
        {QStringLiteral("QM_EQTWR"), QStringLiteral("Qm_EqTwr"), fromDeclaration(declared::Qm_EqTwr)},
        {QStringLiteral("QM_EQMIX"), QStringLiteral("Qm_EqMix"), fromDeclaration(declared::Qm_EqMix)},
        {QStringLiteral("QM_MOTOR"), QStringLiteral("Qm_Motor"), fromDeclaration(declared::Qm_Motor)},
        // Entries without a factory are not built yet: their names are unknown to the dispatcher until they are.
        {QStringLiteral("QM_PROCESS"), QStringLiteral("Qm_Process"), factory<Qm_Process>()},
        {QStringLiteral("QM_PIPERUN"), QStringLiteral("Qm_Piperun"), factory<Qm_Piperun>()},
        {QStringLiteral("QM_INST_"), QStringLiteral("Qm_Inst_"), fromDeclaration(declared::Qm_Inst_)},
        {QStringLiteral("QM_INST_FLO"), QStringLiteral("Qm_Inst_Flo"), fromDeclaration(declared::Qm_Inst_Flo)},
        {QStringLiteral("QM_INST_ORF"), QStringLiteral("Qm_Inst_Orf"), fromDeclaration(declared::Qm_Inst_Orf)},
        {QStringLiteral("QM_INST_CS"), QStringLiteral("Qm_Inst_Cs"), fromDeclaration(declared::Qm_Inst_Cs)},
        {QStringLiteral("QM_CVALVE"), QStringLiteral("Qm_Cvalve"), fromDeclaration(declared::Qm_Cvalve)},
        {QStringLiteral("QM_PSV"), QStringLiteral("Qm_Psv"), fromDeclaration(declared::Qm_Psv)},
        {QStringLiteral("QM_HVALVE"), QStringLiteral("Qm_Hvalve"), fromDeclaration(declared::Qm_Hvalve)},
        {QStringLiteral("QM_PID_NOZZLE"), QStringLiteral("Qm_Pid_Nozzle"), fromDeclaration(declared::Qm_Pid_Nozzle)},
        {QStringLiteral("QM_PID_RUNTERM"), QStringLiteral("Qm_Pid_Runterm"), fromDeclaration(declared::Qm_Pid_Runterm)},
        {QStringLiteral("QM_PID_REDUCER"), QStringLiteral("Qm_Pid_Reducer"), factory<Qm_Pid_Reducer>()},
        {QStringLiteral("QM_PID_TOFROM"), QStringLiteral("Qm_Pid_ToFrom"), fromDeclaration(declared::Qm_Pid_ToFrom)},
        {QStringLiteral("QM_SPEC_ITEM"), QStringLiteral("Qm_Spec_Item"), factory<Qm_Spec_Item>()},
        {QStringLiteral("QM_TIEIN"), QStringLiteral("Qm_TieIn"), fromDeclaration(declared::Qm_TieIn)},
        {QStringLiteral("QM_DWG_NAME"), QStringLiteral("Qm_Dwg_Name"), factory<Qm_Dwg_Name>()},
    };
    return table;
}

const DialogEntry *findDialog(const QString &dialogName)
{
    const QString upper = dialogName.toUpper();
    // An added entry without a factory ends the search with nullptr instead of falling through:
    // added as "qm_psv" with no factory, it hides the built-in QM_PSV. The pointer returned refers
    // to the list's own element, so don't hold it across an addDialog or a state reset.
    for (const DialogEntry &entry : state().dialogs.added)
        if (entry.dialogName == upper) return entry.create ? &entry : nullptr;
    for (const DialogEntry &entry : dialogTable()) {
        if (entry.dialogName == upper) return entry.create ? &entry : nullptr;
    }
    return nullptr;
}

void addDialog(DialogEntry entry)
{
    // Upper-cased before the comparison, so "qm_test" and "QM_Test" are one entry and findDialog
    // can match it.
    entry.dialogName = entry.dialogName.toUpper();
    auto &added = state().dialogs.added;
    for (DialogEntry &existing : added)
        if (existing.dialogName == entry.dialogName) {
            existing = std::move(entry);
            return;
        }
    added.append(std::move(entry));
}

forms::Form &dialogObject(const DialogEntry &entry)
{
    // findDialog returns no entry without a factory; this catches one taken straight from the
    // table or made by hand.
    if (!entry.create) throw automation::AutomationError::invalidCall();
    // The object is kept under the class name, not the dialog name.
    return keptDialogObject(entry.className, entry.create);
}

} // namespace ZodeUtil
