#include "dialogs/componentdialog.h"

#include "automation/error.h"
#include "binding/binding.h"
#include "core/translatemod.h"
#include "dialogs/standardlayout.h"
#include "forms/placement.h"
#include "forms/platform.h"
#include "help/dialoghelp.h"
#include "links/doclinks.h"
#include "tags/tags.h"

namespace ZodeUtil {

ComponentDialog::ComponentDialog(QString className, forms::FormDef def, forms::ControlTable table,
                                 LoadErrors loadErrors)
    : ComponentDialog(std::move(className), std::move(def), std::move(table), loadErrors, true)
{}

ComponentDialog::ComponentDialog(QString className, forms::FormDef def, forms::ControlTable table,
                                 LoadErrors loadErrors, bool documentsTab)
    : DialogProtocol(std::move(className), std::move(def), std::move(table)), loadErrors_(loadErrors),
      documentsTab_(documentsTab)
{
    // Creation runs once per dialog object; later displays keep the place the dialog was given.
    ClosedWithOK = false;
    forms::CentreOnScreen(*this);

    onClick(QStringLiteral("btnOk"), [this] { btnOk_Click(); });
    onClick(QStringLiteral("btnCancel"), [this] { btnCancel_Click(); });
    onClick(QStringLiteral("btnHelp"), [this] { btnHelp_Click(); });
    // Without a documents tab a control named Doc_name is a field of the dialog's own, not the list.
    if (!documentsTab_) return;
    onClick(QStringLiteral("Doc_name"),
            [this] { selectListRow(QStringLiteral("DOC_ID"), QStringLiteral("Doc_name")); });
    onClick(QStringLiteral("btnView"), [this] { btnView_Click(); });
    onClick(QStringLiteral("btnAddLink"), [this] { btnAddLink_Click(); });
    onClick(QStringLiteral("btnDeleteLink"), [this] { btnDeleteLink_Click(); });
}

ComponentDialog::ComponentDialog(const DialogDecl &decl)
    : ComponentDialog(decl.className, formDef(decl), controlTable(decl), decl.loadErrors, decl.frame.documentsTab)
{
    wireDeclared(decl);
}

void ComponentDialog::wireDeclared(const DialogDecl &decl)
{
    for (const TabDecl &tab : decl.tabs) {
        for (const FieldRow &row : tab.rows) {
            const QString field = row.field.name;
            if (!row.selects.isEmpty())
                onClick(field, [this, nested = row.selects, field] { selectListRow(nested, field); });
            if (row.picker.name.isEmpty()) continue;
            pickers_.append({row.picker.name, field});
            onClick(row.picker.name, [this, key = row.picker.key, filter = row.picker.filter, field] {
                PickTag(key, at(field), filter);
            });
        }
    }
}

bool ComponentDialog::LocalInitialize()
{
    ClosedWithOK = false;
    FocusUpdated = false;
    for (const PickerOf &picker : pickers_) at(picker.button).setEnabled(at(picker.textBox).enabled());
    return true;
}

void ComponentDialog::Form_Load()
{
    if (loadErrors_ == LoadErrors::Raised) {
        // The failure ends the loading (the forms layer leaves no window behind) and passes to the caller.
        TranslateMod::TranslateDialog(*this);
        return;
    }
    try {
        TranslateMod::TranslateDialog(*this);
    } catch (const automation::AutomationError &) {
        // An untranslated dialog is still usable.
    }
}

void ComponentDialog::Form_Paint()
{
    if (FocusUpdated) return;
    guarded([this] {
        if (InitialFocus) {
            forms::Control *control = InitialFocus;
            InitialFocus = nullptr;
            FocusControl(control);
        } else {
            at(layout::MainTabName).setTab(0);
        }
    });
    FocusUpdated = true;
}

void ComponentDialog::Form_Unload()
{
    // Never refuses: a failure is shown and the selections are released all the same. A display that a
    // missing host component ended hands the data list back as the failed save left it: nothing is lost.
    if (!ClosedWithOK && !failure) guarded([] { EmptyDataList(); });
    ReleaseSelections();
}

void ComponentDialog::tabChanged(forms::Control &)
{
    if (!documentsTab_) return;
    // The first time the documents tab comes to the front in a display, its list is filled.
    guarded([this] { ShowDocumentLinks(*this); });
}

void ComponentDialog::onClick(const QString &controlName, std::function<void()> handler)
{
    on(controlName, forms::Event::Click, [this, handler = std::move(handler)] { guarded(handler); });
}

void ComponentDialog::guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const automation::AutomationError &e) {
        if (e.number() != automation::ErrHostComponentMissing) {
            forms::MsgBox(TranslateMod::Translate(e.description()), forms::vbExclamation);
            return;
        }
        // The person cannot mend a missing host component, so asking again would only repeat the
        // failure: the display ends and the error goes to the caller of the edit.
        if (!failure) failure = e;
        ClosedWithOK = false;
        hide();
    }
}

void ComponentDialog::btnOk_Click()
{
    ClosedWithOK = true;
    try {
        SaveDialog(*this, nullptr);
    } catch (...) {
        // A save that failed part-way is no OK: the dialog stays open, so that Cancel or the close box
        // empty the data list as they should.
        ClosedWithOK = false;
        throw;
    }
    ReleaseSelections();
    hide();
}

void ComponentDialog::btnCancel_Click()
{
    EmptyDataList();
    ReleaseSelections();
    hide();
}

void ComponentDialog::btnHelp_Click() { ShowDialogHelp(*this); }

void ComponentDialog::btnView_Click() { ViewDocument(at(QStringLiteral("Doc_id")).caption()); }

void ComponentDialog::btnAddLink_Click() { AddDocumentLink(*this); }

void ComponentDialog::btnDeleteLink_Click() { DeleteDocumentLink(*this); }

void ComponentDialog::selectListRow(const QString &fieldName, const QString &listName)
{
    const int row = at(listName).listIndex();
    SelectListEntry(fieldName, QString(), QString(), automation::toInt16(row));
}

} // namespace ZodeUtil
