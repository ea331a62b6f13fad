/*
 * Loads the project's document register into a grid and hands back the id of the row the user
 * accepts. Form_Load resets the result and fills the grid from an open recordset; accept() or
 * btnCancel_Click() then sets the result and hides the window. Form_Unload drops an unaccepted
 * result and closes the recordset. Failures are mostly contained in single steps, so one failing
 * call does not stop the rest of the sequence.
 */
#include "links/frmselectdocfromreg.h"

#include "automation/resume.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "forms/platform.h"
#include "help/helputilities.h"


namespace ZodeUtil {

using automation::step;
using forms::Kind;

QString NullToText(const automation::Variant &value)
{
    if (value.isNull()) return QString();
    return value.toText();
}

namespace {

const QString ClassName = QStringLiteral("frmSelectDocFromReg");
const QString GridName = QStringLiteral("grdDocuments");
// The grid's columns are filled in this same order: id, name, description.
const QString RegisterQuery = QStringLiteral("select doc_id,doc_name,doc_desc from doc_reg order by doc_name");
// '|' starts a column, '<' aligns it left; the blanks after the headers are part of them.
const QString GridFormat = QStringLiteral("|<Document Name  |<Description ");

// All buttons share top 2460 and width 1140; lefts of 1080, 2520 and 3960 therefore leave gaps of
// 300, as in 1080 + 1140 + 300 = 2520.
forms::ControlDef button(const QString &name, const QString &caption, int left, unsigned flags)
{
    forms::ControlDef d = forms::controlRow(Kind::CommandButton, name, QString(), -1, left, 2460, 1140, 330);
    d.caption = caption;
    d.flags = flags;
    return d;
}

forms::ControlTable selectDocTable()
{
    return {
        forms::controlRow(Kind::DocGrid, GridName, QString(), -1, 120, 120, 5892, 2172),
        button(QStringLiteral("btnOk"), QStringLiteral("OK"), 1080, forms::DefaultButton),
        button(QStringLiteral("btnCancel"), QStringLiteral("Cancel"), 2520, forms::CancelButton),
        button(QStringLiteral("btnHelp"), QStringLiteral("Help"), 3960, forms::NoFlags),
    };
}

} // namespace

frmSelectDocFromReg::frmSelectDocFromReg()
    : forms::Form(ClassName, forms::FormDef{QStringLiteral("Select Document"), 6120, 2910}, selectDocTable())
{
    // OK is disabled during loading and becomes available with the first click in the grid.
    on(GridName, forms::Event::Click, [this] { step([this] { at(QStringLiteral("btnOk")).setEnabled(true); }); });
    on(GridName, forms::Event::DblClick, [this] { accept(); });
    on(QStringLiteral("btnOk"), forms::Event::Click, [this] { accept(); });
    on(QStringLiteral("btnCancel"), forms::Event::Click, [this] { btnCancel_Click(); });
    on(QStringLiteral("btnHelp"), forms::Event::Click, [this] { btnHelp_Click(); });
}

void frmSelectDocFromReg::Form_Load()
{
    // Every use starts afresh, whatever the last one ended with.
    ClosedWithOK = false;
    returnDocId.clear();
    register_.reset();

    step([this] {
        const host::ApplicationPtr app = state().dispatch.HostApp;
        if (!app) throw automation::AutomationError::notSet();
        app->UpdateFonts(*this);
    });
    step([this] { TranslateMod::TranslateDialog(*this); });

    automation::Variant variable = automation::Variant::nothing();
    // Without a project database the throw ends this step and the variable stays nothing, which
    // leads to the message below.
    step([&] {
        const host::ProjectDBPtr db = state().entry.CurrentProjDb;
        if (!db) throw automation::AutomationError::notSet();
        db->ExecuteSQL(RegisterQuery, variable);
    });
    register_ = host::recordsetIn(variable);
    if (!register_) {
        step([] {
            forms::MsgBox(TranslateMod::Translate(QStringLiteral("Failed to retrieve document register")),
                          forms::vbExclamation);
        });
        return;
    }

    forms::Control *grid = control(GridName);
    if (!grid) return;
    step([&] { grid->setFormatString(TranslateMod::Translate(GridFormat)); });
    // Column 0 holds the document id; zero width hides it from the user while accept() can still
    // read it.
    step([&] { grid->setColWidth(0, 0); });
    step([&] { grid->setColWidth(1, 2000); });
    step([&] { grid->setColWidth(2, 4000); });
    step([&] { grid->setRow(0); });
    step([this] { at(QStringLiteral("btnOk")).setEnabled(false); });

    const QString tab = QStringLiteral("\t");
    for (;;) {
        // Preset to true so that a failing eof() ends the walk instead of repeating it.
        bool atEnd = true;
        step([&] { atEnd = register_->eof(); });
        if (atEnd) break;
        step([&] {
            // Tabs separate the columns, so a Null must become empty text to keep its place: id 7,
            // name Plan and a Null description give "7", "Plan" and an empty third cell.
            grid->addItem(NullToText(register_->value(QStringLiteral("Doc_id"))) + tab
                          + NullToText(register_->value(QStringLiteral("Doc_name"))) + tab
                          + NullToText(register_->value(QStringLiteral("Doc_desc"))));
        });
        // A recordset that cannot move on would never let the walk end.
        if (!step([&] { register_->MoveNext(); })) break;
    }
}

void frmSelectDocFromReg::Form_Unload()
{
    // Covers the close box, which unloads the window during the modal display.
    if (!ClosedWithOK) returnDocId.clear();
    if (register_) {
        step([this] { register_->Close(); });
        register_.reset();
    }
}

void frmSelectDocFromReg::accept()
{
    // Must be set, or Form_Unload would clear the id taken here.
    ClosedWithOK = true;
    step([this] {
        forms::Control &grid = at(GridName);
        returnDocId = grid.textMatrix(grid.row(), 0);
    });
    hide();
}

void frmSelectDocFromReg::btnCancel_Click()
{
    returnDocId.clear();
    hide();
}

void frmSelectDocFromReg::btnHelp_Click()
{
    step([this] { HelpUtilities::ShowHelpContext(hWnd(), HelpContext); });
}

// Because the object is reused, read returnDocId before the next load clears it.
frmSelectDocFromReg &selectDocFromReg() { return keptDialog<frmSelectDocFromReg>(ClassName); }

} // namespace ZodeUtil
