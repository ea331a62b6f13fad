#pragma once
// The stream and operating-mode lists of a dialog that refers to a process stream: the project's
// streams in StreamNoList, the chosen stream's operating-mode records in DesignCondition (the design
// case) and Oper_mode (to browse), the details of one record in 14 labels, and the user's choice in the
// hidden fields Stream_no, Stream_id and StrCond_ID, which OK saves with the other fields.
//
// The controls are found by name, so any dialog with controls of these names can show the lists.
#include "forms/form.h"
#include "host/recordset.h"

#include <QString>
#include <QStringList>

namespace ZodeUtil {

// The controls of the lists, named once here: the declarations place them, the lists find them by name.
namespace streamfields {
inline const QString StreamNoList = QStringLiteral("StreamNoList");
inline const QString DesignCondition = QStringLiteral("DesignCondition");
inline const QString Oper_mode = QStringLiteral("Oper_mode");
inline const QString Stream_no = QStringLiteral("Stream_no");
inline const QString Stream_id = QStringLiteral("Stream_id");
inline const QString StrCond_ID = QStringLiteral("StrCond_ID");
// The detail labels, each named after the stream column it shows.
inline const QString Mode_desc = QStringLiteral("Mode_desc");
inline const QString Fluid_code = QStringLiteral("Fluid_code");
inline const QString Fluid_desc = QStringLiteral("Fluid_desc");
inline const QString Flow_norm = QStringLiteral("Flow_norm");
inline const QString Oper_press = QStringLiteral("Oper_press");
inline const QString Oper_temp = QStringLiteral("Oper_temp");
inline const QString Fluid_phas = QStringLiteral("Fluid_phas");
inline const QString Flow_liq = QStringLiteral("Flow_liq");
inline const QString Dens_liq = QStringLiteral("Dens_liq");
inline const QString Visc_liq = QStringLiteral("Visc_liq");
inline const QString Flow_vap = QStringLiteral("Flow_vap");
inline const QString Dens_vap = QStringLiteral("Dens_vap");
inline const QString Visc_vap = QStringLiteral("Visc_vap");
inline const QString Mw_vap = QStringLiteral("Mw_vap");
} // namespace streamfields

// The stream columns the detail labels show, in the order they are filled; each label bears its name.
const QStringList &StreamDetailFields();

// Lists the project's streams, selects the one in Stream_no and lists the operating modes of the data
// list's STREAM_ID. Each step that fails is skipped.
void FillStreamList(forms::Form &dialog);
// Lists the operating-mode records of a stream; both lists are disabled without a stream id. Stops at
// its first failure and raises it, keeping what was listed so far.
void FillOperatingModes(forms::Form &dialog, const QString &streamId);
// Shows the record the recordset stands on in the detail labels (captions and tool tips); with no
// recordset every label is emptied.
void ShowStreamDetails(forms::Form &dialog, const host::RecordsetPtr &record);

// Click handlers of StreamNoList, DesignCondition and Oper_mode. The first two ignore the selections a
// fill makes itself.
void StreamChosen(forms::Form &dialog);
void DesignCaseChosen(forms::Form &dialog);
void OperatingModeChosen(forms::Form &dialog);

// Routes the clicks of the three lists of a dialog to the handlers above (call once, when the dialog
// object is created).
void ConnectStreamLists(forms::Form &dialog);

} // namespace ZodeUtil
