/*
 * Lists the built-in dialogs, finds an entry by name and hands an entry on to get its dialog
 * object. Each table row pairs a name with a create function that is stored but not run, so
 * building the table constructs no dialog. A lookup goes through the entries kept in the library
 * state first and the built-in table second, stopping at the first match. dialogObject then passes
 * an entry's class name and create function to keptDialogObject.
 */
#include "dialogs/dialogtable.h"

#include "core/state.h"
#include "dialogs/componentdialog.h"
#include "dialogs/declared.h"
#include "dialogs/piditems.h"
#include "dialogs/piperun.h"
#include "dialogs/processline.h"

namespace ZodeUtil {

// A dialog that is its declaration and the shared handlers.
static DialogEntry declaredAs(const char *className, DialogDecl (*declaration)())
{
    const QString name = QString::fromLatin1(className);
    // Only the function pointer is captured, so the declaration is built anew each time create
    // runs. Nothing ties className to the function: a row that pairs the wrong two still compiles.
    return {name, name, [declaration] { return std::make_shared<ComponentDialog>(declaration()); }};
}

// A dialog with handlers of its own.
template <class Dialog>
static DialogEntry coded(const char *className)
{
    const QString name = QString::fromLatin1(className);
    // The class is fixed by the template argument, so nothing is captured; Dialog must be
    // constructible without arguments.
    return {name, name, [] { return std::make_shared<Dialog>(); }};
}

const QVector<DialogEntry> &dialogTable()
{
    // Built on the first call and constant from then on, so pointers to its entries stay valid
    // until the program's static objects are destroyed.
    static const QVector<DialogEntry> table{
        declaredAs("Qm_EqDrm", declared::Qm_EqDrm),
        declaredAs("Qm_Equip", declared::Qm_Equip),
        declaredAs("Qm_EqTnk", declared::Qm_EqTnk),
        declaredAs("Qm_EqVes", declared::Qm_EqVes),
        declaredAs("Qm_EqDrv", declared::Qm_EqDrv),
        declaredAs("Qm_EqExc", declared::Qm_EqExc),
        declaredAs("Qm_EqPmp", declared::Qm_EqPmp),
        declaredAs("Qm_EqTwr", declared::Qm_EqTwr),
        declaredAs("Qm_EqMix", declared::Qm_EqMix),
        declaredAs("Qm_Motor", declared::Qm_Motor),
        coded<Qm_Process>("Qm_Process"),
        coded<Qm_Piperun>("Qm_Piperun"),
        declaredAs("Qm_Inst_", declared::Qm_Inst_),
        declaredAs("Qm_Inst_Flo", declared::Qm_Inst_Flo),
        declaredAs("Qm_Inst_Orf", declared::Qm_Inst_Orf),
        declaredAs("Qm_Inst_Cs", declared::Qm_Inst_Cs),
        declaredAs("Qm_Cvalve", declared::Qm_Cvalve),
        declaredAs("Qm_Psv", declared::Qm_Psv),
        declaredAs("Qm_Hvalve", declared::Qm_Hvalve),
        declaredAs("Qm_Pid_Nozzle", declared::Qm_Pid_Nozzle),
        declaredAs("Qm_Pid_Runterm", declared::Qm_Pid_Runterm),
        coded<Qm_Pid_Reducer>("Qm_Pid_Reducer"),
        declaredAs("Qm_Pid_ToFrom", declared::Qm_Pid_ToFrom),
        coded<Qm_Spec_Item>("Qm_Spec_Item"),
        declaredAs("Qm_TieIn", declared::Qm_TieIn),
        coded<Qm_Dwg_Name>("Qm_Dwg_Name"),
    };
    return table;
}

const DialogEntry *findDialog(const QString &dialogName)
{
    const QString upper = dialogName.toUpper();
    for (const DialogEntry &entry : state().dialogs.added)
        if (entry.dialogName == upper) return &entry;
    for (const DialogEntry &entry : dialogTable())
        if (entry.dialogName == upper) return &entry;
    return nullptr;
}

void addDialog(DialogEntry entry)
{
    auto &added = state().dialogs.added;
    for (DialogEntry &existing : added)
        if (existing.dialogName == entry.dialogName) {
            // Overwriting in place keeps the entry's position in the list. The return matters too:
            // without it the moved-from entry would also be appended below.
            existing = std::move(entry);
            return;
        }
    added.append(std::move(entry));
}

forms::Form &dialogObject(const DialogEntry &entry) { return keptDialogObject(entry.className, entry.create); }

} // namespace ZodeUtil
