#pragma once
// Control tables: a dialog's controls as data, one row per control, geometry in twips.
#include <ComponentDialogs/componentdialogs_export.h>

#include <QString>
#include <QVector>

namespace forms {

enum class Kind {
    TextBox,
    Label,
    ComboBox,
    ListBox,
    CommandButton,
    Frame,
    Line,
    TabControl, // the tabbed dialog control; run-time name "SSTab"
    DocGrid,    // the select-document grid; run-time name "MSFlexGrid"
    DataGrid,   // the grid bound to a recordset; run-time name "VSFlexGrid"
    StatusBar,  // run-time name "StatusBar"
};

// The run-time type name of a kind ("TextBox", "Label", ...).
COMPONENTDIALOGS_EXPORT QString kindName(Kind kind);

enum Flag : unsigned {
    NoFlags = 0,
    Hidden = 1u << 0,
    MultiLine = 1u << 1,
    DefaultButton = 1u << 2, // Enter presses it
    CancelButton = 1u << 3,  // Esc presses it
    DropDownList = 1u << 4,  // combo box: choice only (otherwise an editable drop-down)
    Disabled = 1u << 5,
    AutoSizeFlag = 1u << 6,
    RightAlign = 1u << 7, // labels and text boxes
    Border = 1u << 8,     // labels: a sunken value border
    // Shows and edits a field another control holds (the combo boxes of a lookup family): no field of its
    // own, so binding by name passes it by.
    ShowsOtherField = 1u << 9,
};

struct ControlDef {
    Kind kind = Kind::Label;
    QString name;
    int index = -1;    // control array index; -1 when the control is not an array member
    QString caption;   // label, button and frame caption; the tab control's tab captions joined by "|"
    QString container; // "" for the form; otherwise the name of a frame or of the tab control
    int tab = -1;      // the tab of the tab control that holds the control (container is the tab control)
    int left = 0, top = 0, width = 0, height = 0; // twips, relative to the container
    int maxLength = 0;                            // text boxes: 0 for no limit
    unsigned flags = NoFlags;
    int columns = 0; // list box: entries flow into this many columns (0: a single column)
    // A cell of a table of boxes: the controls whose captions head its row and its column. A reader
    // announces the cell by both.
    QString rowHeading, columnHeading;
};

using ControlTable = QVector<ControlDef>;

// A row of a kind and name placed in a container (empty for the form; the tab control's name with a tab).
inline ControlDef controlRow(Kind kind, const QString &name, const QString &container, int tab, int left, int top,
                             int width, int height)
{
    ControlDef d;
    d.kind = kind;
    d.name = name;
    d.container = container;
    d.tab = tab;
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    return d;
}

// The form's own row: caption and size in twips. Forms are fixed dialogs without min/max boxes.
struct FormDef {
    QString caption;
    int width = 0;
    int height = 0;
};

} // namespace forms
