#pragma once
// What a person does to a form, done as a person does it: real mouse clicks and keystrokes on the control's
// window, refused with a StepError when the control cannot take that action (hidden, greyed, of a kind
// without rows, no such row or tab).
#include "driver/step.h"

#include <QString>

namespace forms {
class Control;
class Form;
} // namespace forms

namespace driver {

// A step that cannot be done as written; its text goes into the transcript.
struct StepError {
    QString text;
    // A field box refused as greyed that no writable item fed: the session can say why.
    QString greyedField = {};
};

QString controlLabel(const forms::Control &c);
QString formLabel(const forms::Form &form);
// The control of that name (and array index, unless index < 0); a StepError naming every control otherwise.
forms::Control &findControl(const forms::Form &form, const QString &name, int index);

void typeInto(forms::Control &c, const QString &text);
// Types into a grid cell and commits it: a click makes the cell current, F2 opens it, Enter ends the edit.
void typeIntoCell(forms::Control &c, int row, int column, const QString &text);
void clickOn(forms::Control &c);
// The pointer moved onto the middle of the control, a disabled one too (its holder hears of it then).
void moveOnto(forms::Control &c);
void chooseRow(forms::Control &c, int row);
void doubleClickOn(forms::Control &c, int row);
void bringTabToFront(const forms::Form &form, const Step &step);
// The key (a name findKey knows) to the focused window of the form.
void pressKey(const forms::Form &form, const QString &name);
// Whether the form is the one a "wait" step names, by name or caption.
bool formMatches(const forms::Form &form, const QString &wanted);

} // namespace driver
