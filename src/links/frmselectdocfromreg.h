#pragma once
// The small modal dialog in which the user picks one document of the project's document register.
#include "automation/variant.h"
#include "forms/form.h"
#include "host/recordset.h"

#include <QString>

namespace ZodeUtil {

// The empty text for Null, otherwise the value as text.
QString NullToText(const automation::Variant &value);

class frmSelectDocFromReg : public forms::Form {
    Q_OBJECT
public:
    frmSelectDocFromReg();

    // True once a row was accepted with OK or a double-click during the current use.
    bool ClosedWithOK = false;
    // The id of the accepted document, exactly as stored; empty when nothing was accepted.
    QString returnDocId;

    static constexpr int HelpContext = 1017;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void accept();
    void btnCancel_Click();
    void btnHelp_Click();

    // The register query's result, open while the window is loaded.
    host::RecordsetPtr register_;
};

// The one select-document dialog object, created on first use and kept for the life of the library.
frmSelectDocFromReg &selectDocFromReg();

} // namespace ZodeUtil
