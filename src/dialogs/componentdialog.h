#pragma once
// What every component dialog shares: the protocol with the dispatcher and the binding engine, the
// creation step, and the standard handlers (OK, Cancel, close box, first paint, document list, help).
#include "binding/protocol.h"
#include "dialogs/declaration.h"
#include "forms/controltable.h"
#include "links/lookups.h"

#include <QString>
#include <QVector>
#include <functional>

namespace ZodeUtil {

class ComponentDialog : public DialogProtocol {
public:
    // A dialog from its declaration: the control table built from it, a click on a list that selects
    // nested entries makes the chosen entry current, a picker button picks a tag into its text box.
    explicit ComponentDialog(const DialogDecl &decl);
    // A dialog whose table is put together by hand.
    ComponentDialog(QString className, forms::FormDef def, forms::ControlTable table,
                    LoadErrors loadErrors = LoadErrors::Ignored);

    // The stream lists, when the dialog has them (a declared stream list is also wired to its handlers).
    void FillProjectLists() override;
    // Resets the per-display fields and makes each picker button usable exactly when its text box is:
    // the field state has been applied by then, so a read-only or missing field disables its picker.
    // Then reads the edit options and fills the declared lookup families. Dialogs add their own steps
    // after calling it.
    bool LocalInitialize() override;

    // The declared fields with their captions, in control-table order; none for a table put together by
    // hand.
    const QVector<FieldCaption> &declaredCaptions() const { return captions_; }

    // A "..." button that picks a tag into its text box and sets a key item, as declared.
    struct PickerOf {
        QString button;
        QString textBox;
        QString key;
    };
    const QVector<PickerOf> &pickers() const { return pickers_; }
    // Whether the last tab is "Associated Docs", with the document-link handlers.
    bool hasDocumentsTab() const { return documentsTab_; }

protected:
    void Form_Load() override;
    void Form_Paint() override;
    void Form_Unload() override;
    void tabChanged(forms::Control &tabControl) override;

    // Wires a click handler. An AutomationError that escapes it is shown in a message box (48) instead
    // of reaching the host's event loop: the person sees what failed and the host carries on. A missing
    // host component (ErrHostComponentMissing) ends the display instead; the edit call then raises it.
    void onClick(const QString &controlName, std::function<void()> handler);
    // The same boundary for handlers the form calls itself (load excepted: its errors are the caller's).
    void guarded(const std::function<void()> &handler);

    void btnOk_Click();
    void btnCancel_Click();
    // The component dialogs' help topic; a dialog with a topic of its own opens that instead.
    virtual void btnHelp_Click();
    void btnView_Click();
    void btnAddLink_Click();
    void btnDeleteLink_Click();
    // Makes the chosen row's entry of a nested list the current one.
    void selectListRow(const QString &fieldName, const QString &listName);
    // Fills the declared lookup families in the order of ComboFamilies(), those that follow the current
    // entry last (or alone), and shows the member of each that the edit options call for.
    void fillLookupFamilies(bool onlyThoseFollowingEntry);

private:
    // Without a documents tab neither the tab change nor the document-link controls have handlers.
    ComponentDialog(QString className, forms::FormDef def, forms::ControlTable table, LoadErrors loadErrors,
                    bool documentsTab);
    void wireDeclared(const DialogDecl &decl);

    struct DeclaredFamily {
        ComboFamily family;
        bool followsEntry = false;
    };
    LoadErrors loadErrors_;
    LoadErrors optionErrors_ = LoadErrors::Ignored;
    bool documentsTab_;
    QVector<PickerOf> pickers_;
    QVector<DeclaredFamily> families_;
    QVector<FieldCaption> captions_;
};

} // namespace ZodeUtil
