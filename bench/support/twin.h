#pragma once
// The floor a dialog is measured against: the same window built with plain Qt from the dialog's own
// control table (same widget kinds, positions, texts and list entries), without binding or handlers.
#include "forms/controltable.h"

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

namespace forms {
class Form;
}

namespace bench {

// What one control shows once the library has filled it: the twin shows the same.
struct ControlContent {
    QString text;     // text box, combo box; caption of labels, buttons, frames as shown, access-key mark
                      // included; tab captions joined by "|"
    QStringList rows; // list and combo boxes
    int currentRow = -1;
    bool enabled = true;
    bool visible = true;
    QRect geometry; // where the widget stands in its parent, in pixels (code may have moved it)
    int buddy = -1; // a caption's box, by position, whose access key the caption shows
};

// The texts and rows of a filled dialog, by position in the control table.
struct DialogContent {
    QString caption;
    QFont font;
    QList<ControlContent> controls; // the table's rows, then the controls added at run time
    forms::ControlTable added;      // the rows of the controls added at run time (the tag-number button)
};

// Reads what the loaded form's controls show (outside any timing).
DialogContent captureContent(const forms::Form &form);
// The same content as JSON, to hand it to a fresh process that measures a cold first open.
QJsonObject contentToJson(const DialogContent &content);
DialogContent contentFromJson(const QJsonObject &json);

// The plain-Qt window of a form definition and control table (and the controls the content says were added
// at run time), filled with the content; entries, where given, are the entries of the controls at those
// positions instead of the content's (rows the twin read from the project itself).
std::unique_ptr<QDialog> buildTwin(const forms::FormDef &def, const forms::ControlTable &table,
                                   const DialogContent &content, const QHash<int, QStringList> *entries = nullptr);

} // namespace bench
