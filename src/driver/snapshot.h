#pragma once
// A JSON picture of a loaded form and its controls, as a person would read them off the screen.
// Geometry is in twips; Left is what the control reports (75000 further left on a tab not in front).
// Each control carries only the properties its kind supports.
#include <QJsonObject>

namespace forms {
class Control;
class Form;
} // namespace forms

namespace driver {

// {"form", "caption", "width", "height", "focus": {"name", "index"} or null, "controls": [...]};
// "controls" is empty while unloaded.
QJsonObject snapshot(const forms::Form &form);
// {"name", "index", "kind", "container", "tab", "enabled", "visible", "backColor", "tooltip",
//  "left", "top", "width", "height"} and by kind "text", "caption", "list" and "listIndex",
//  "tabs" and "tab" (the tab in front), "rows", "row",
//  "hiddenColumns" and "columnAlignments", "panels".
QJsonObject snapshot(const forms::Control &control);

} // namespace driver
