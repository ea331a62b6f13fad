#pragma once
// The stream manager: the project's streams, created and removed here, and the operating-mode records
// of the chosen stream in a grid bound to an updatable recordset. Every change goes to the project
// database at once; an edit that crossed another program's change, or that the database refused, is
// reported with the value that was typed, and the grid shows what the project holds.
#include "data/recordset.h"
#include "data/recordsetmodel.h"
#include "forms/form.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace ZodeUtil {

class frmStreamManager : public forms::Form {
    Q_OBJECT
public:
    frmStreamManager();

    static constexpr int HelpContext = 1018;

    // The keytag of the stream whose records were last looked up; records added get it as stream_id.
    QString CurrentStreamKeytag;
    // Set once a stream's records were bound to the grid in this display.
    bool GridBound = false;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void FillStreamTags();
    void BindStreamRecords();
    void FormatRecordGrid();

    void lbStreams_Click();
    void btnNew_Click();
    void btnRemove_Click();
    void cmdAddRec_Click();
    void cmdRemoveRec_Click();
    void vsFlexGrid1_Error();
    void hint(const QString &text);

    // The keytag of the stream chosen in lbStreams; false when the tag register has none.
    bool chosenStreamKeytag(QString *keytag);
    void reportRefusal(const QString &what, const QString &why);

    QPointer<data::RecordsetModel> model_;
    // The last edit the table refused, for the message the grid's Error shows.
    QString refusedField_, refusedValue_, refusedReason_;
};

// The one stream manager object, created on first use and kept for the life of the library.
frmStreamManager &streamManager();
// Opens the stream manager modally over the dialog in front; returns when it has closed.
void ShowStreamManager();

} // namespace ZodeUtil
