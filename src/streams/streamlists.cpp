/*
 * Keeps a dialog's stream list, design-case list and operating-mode list in step with the project
 * database. FillStreamList lists the streams and passes the data list's stream id to
 * FillOperatingModes, which lists that stream's records and has ShowStreamDetails show the first
 * one. The lists hold only texts; the matching keytags stand in StreamKeytags and ModeKeytags in
 * the shared state, tied to the entries by position. A click turns a position back into a keytag,
 * and a changed stream runs FillOperatingModes again. FillingStreamLists is set during a fill so
 * that the handlers ignore the selections the fill makes.
 */
#include "streams/streamlists.h"

#include "automation/resume.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "links/doclinks.h"

namespace ZodeUtil {

using automation::step;
using automation::Variant;

namespace {

using namespace streamfields;

QString noneEntry() { return TranslateMod::Translate(QStringLiteral("<None>")); }

host::ProjectDB &project()
{
    // The shared pointer is copied, but the reference returned does not extend its life: the
    // state's own pointer must keep the database alive while a caller uses it.
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) throw automation::AutomationError::notSet();
    return *db;
}

// The query's recordset, or null when none came back.
host::RecordsetPtr query(const QString &sql, bool *succeeded = nullptr)
{
    Variant variable = Variant::nothing();
    const bool ok = project().ExecuteSQL(sql, variable);
    if (succeeded) *succeeded = ok;
    return host::recordsetIn(variable);
}

// Clears FillingStreamLists however the fill ends.
struct FillGuard {
    FillGuard() { state().streams.FillingStreamLists = true; }
    // The flag goes to false, not back to its earlier value. After FillOperatingModes has run
    // inside FillStreamList it is already clear, so a selection made after that call would reach
    // the handlers.
    ~FillGuard() { state().streams.FillingStreamLists = false; }
};

// Closes a recordset also when a read ends the walk early.
struct Closing {
    host::RecordsetPtr rs;
    ~Closing()
    {
        // Close runs inside a step because an error leaving a destructor would end the program,
        // above all while another error is already unwinding.
        if (rs) step([this] { rs->Close(); });
    }
};

} // namespace

const QStringList &StreamDetailFields()
{
    static const QStringList fields{Mode_desc, Fluid_code, Fluid_desc, Flow_norm, Oper_press, Oper_temp, Fluid_phas,
                                    Flow_liq,  Dens_liq,   Visc_liq,   Flow_vap,  Dens_vap,   Visc_vap,  Mw_vap};
    return fields;
}

void FillStreamList(forms::Form &dialog)
{
    // A dialog without the stream list is left as it is, before the flag or the shared keytags are
    // touched.
    forms::Control *streams = dialog.control(StreamNoList);
    if (!streams) return;
    auto &lists = state().streams;
    lists.FillingStreamLists = true;

    step([&] {
        streams->clear();
        streams->addItem(noneEntry());
        streams->setListIndex(0);
    });
    // The keytags do not count the "<None>" entry: list entry 1 belongs to keytag 0, entry 2 to
    // keytag 1.
    lists.StreamKeytags = QStringList();

    // Without a connection type the database's own order is taken, as for "ODBC".
    QString connectType = QStringLiteral("ODBC");
    step([&] {
        const host::DatabasePathsPtr paths = project().databasepaths(QStringLiteral("projdata"));
        if (!paths) throw automation::AutomationError::notSet();
        connectType = paths->connecttype().toUpper();
    });
    const QString sql =
        connectType == QLatin1String("ODBC")
            ? QStringLiteral("select tag_no, keytag from tag_reg where tag_type='QM_STREAM'")
            : QStringLiteral("select tag_no, keytag from tag_reg where tag_type= 'QM_STREAM' order by tag_no");

    host::RecordsetPtr rs;
    step([&] { rs = query(sql); });
    if (rs) {
        for (;;) {
            bool atEnd = true;
            // atEnd starts as true and a failed test also ends the walk, so an unreadable
            // recordset cannot loop for ever.
            if (!step([&] { atEnd = rs->eof(); }) || atEnd) break;
            // One entry and one keytag per row, or neither, so that positions keep matching.
            step([&] {
                const QString tagNo = FieldText(rs->value(QStringLiteral("Tag_no")));
                const QString keytag = FieldText(rs->value(QStringLiteral("Keytag")));
                streams->addItem(tagNo);
                lists.StreamKeytags.append(keytag);
            });
            // A failed move has to leave the loop, or the same row would be listed again and
            // again. A row that merely fails to read is skipped and the walk goes on.
            if (!step([&] { rs->MoveNext(); })) break;
        }
        step([&] { rs->Close(); });
    }

    // The stream is found by its tag number, starting at 1 to pass over "<None>". With "<None>",
    // "S-101", "S-102" and Stream_no "S-102", entry 2 is selected. Without a match "<None>" stays
    // selected, and of two equal numbers the first wins.
    step([&] {
        const QString streamNo = dialog.at(Stream_no).text();
        if (streamNo.isEmpty()) return;
        for (int i = 1; i < streams->listCount(); ++i) {
            if (streams->list(i) == streamNo) {
                streams->setListIndex(i);
                break;
            }
        }
    });

    // From the data list, not from the Stream_id field.
    QString streamId;
    // The first item with that name counts, whatever its case. Without a data list or such an item
    // the id stays empty, which makes FillOperatingModes disable both lists.
    step([&] {
        const host::VariablesPtr list = state().load.CurrentDataList;
        if (!list) return;
        for (const host::ItemPtr &item : list->items()) {
            if (item->name().toUpper() == QLatin1String("STREAM_ID")) {
                streamId = item->value().toTextOr();
                break;
            }
        }
    });
    step([&] { FillOperatingModes(dialog, streamId); });
    lists.FillingStreamLists = false;
}

// Builds both lists from one pass over the stream's records. DesignCondition starts with "<None>"
// and Oper_mode does not, so the third record is entry 3 in the first, entry 2 in the second, and
// ModeKeytags position 2 for both.
void FillOperatingModes(forms::Form &dialog, const QString &streamId)
{
    FillGuard filling;
    auto &lists = state().streams;
    forms::Control &modes = dialog.at(Oper_mode);
    forms::Control &designCase = dialog.at(DesignCondition);
    modes.clear();
    designCase.clear();
    designCase.addItem(noneEntry());
    designCase.setListIndex(0);
    lists.ModeKeytags = QStringList();

    if (streamId.isEmpty()) {
        designCase.setEnabled(false);
        modes.setEnabled(false);
        ShowStreamDetails(dialog, nullptr);
        return;
    }
    designCase.setEnabled(true);
    modes.setEnabled(true);

    // No record can belong to a stream id that no statement can carry.
    const host::RecordsetPtr rs =
        data::isSqlWritable(streamId)
            ? query(QStringLiteral("select * from stream where stream_id = %1").arg(data::sqlText(streamId)))
            : nullptr;
    bool listed = false;
    if (rs) {
        // Reads in the loop are not wrapped in steps, so an error leaves the function from here;
        // the closer and the fill guard still do their work on the way out.
        Closing closing{rs};
        // StrCond_ID must already hold the wanted record's keytag, or be empty, when the fill
        // starts; it is read once, before the rows are walked.
        const QString designKeytag = dialog.at(StrCond_ID).text();
        while (!rs->eof()) {
            const QString mode = FieldText(rs->value(QStringLiteral("Oper_mode")));
            const QString keytag = FieldText(rs->value(QStringLiteral("Keytag")));
            modes.addItem(mode);
            lists.ModeKeytags.append(keytag);
            designCase.addItem(mode);
            // The record's own entry, so that the entry shown and its keytag agree even where two
            // records share an operating-mode text.
            if (keytag == designKeytag) designCase.setListIndex(designCase.listCount() - 1);
            // True only for the first record. The details have to be shown before MoveNext, while
            // the recordset still stands on that row.
            if (modes.listCount() == 1) {
                modes.setListIndex(0);
                ShowStreamDetails(dialog, rs);
            }
            listed = true;
            rs->MoveNext();
        }
    }
    if (!listed) ShowStreamDetails(dialog, nullptr);
}

// Works in two passes: captions first, then tool tips copied from the captions the labels now
// hold. Every label has its own step, so one missing control or column does not keep the others
// from being filled. The recordset is neither moved nor closed here; that stays with the caller.
void ShowStreamDetails(forms::Form &dialog, const host::RecordsetPtr &record)
{
    for (const QString &field : StreamDetailFields()) {
        step([&] {
            forms::Control &label = dialog.at(field);
            label.setCaption(record ? FieldText(record->value(field)) : QString());
            if (!record) label.setToolTipText(QString());
        });
    }
    if (!record) return;
    for (const QString &field : StreamDetailFields()) {
        step([&] {
            forms::Control &label = dialog.at(field);
            label.setToolTipText(label.caption());
        });
    }
}

void StreamChosen(forms::Form &dialog)
{
    auto &lists = state().streams;
    if (lists.FillingStreamLists) return;
    bool changed = false;
    // Stays -1 when the list cannot be read, and then neither branch runs and nothing changes.
    int chosen = -1;
    step([&] { chosen = dialog.at(StreamNoList).listIndex(); });

    if (chosen == 0) {
        step([&] {
            forms::Control &streamId = dialog.at(Stream_id);
            if (streamId.text().isEmpty()) return;
            streamId.setText(QString());
            dialog.at(Stream_no).setText(QString());
            changed = true;
        });
    } else if (chosen >= 1) {
        step([&] {
            // Entry 2 takes keytag 1, so the last valid entry equals the number of keytags; a
            // higher one ends this step with the fields untouched.
            if (chosen > lists.StreamKeytags.size()) throw automation::AutomationError::invalidCall();
            const QString keytag = lists.StreamKeytags.at(chosen - 1);
            forms::Control &streamId = dialog.at(Stream_id);
            // Clicking the stream that is already chosen ends here, which keeps the chosen design
            // case.
            if (keytag == streamId.text()) return;
            streamId.setText(keytag);
            dialog.at(Stream_no).setText(dialog.at(StreamNoList).list(chosen));
            changed = true;
        });
    }
    if (!changed) return;
    // Has to come before the refill, which looks for this keytag among the new stream's records;
    // the old one belongs to a record of the previous stream.
    step([&] { dialog.at(StrCond_ID).setText(QString()); });
    step([&] { FillOperatingModes(dialog, dialog.at(Stream_id).text()); });
}

void DesignCaseChosen(forms::Form &dialog)
{
    auto &lists = state().streams;
    if (lists.FillingStreamLists) return;
    step([&] {
        const int chosen = dialog.at(DesignCondition).listIndex();
        forms::Control &designKeytag = dialog.at(StrCond_ID);
        // Covers both "<None>" at 0 and no selection at -1; either one empties the stored keytag.
        if (chosen <= 0) {
            designKeytag.setText(QString());
            return;
        }
        if (chosen > lists.ModeKeytags.size()) throw automation::AutomationError::invalidCall();
        designKeytag.setText(lists.ModeKeytags.at(chosen - 1));
    });
}

// Only changes the labels; the hidden fields that are saved stay as they are. The record is
// fetched again by its keytag because the recordset of the fill is closed by then.
void OperatingModeChosen(forms::Form &dialog)
{
    const auto &lists = state().streams;
    // The fill's own choice of the first mode: the fill shows that record itself right after, so it is not
    // read a second time.
    if (lists.FillingStreamLists) return;
    QString keytag;
    if (!step([&] {
            const int chosen = dialog.at(Oper_mode).listIndex();
            // Oper_mode has no "<None>" entry, so its index is used without subtracting 1, unlike
            // in DesignCaseChosen.
            if (chosen < 0 || chosen >= lists.ModeKeytags.size()) throw automation::AutomationError::invalidCall();
            keytag = lists.ModeKeytags.at(chosen);
        }))
        return;

    host::RecordsetPtr rs;
    bool ok = false;
    if (!step([&] {
            rs = query(QStringLiteral("select * from stream where keytag = %1").arg(data::sqlText(keytag)), &ok);
        }))
        return;
    if (!ok || !rs) return;
    // A failed end test counts as no row, and the labels go on showing the previous record.
    bool atEnd = true;
    if (!step([&] { atEnd = rs->eof(); }) || atEnd) {
        step([&] { rs->Close(); });
        return;
    }
    step([&] { ShowStreamDetails(dialog, rs); });
    step([&] { rs->Close(); });
}

void ConnectStreamLists(forms::Form &dialog)
{
    // The handlers capture the form's address, so they are valid only as long as the dialog object
    // stays where it is.
    forms::Form *form = &dialog;
    dialog.on(StreamNoList, forms::Event::Click, [form] { StreamChosen(*form); });
    dialog.on(DesignCondition, forms::Event::Click, [form] { DesignCaseChosen(*form); });
    dialog.on(Oper_mode, forms::Event::Click, [form] { OperatingModeChosen(*form); });
}

} // namespace ZodeUtil
