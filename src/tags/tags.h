#pragma once
// Tag numbers: the "..." button beside Tag_no, editing the number through the project's tag-number
// object, and the pickers that fill a reference to another component from the tag register.
#include "forms/control.h"
#include "forms/form.h"

#include <QString>

namespace ZodeUtil {

// The tag frame's text boxes, named once here: the standard layout places them, the tag-number steps
// find them by name.
namespace tagfields {
inline const QString Tag_no = QStringLiteral("Tag_no");
inline const QString Proj_stat = QStringLiteral("Proj_stat");
} // namespace tagfields

// Adds the tag-number button to CurrentDialog when it has Tag_no, disables Tag_no, and lets the caption
// labels of the document details grow. Every step runs with errors ignored.
void AddTagNumberButton();
// What the button does when the left mouse button goes down on it: edits the tag number. Keyboard
// activation of the button does nothing.
void TagButtonLeftButtonDown();

// Lets the person edit the tag number in the host's prompt; a new number marks the component "REN"
// and is remembered for the save. Every step runs with errors ignored.
void EditTagNumber();
// Copies the tag codes and the parts of the number from the tag-number object into the data list and
// the dialog. The first error ends it silently.
void RefreshTagCodes();
// Whether CurrentDataList has an item of that name (case ignored, no prefix handling).
bool DataListHasItem(const QString &name);
// Sets the first item of that name (case ignored); nothing happens when there is none.
void SetDataListValue(const QString &name, const QString &value);
// The tag code of the tag register row with that keytag, trimmed; "" when there is none.
QString ReadTagCode(const QString &keytag);

// Lets the person pick a tag whose type matches the filter; the tag number goes into the text box, the
// tag's key into the first data list item of that name (case ignored). A cancelled pick changes
// nothing. Traps no error.
void PickTag(const QString &itemName, forms::Control &textBox, const QString &filter);

} // namespace ZodeUtil
