#include "dialogs/componentdialog.h"

#include "automation/error.h"
#include "binding/binding.h"
#include "core/translatemod.h"
#include "dialogs/standardlayout.h"
#include "forms/keyboard.h"
#include "forms/placement.h"
#include "forms/platform.h"
#include "help/dialoghelp.h"
#include "links/doclinks.h"
#include "streams/streamlists.h"
#include "tags/tags.h"

#include <QHash>
#include <QWidget>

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

    onClick(layout::btnOk, [this] { btnOk_Click(); });
    onClick(layout::btnCancel, [this] { btnCancel_Click(); });
    onClick(layout::btnHelp, [this] { btnHelp_Click(); });
    // Without a documents tab a control named Doc_name is a field of the dialog's own, not the list.
    if (!documentsTab_) return;
    onClick(docfields::Doc_name, [this] { selectListRow(docfields::DOC_ID, docfields::Doc_name); });
    onClick(docfields::btnView, [this] { btnView_Click(); });
    onClick(docfields::btnAddLink, [this] { btnAddLink_Click(); });
    onClick(docfields::btnDeleteLink, [this] { btnDeleteLink_Click(); });
}

ComponentDialog::ComponentDialog(const DialogDecl &decl)
    : ComponentDialog(decl.className, formDef(decl), controlTable(decl), decl.loadErrors, decl.frame.documentsTab)
{
    wireDeclared(decl);
}

void ComponentDialog::wireDeclared(const DialogDecl &decl)
{
    optionErrors_ = decl.optionErrors;
    captions_ = fieldCaptions(decl);
    QHash<QString, bool> declaredFamilies; // family -> whether it follows the current entry
    bool streamLists = false;
    for (const TabDecl &tab : decl.tabs) {
        for (const FieldRow &row : tab.rows) {
            const QString field = row.field.name;
            if (row.field.kind == FieldKind::ComboFamily) declaredFamilies.insert(field, row.followsEntry);
            if (field == streamfields::StreamNoList) streamLists = true;
            if (!row.selects.isEmpty())
                onClick(field, [this, nested = row.selects, field] { selectListRow(nested, field); });
            if (row.picker.name.isEmpty()) continue;
            pickers_.append({row.picker.name, field, row.picker.key});
            onClick(row.picker.name, [this, key = row.picker.key, filter = row.picker.filter, field] {
                PickTag(key, at(field), filter);
            });
        }
    }
    for (const ComboFamily &family : ComboFamilies()) {
        const auto found = declaredFamilies.constFind(family.family);
        if (found == declaredFamilies.cend()) continue;
        families_.append(DeclaredFamily{family, *found});
        ConnectComboFamily(*this, family);
    }
    if (streamLists) ConnectStreamLists(*this);
}

void ComponentDialog::FillProjectLists()
{
    // Any dialog with the stream's hidden field shows the stream lists, declared or put together by hand.
    if (control(streamfields::Stream_no)) FillStreamList(*this);
}

bool ComponentDialog::LocalInitialize()
{
    ClosedWithOK = false;
    FocusUpdated = false;
    for (const PickerOf &picker : pickers_) at(picker.button).setEnabled(at(picker.textBox).enabled());
    if (families_.isEmpty()) return true;
    if (optionErrors_ == LoadErrors::Raised) {
        // The failure passes to the caller, which shows the dialog with its families unfilled.
        ReadEditOptions();
    } else {
        // Options that cannot be read keep their last values; the families are filled all the same, so
        // that the stored values are shown rather than empty lists.
        try {
            ReadEditOptions();
        } catch (const automation::AutomationError &) {
        }
    }
    fillLookupFamilies(false);
    return true;
}

void ComponentDialog::fillLookupFamilies(bool onlyThoseFollowingEntry)
{
    QStringList shown;
    for (const bool following : {false, true}) {
        if (onlyThoseFollowingEntry && !following) continue;
        for (const DeclaredFamily &declared : families_)
            if (declared.followsEntry == following) FillComboFamily(*this, declared.family);
    }
    for (const DeclaredFamily &declared : families_) shown << declared.family.family;
    ShowComboFamilyMembers(*this, shown);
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
            forms::Control &mainTab = at(layout::MainTabName);
            mainTab.setTab(0);
            // The person starts at the first field of the first tab, not in the status above the tabs: only
            // the tab in front shows its fields.
            for (forms::Control *field : forms::inLayoutOrder(*this, mainTab, mainTab.tab())) {
                const forms::Kind kind = field->kind();
                QWidget *w = field->widget();
                if ((kind == forms::Kind::TextBox || kind == forms::Kind::ComboBox || kind == forms::Kind::ListBox) && w
                    && w->isVisible() && w->isEnabled() && mainTab.widget()->isAncestorOf(w)) {
                    field->setFocus();
                    break;
                }
            }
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
    // The first time the documents tab comes to the front in a display, its list is filled.
    if (documentsTab_) guarded([this] { ShowDocumentLinks(*this); });
    // Another tab in front: no combo box text stays highlighted, and a choice made stands.
    if (!families_.isEmpty()) guarded([this] { ClearComboSelections(*this); });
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

void ComponentDialog::btnView_Click() { ViewDocument(at(docfields::Doc_id).caption()); }

void ComponentDialog::btnAddLink_Click() { AddDocumentLink(*this); }

void ComponentDialog::btnDeleteLink_Click() { DeleteDocumentLink(*this); }

void ComponentDialog::selectListRow(const QString &fieldName, const QString &listName)
{
    const int row = at(listName).listIndex();
    SelectListEntry(fieldName, QString(), QString(), automation::toInt16(row));
}

} // namespace ZodeUtil
