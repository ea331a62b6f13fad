/*
 * Lets the user pick a stream tag from a list and edit that stream's records in a grid below it.
 * Loading fills the list from tag_reg; a click in it turns the chosen tag number into its keytag,
 * opens the matching stream rows, binds them to the grid through a model and then sets headings
 * and hidden columns. The buttons write straight to the project database, and the record buttons
 * then bind and format again so the grid shows what is stored. CurrentStreamKeytag, GridBound and
 * model_ carry the choice between events, and the refused* members carry a rejected edit from the
 * model to the grid's error event. Most actions run in their own step, which drops an automation
 * error, so one failure does not stop the rest.
 */
#include "streams/frmstreammanager.h"

#include "automation/resume.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "forms/placement.h"
#include "forms/platform.h"
#include "help/helputilities.h"
#include "links/doclinks.h"


namespace ZodeUtil {

using automation::step;
using automation::stepOr;
using automation::Variant;
using forms::Kind;
using TranslateMod::Translate;

namespace {

const QString ClassName = QStringLiteral("frmStreamManager");
const QString StreamList = QStringLiteral("lbStreams");
const QString Grid = QStringLiteral("vsFlexGrid1");
const QString Status = QStringLiteral("StatusBar");

// Grid columns after the row-header column, as the recordset selects them.
const QStringList RecordColumns{
    QStringLiteral("oper_mode"),  QStringLiteral("mode_desc"),  QStringLiteral("fluid_code"),
    QStringLiteral("fluid_desc"), QStringLiteral("oper_press"), QStringLiteral("oper_Temp"),
    QStringLiteral("fluid_phas"), QStringLiteral("flow_norm"),  QStringLiteral("flow_liq"),
    QStringLiteral("dens_liq"),   QStringLiteral("visc_liq"),   QStringLiteral("flow_vap"),
    QStringLiteral("dens_vap"),   QStringLiteral("visc_vap"),   QStringLiteral("mw_vap"),
    QStringLiteral("keytag"),     QStringLiteral("stream_id"),
};
// The headers of grid columns 1 to 14; column 15 ("Vap MW") is right-aligned.
const QStringList Headers{
    QStringLiteral("Oper Mode"),  QStringLiteral("Description"), QStringLiteral("Fluid Code"),
    QStringLiteral("Fluid Desc"), QStringLiteral("Op Press"),    QStringLiteral("Op Temp"),
    QStringLiteral("Phase"),      QStringLiteral("Flow Rate"),   QStringLiteral("Liq Flow"),
    QStringLiteral("Liq Dens"),   QStringLiteral("Liq Visc"),    QStringLiteral("Vap Flow"),
    QStringLiteral("Vap Dens"),   QStringLiteral("Vap Visc"),
};
// Grid columns count from the row-header column 0, so a field's column is its place in
// RecordColumns plus one: keytag is entry 15 and lands in column 16, stream_id is entry 16 and
// lands in 17. Moving or inserting a field in RecordColumns means changing these two as well.
constexpr int KeytagColumn = 16;
constexpr int StreamIdColumn = 17;

forms::ControlDef button(const QString &name, const QString &caption, int left, int top, unsigned flags)
{
    forms::ControlDef d = forms::controlRow(Kind::CommandButton, name, QString(), -1, left, top, 1140, 330);
    d.caption = caption;
    d.flags = flags;
    return d;
}

// The lower half starts out of use: the grid is hidden, and both record buttons and the stream's
// Remove button are disabled until BindStreamRecords has opened a stream's rows. The Close button
// is both the default and the cancel button.
forms::ControlTable streamManagerTable()
{
    forms::ControlDef streams = forms::controlRow(Kind::ListBox, StreamList, QString(), -1, 120, 120, 5235, 1815);
    streams.columns = 4;
    forms::ControlDef grid = forms::controlRow(Kind::DataGrid, Grid, QString(), -1, 120, 2160, 6495, 1815);
    grid.flags = forms::Hidden;
    return {
        streams,
        button(QStringLiteral("btnNew"), QStringLiteral("&Add"), 5520, 120, forms::NoFlags),
        button(QStringLiteral("btnRemove"), QStringLiteral("&Remove"), 5520, 600, forms::Disabled),
        button(QStringLiteral("btnClose"), QStringLiteral("&Close"), 5520, 1080,
               forms::DefaultButton | forms::CancelButton),
        button(QStringLiteral("btnHelp"), QStringLiteral("&Help"), 5520, 1560, forms::NoFlags),
        grid,
        button(QStringLiteral("cmdAddRec"), QStringLiteral("&Add"), 4080, 4200, forms::Disabled),
        button(QStringLiteral("cmdRemoveRec"), QStringLiteral("&Remove"), 5400, 4200, forms::Disabled),
        forms::controlRow(Kind::StatusBar, Status, QString(), -1, 0, 4590, 6780, 270),
    };
}

// Throws when no project is open instead of returning null, so a call belongs inside a step or a
// try block. The methods here fetch the project again for each use rather than keep the reference.
host::ProjectDB &project()
{
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) throw automation::AutomationError::notSet();
    return *db;
}

// Upper-cased so that the comparisons with "ODBC" hold however the host spells the type. Throws
// when the project or its data paths are absent.
QString connectType()
{
    const host::DatabasePathsPtr paths = project().databasepaths(QStringLiteral("projdata"));
    if (!paths) throw automation::AutomationError::notSet();
    return paths->connecttype().toUpper();
}

// Append and Delete answer a Boolean; only an explicit false is a refusal.
bool refused(const Variant &result) { return result.type() == Variant::Type::Boolean && !result.toBool(); }

} // namespace

// The handlers are wired here, once for the dialog object, while the state that belongs to one
// display is reset in Form_Load.
frmStreamManager::frmStreamManager()
    : forms::Form(ClassName, forms::FormDef{QStringLiteral("Stream Manager"), 6780, 4860}, streamManagerTable())
{
    on(StreamList, forms::Event::Click, [this] { lbStreams_Click(); });
    on(QStringLiteral("btnNew"), forms::Event::Click, [this] { btnNew_Click(); });
    on(QStringLiteral("btnRemove"), forms::Event::Click, [this] { btnRemove_Click(); });
    on(QStringLiteral("btnClose"), forms::Event::Click, [this] { unload(); });
    on(QStringLiteral("btnHelp"), forms::Event::Click,
       [this] { step([this] { HelpUtilities::ShowHelpContext(hWnd(), HelpContext); }); });
    on(QStringLiteral("cmdAddRec"), forms::Event::Click, [this] { cmdAddRec_Click(); });
    on(QStringLiteral("cmdRemoveRec"), forms::Event::Click, [this] { cmdRemoveRec_Click(); });
    // A cell that became current opens for typing at once.
    on(Grid, forms::Event::Click, [this] {
        // GridBound stays false from loading until the first successful open, so a click before
        // that sends no keystroke.
        if (GridBound) step([] { forms::SendKeys(QStringLiteral("{F2}")); });
    });
    // A rejected edit is first noted by the model's editRefused handler in BindStreamRecords; this
    // event then shows the note.
    on(Grid, forms::Event::Error, [this] { vsFlexGrid1_Error(); });

    on(QStringLiteral("cmdAddRec"), forms::Event::MouseMove,
       [this] { hint(QStringLiteral("Add a new stream record.")); });
    on(QStringLiteral("cmdRemoveRec"), forms::Event::MouseMove,
       [this] { hint(QStringLiteral("Remove current stream record.")); });
    on(QStringLiteral("btnNew"), forms::Event::MouseMove,
       [this] { hint(QStringLiteral("Create a New a Stream Tag.")); });
    on(QStringLiteral("btnRemove"), forms::Event::MouseMove,
       [this] { hint(QStringLiteral("Remove a Stream Tag and any associated data.")); });
    // Moving over the list or the bare form clears the hint that a button left in the status bar.
    on(StreamList, forms::Event::MouseMove, [this] { hint(QString()); });
    on(QStringLiteral("Form"), forms::Event::MouseMove, [this] { hint(QString()); });
}

// An empty text clears the panel and is not passed to the translator.
void frmStreamManager::hint(const QString &text)
{
    step([&] { at(Status).setPanelText(1, text.isEmpty() ? QString() : Translate(text)); });
}

void frmStreamManager::Form_Load()
{
    // Each display starts with the lower half empty: no stream chosen, nothing bound.
    CurrentStreamKeytag.clear();
    // The flag is cleared at each load because the same dialog object can be shown again with the
    // value of its last display.
    GridBound = false;
    refusedField_.clear();

    step([this] {
        const host::ApplicationPtr app = state().dispatch.HostApp;
        if (!app) throw automation::AutomationError::notSet();
        app->UpdateFonts(*this);
    });
    step([this] { TranslateMod::TranslateDialog(*this); });
    // Over the dialog that opened it, or over the screen.
    step([this] {
        // Without a modal dialog, or when this form is itself the active one, there is no other
        // window to centre on.
        forms::Form *owner = forms::Form::activeModal();
        if (!owner || owner == this) {
            forms::CentreOnScreen(*this);
            return;
        }
        // Half the difference in size is added to the owner's corner: an owner at left 1000 and
        // 9000 wide puts a form 6780 wide at 1000 + 2220 / 2 = 2110. A smaller owner gives a
        // negative offset, which still centres the form.
        move(owner->left() + (owner->width() - width()) / 2, owner->top() + (owner->height() - height()) / 2);
    });
    FillStreamTags();
}

void frmStreamManager::Form_Unload()
{
    // The grid lets go of the model before the model is deleted, otherwise it would still point at
    // freed memory. model_ is then set to null so that a later unload or bind does not delete it a
    // second time.
    step([this] { at(Grid).setDataSource(nullptr); });
    if (model_) delete model_;
    model_ = nullptr;
}

// Appends the tag numbers in the order the database returns them, as the query sets none. When the
// query yields no recordset the list gets no entries and no message appears.
void frmStreamManager::FillStreamTags()
{
    step([this] { at(Grid).setVisible(false); });
    Variant variable = Variant::nothing();
    step([&] {
        project().ExecuteSQL(QStringLiteral("select tag_no from tag_reg where tag_type = 'QM_STREAM'"), variable);
    });
    const host::RecordsetPtr rs = host::recordsetIn(variable);
    if (!rs) return;
    forms::Control *streams = control(StreamList);
    for (;;) {
        bool atEnd = true;
        // The walk ends at the last row and also when the end cannot be determined. atEnd starts
        // as true, and a failed step breaks the loop by itself.
        if (!step([&] { atEnd = rs->eof(); }) || atEnd) break;
        step([&] { streams->addItem(FieldText(rs->value(QStringLiteral("Tag_no")))); });
        // A recordset that cannot move on would offer the same row for ever, so a failed move ends
        // the walk. A failed read of one row, in contrast, just skips that row.
        if (!step([&] { rs->MoveNext(); })) break;
    }
    step([&] { rs->Close(); });
}

// Looks up the keytag for the tag number selected in the list, taking the first row found. It
// returns false, with *keytag untouched, when the query fails, gives no recordset or finds no row.
// The result is the value that stream records hold in stream_id; a record's own keytag is a
// different value.
bool frmStreamManager::chosenStreamKeytag(QString *keytag)
{
    Variant variable = Variant::nothing();
    bool ok = false;
    step([&] {
        ok = project().ExecuteSQL(
            QStringLiteral("select keytag from tag_reg where tag_no = %1 and Tag_type = 'QM_STREAM'")
                .arg(data::sqlText(at(StreamList).text())),
            variable);
    });
    const host::RecordsetPtr rs = host::recordsetIn(variable);
    if (!ok || !rs) return false;
    bool found = false;
    step([&] {
        if (rs->eof()) return;
        *keytag = FieldText(rs->value(QStringLiteral("Keytag")));
        found = true;
    });
    step([&] { rs->Close(); });
    return found;
}

// Opens the chosen stream's records and puts them in the grid. It looks the keytag up from the
// list's selection on each call, so the selection must still stand when the record buttons call it
// to refresh. Both early returns leave the model, GridBound and the button states as they were.
void frmStreamManager::BindStreamRecords()
{
    auto records = std::make_shared<data::Recordset>();
    step([this] { at(Grid).setVisible(true); });
    QString keytag;
    if (!chosenStreamKeytag(&keytag)) return;
    // cmdAddRec_Click writes this value as the STREAM_ID of a new record.
    CurrentStreamKeytag = keytag;

    const bool opened = step([&] {
        const bool odbc = connectType() == QLatin1String("ODBC");
        QStringList columns = RecordColumns;
        // Added at the end, so keytag and stream_id keep grid columns 16 and 17 for this
        // connection type too.
        if (odbc) columns << QStringLiteral("proj_id");
        const QString sql = QStringLiteral("select %1 from stream where stream_id = %2")
                                .arg(columns.join(QStringLiteral(", ")), data::sqlText(keytag));
        records->open(sql, project().databasepaths(QStringLiteral("projdata"))->DB(), data::CursorType::Static,
                      data::LockType::Optimistic);
    });
    if (!opened) return;

    step([&] {
        auto *model = new data::RecordsetModel(records, this);
        connect(model, &data::RecordsetModel::editRefused, this,
                [this, model](const QModelIndex &index, const QString &attempted, const QString &reason) {
                    // Model columns have no row header, so they run one behind the grid's: model
                    // column 4 is "Op Press", which is grid column 5. Headers covers model columns
                    // 0 to 13, column 14 is "Vap MW", and columns beyond that take the name the
                    // model gives them.
                    refusedField_ = index.column() < Headers.size() ? Translate(Headers.at(index.column()))
                                    : index.column() == Headers.size()
                                        ? Translate(QStringLiteral("Vap MW"))
                                        : model->headerData(index.column(), Qt::Horizontal).toString();
                    refusedValue_ = attempted;
                    refusedReason_ = reason;
                });
        // The grid moves to the new model before the old one is deleted, so it is never left
        // showing a deleted model.
        at(Grid).setDataSource(model);
        if (model_) delete model_;
        model_ = model;
    });
    // Removing needs at least one record, while adding is enabled below for a stream that has none
    // yet.
    step([&] { at(QStringLiteral("cmdRemoveRec")).setEnabled(records->RecordCount() > 0); });
    step([this] { at(QStringLiteral("btnRemove")).setEnabled(true); });
    step([this] { at(QStringLiteral("cmdAddRec")).setEnabled(true); });
    GridBound = true;
}

// Builds one format string with a segment for each column, divided by bars. The first segment
// belongs to the row header, so Headers entry 0 names column 1, entry 13 names column 14, and "Vap
// MW" follows in column 15, where ">" aligns it to the right.
void frmStreamManager::FormatRecordGrid()
{
    step([this] {
        QString format = QStringLiteral("=|") + Translate(Headers.first());
        for (int i = 1; i < Headers.size(); ++i) format += QLatin1Char('|') + Translate(Headers.at(i));
        format += QStringLiteral("|>") + Translate(QStringLiteral("Vap MW"));
        at(Grid).setFormatString(format);
    });
    // Hidden from the user but still needed: cmdRemoveRec_Click reads the current record's keytag
    // from this column.
    step([this] { at(Grid).setColHidden(KeytagColumn, true); });
    step([this] { at(Grid).setColHidden(StreamIdColumn, true); });
}

// Binding comes first because the headings and hidden columns apply to the columns of the bound
// recordset.
void frmStreamManager::lbStreams_Click()
{
    BindStreamRecords();
    FormatRecordGrid();
}

// Has the host's tag object create a stream tag, returns the dialog to the state with no stream
// chosen, and lists the new number if one was created. The dialog is reset even when no tag object
// could be had or no tag was made.
void frmStreamManager::btnNew_Click()
{
    host::TagNumberObjectPtr tags;
    step([&] {
        tags = project().TagObject();
        if (!tags) throw automation::AutomationError::notSet();
    });
    if (tags) {
        step([&] { tags->setTagType(QStringLiteral("QM_STREAM")); });
        step([&] { tags->setTagno(Translate(QStringLiteral("StartUp"))); });
        step([&] { tags->setCreateRecord(true); });
        step([&] { tags->setCreateTagLink(1); });
        step([&] { tags->setPromptMode(2); });
        // The tag type, start number and modes above are set first because this call acts on them.
        step([&] { tags->CreateTagNo(); });
    }
    step([this] { at(QStringLiteral("btnRemove")).setEnabled(false); });
    // No stream is chosen now: the record buttons go too, or a record would be added to, or removed
    // from, a stream no longer shown.
    step([this] { at(QStringLiteral("cmdAddRec")).setEnabled(false); });
    step([this] { at(QStringLiteral("cmdRemoveRec")).setEnabled(false); });
    forms::Control *streams = control(StreamList);
    step([&] { streams->setListIndex(-1); });
    step([this] { at(Grid).setVisible(false); });
    step([&] {
        // Runs from the end because removing an entry shifts those after it: going upwards, the
        // second of two neighbouring empty entries would be skipped.
        for (int i = streams->listCount() - 1; i >= 0; --i)
            if (streams->list(i).isEmpty()) streams->removeItem(i);
    });
    if (!tags) return;
    step([&] {
        if (!tags->TagCreated()) return;
        const QString number = tags->LastTagNumber();
        if (number.isEmpty()) return;
        // Letter case is ignored, so "s-101" is not added beside an existing "S-101".
        for (int i = 0; i < streams->listCount(); ++i)
            if (streams->list(i).compare(number, Qt::CaseInsensitive) == 0) return;
        streams->addItem(number);
    });
}

// Deletes the chosen stream's tag and its records in one transaction after a confirmation, and
// touches the list only once the database has accepted both deletions.
void frmStreamManager::btnRemove_Click()
{
    QString keytag;
    if (!chosenStreamKeytag(&keytag)) return;
    const QString streamNo = stepOr(QString(), [this] { return at(StreamList).text(); });
    // Starts as No, so if the question cannot be shown nothing is deleted.
    int answer = forms::vbNo;
    step([&] {
        answer = forms::MsgBox(Translate(QStringLiteral("Remove Stream [")) + streamNo
                                   + Translate(QStringLiteral("] and all associated data?")),
                               forms::vbYesNo + forms::vbInformation, Translate(QStringLiteral("Delete")));
    });
    if (answer != forms::vbYes) return;

    // The stream and its records go together or not at all: a half-done removal would leave records
    // without their stream.
    QString why;
    try {
        host::ProjectDB &db = project();
        // Begun outside the inner try, so a transaction that failed to start is reported without a
        // rollback.
        db.BeginTrans();
        try {
            // The tag is found by its own keytag, its records by stream_id, which holds that same
            // keytag. A refusal of the first deletion skips the second, and a refusal of either is
            // turned into an exception so that it takes the same rollback path as a failed call.
            if (refused(db.Delete(QStringLiteral("tag_reg"),
                                  QStringLiteral("where keytag = %1").arg(data::sqlText(keytag)), 0))
                || refused(db.Delete(QStringLiteral("stream"),
                                     QStringLiteral("where stream_id = %1").arg(data::sqlText(keytag)), 0)))
                throw automation::AutomationError(
                    automation::ErrHostCallFailed,
                    Translate(QStringLiteral("The project database refused the change.")));
            db.CommitTrans();
        } catch (const automation::AutomationError &) {
            // Also reached when the commit itself fails. The error is thrown on so that the outer
            // handler can keep its description for the message.
            db.RollbackTrans();
            throw;
        }
    } catch (const automation::AutomationError &e) {
        why = e.description();
    }
    if (!why.isEmpty()) {
        reportRefusal(Translate(QStringLiteral("The stream could not be removed:")) + QStringLiteral(" [") + streamNo
                          + QStringLiteral("]"),
                      why);
        return;
    }

    step([this] {
        forms::Control &streams = at(StreamList);
        // The index is read before the removal, and the selection is then cleared so that the
        // entry moving into its place does not count as chosen.
        const int chosen = streams.listIndex();
        if (chosen >= 0) streams.removeItem(chosen);
        streams.setListIndex(-1);
    });
    step([this] { at(Grid).setVisible(false); });
    step([this] { at(QStringLiteral("cmdAddRec")).setEnabled(false); });
    step([this] { at(QStringLiteral("cmdRemoveRec")).setEnabled(false); });
    step([this] { at(QStringLiteral("btnRemove")).setEnabled(false); });
}

// Adds a record with a fresh keytag and the operating mode "New" to the bound stream, for the user
// to complete in the grid. Failures are caught here rather than dropped by a step, because the
// user has to learn that no record was added.
void frmStreamManager::cmdAddRec_Click()
{
    QString why;
    try {
        host::ProjectDB &db = project();
        const QString keytag = db.GetNextID(QStringLiteral("KEYTAG"));
        // Used when the connection type cannot be read; the insert then includes the project
        // identifier.
        QString kind = QStringLiteral("ODBC");
        step([&] { kind = connectType(); });
        const Variant result =
            kind == QLatin1String("ODBC")
                ? db.Append(QStringLiteral("Stream"), QStringLiteral("(KEYTAG,STREAM_ID,OPER_MODE,PROJ_ID)"),
                            QStringLiteral("(%1,%2,%3,%4)")
                                .arg(data::sqlText(keytag), data::sqlText(CurrentStreamKeytag),
                                     data::sqlText(QStringLiteral("New")), data::sqlText(db.ID())))
                : db.Append(QStringLiteral("Stream"), QStringLiteral("(KEYTAG,STREAM_ID,OPER_MODE)"),
                            QStringLiteral("(%1,%2,%3)")
                                .arg(data::sqlText(keytag), data::sqlText(CurrentStreamKeytag),
                                     data::sqlText(QStringLiteral("New"))));
        if (refused(result))
            throw automation::AutomationError(automation::ErrHostCallFailed,
                                              Translate(QStringLiteral("The project database refused the change.")));
    } catch (const automation::AutomationError &e) {
        why = e.description();
    }
    if (!why.isEmpty()) reportRefusal(Translate(QStringLiteral("The stream record could not be added.")), why);
    // Runs after a refusal too, so the grid shows the stored records whether or not the insert
    // worked.
    BindStreamRecords();
    FormatRecordGrid();
}

// Deletes the grid's current record by its own keytag, so the stream's other records stay. It is a
// single statement and, unlike the removal of a whole stream, needs no transaction around it.
void frmStreamManager::cmdRemoveRec_Click()
{
    int answer = forms::vbNo;
    step([&] {
        answer = forms::MsgBox(Translate(QStringLiteral("Delete Stream Record?")),
                               forms::vbYesNo + forms::vbInformation, Translate(QStringLiteral("Delete")));
    });
    if (answer != forms::vbYes) return;
    QString keytag;
    step([&] {
        forms::Control &grid = at(Grid);
        // Row 0 is the heading row: no record is current.
        if (grid.row() >= 1) keytag = grid.textMatrix(grid.row(), KeytagColumn);
    });
    // Empty when no record is current or the cell could not be read; no deletion is sent without a
    // keytag to name the record.
    if (keytag.isEmpty()) return;

    QString why;
    try {
        if (refused(project().Delete(QStringLiteral("stream"),
                                     QStringLiteral("where keytag = %1").arg(data::sqlText(keytag)), 0)))
            throw automation::AutomationError(automation::ErrHostCallFailed,
                                              Translate(QStringLiteral("The project database refused the change.")));
    } catch (const automation::AutomationError &e) {
        why = e.description();
    }
    if (!why.isEmpty()) reportRefusal(Translate(QStringLiteral("The stream record could not be removed.")), why);
    BindStreamRecords();
    FormatRecordGrid();
}

// Shows the refusal noted by the model when there is one, with the field, the reason and the value
// typed; otherwise it shows the grid's own error text.
void frmStreamManager::vsFlexGrid1_Error()
{
    QString text;
    if (!refusedField_.isEmpty()) {
        text = Translate(QStringLiteral("Your value was not written to")) + QStringLiteral(" [") + refusedField_
               + QStringLiteral("]: ") + refusedReason_ + QStringLiteral(".\n\n")
               + Translate(QStringLiteral("Your value:")) + QStringLiteral(" ") + refusedValue_ + QStringLiteral("\n")
               + Translate(QStringLiteral("The grid now shows what the project holds."));
    } else {
        text = stepOr(QString(), [this] { return at(Grid).errorText(); });
    }
    // An empty field name means that no refusal is waiting. Without this reset, a later error of
    // another kind would be shown as the old refusal again.
    refusedField_.clear();
    step([&] { forms::MsgBox(text, forms::vbExclamation, Translate(QStringLiteral("Stream Manager"))); });
}

void frmStreamManager::reportRefusal(const QString &what, const QString &why)
{
    step([&] {
        forms::MsgBox(what + QStringLiteral("\n\n") + why, forms::vbExclamation,
                      Translate(QStringLiteral("Stream Manager")));
    });
}

frmStreamManager &streamManager() { return keptDialog<frmStreamManager>(ClassName); }

void ShowStreamManager()
{
    frmStreamManager &manager = streamManager();
    manager.load();
    manager.showModal();
    // The Close button unloads the form itself, so this covers a display that ended with the form
    // still loaded. Form_Unload then releases the model.
    if (manager.isLoaded()) manager.unload();
}

} // namespace ZodeUtil
