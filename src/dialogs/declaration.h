#pragma once
// A component dialog as data: caption, size, the tabs in order, each with its rows of fields. One
// function turns a declaration into the control table with the pieces every dialog shares (the tag frame,
// MainTab, the "Associated Docs" tab last, the button row), so a dialog is written down once, the way a
// person reads it off the screen. Geometry in twips; fields on a tab are relative to the tab control.
#include "forms/controltable.h"

#include <QString>
#include <QVector>

namespace ZodeUtil {

enum class FieldKind {
    TextBox,
    MultiLineTextBox,
    ValueLabel,   // a label without a caption of its own that shows a value
    ListBox,      // shows the entries of a nested list
    ComboBox,     // a drop-down in which the person may also type
    DropDownList, // a drop-down that only offers a choice
    // Two combo boxes of one name at one place, member 0 taking typing, member 1 only a choice, that show
    // and edit a hidden text field. Member 0 shows until the dialog decides otherwise.
    ComboFamily,
    Button,  // a command button; the caption is its text
    Heading, // a label that heads a column or a list; the caption is its text
    Line,    // a ruled line (horizontal or vertical by its shape), as around a small table
};

// What a field shows and how it is captioned: named once, placed by the dialogs that have it.
struct Field {
    FieldKind kind = FieldKind::TextBox;
    QString name;    // the data list item it shows
    QString caption; // the caption label's text; empty for none
    int maxLength = 0;
};

// A "..." button beside a text box that picks another component's tag from the tag register: the tag
// number goes into the text box, the tag's key into the data list item `key`. It is usable exactly when
// its text box is.
struct Picker {
    QString name;   // "cmdAssocEqp"
    QString key;    // "ASSOC_EQ"
    QString filter; // tag-type patterns, "QM_EQ*"; empty admits every type
    int left = 0;
    int top = 0; // as drawn; the button stands level with its text box and as tall as it
};

// One field placed on a tab, optionally with its picker button.
struct FieldRow {
    Field field;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;       // 0: the kind's standard height
    Picker picker;        // empty name: none
    QString selects;      // a list box: the nested item a click on a row makes current ("NOZKEY")
    int captionLeft = -1; // -1: the caption column of the tab that the field stands in
    int captionWidth = -1;
    int listColumns = 0;
    bool isHidden = false; // a text field the person does not see (a combo family's value)
    int index = -1;        // a member of a control array (the rules of a table); -1 for none
    // A lookup family whose value belongs to the current entry of a nested list (a process line's run):
    // filled again whenever that entry changes, and after the dialog's other families.
    bool followsEntry = false;
    // A list the dialog fills itself from the project to edit other fields (the stream lists): no field of
    // its own, so an item of its name is neither shown nor changes anything.
    bool showsOtherFields = false;
    // A further cell of a table's row: its caption names it too, but the one caption label is the row's
    // first cell's, standing left of them all.
    bool captionShared = false;
    QString captionOf; // with captionShared: the field whose caption label heads this row
    // A cell of a table: the heading control over its column; its row is headed by its caption.
    QString columnHeading;

    FieldRow withCaption(const QString &caption) const;
    FieldRow withMaxLength(int maxLength) const;
    FieldRow withPicker(Picker p) const;
    FieldRow withHeight(int h) const;
    FieldRow selecting(const QString &nestedItem) const;
    FieldRow captionAt(int left, int width) const;
    FieldRow hidden() const;
    FieldRow showingOtherFields() const;
    FieldRow member(int arrayIndex) const;
    FieldRow followingEntry() const;
    // This row captioned as the first cell of its table row, without a caption label of its own.
    FieldRow sharingCaptionOf(const FieldRow &firstCell) const;
    // This row a cell of a table, under the heading control named, in the row its caption heads.
    FieldRow under(const QString &columnHeading) const;
};

// A field at its place.
FieldRow place(const Field &field, int left, int top, int width);

// The caption labels of a tab stand in columns; a field's caption goes into the last column that
// starts left of the field.
struct CaptionColumn {
    int left = 120;
    int width = 1032;
};

struct TabDecl {
    QString caption; // empty: the dialog's caption (the first tab)
    QVector<CaptionColumn> captions{{120, 1032}, {3420, 1092}};
    QVector<FieldRow> rows;
};

// The buttons along the bottom of a dialog.
enum class ButtonRow {
    OkCancelHelp,
    OkOnly, // a dialog that only tells something
};

// Where the documents tab places its list, its buttons and the chosen document's register fields.
struct DocumentsTabLayout {
    int listWidth = 4572;
    int listHeight = 1425;
    int buttonLeft = 4860;
    int buttonStep = 420; // View, Add Link and Delete Link from the top 480 down
    int detailTop = 2220; // "Description:"; "Filename:" and "Type:" follow 300 apart
    int descWidth = 3552;
    int fnameWidth = 1524;
    int typeWidth = 612;
    int rightCaptionLeft = 2940; // "Parent App:" and "Doc Number:"
    int rightValueLeft = 4080;
};

// The dialog's frame: size, the tag frame above the tab control (or none), the button row.
struct DialogFrame {
    int width = 6405;
    int height = 5175;
    bool tagFrame = true;
    QString tagFrameCaption = QStringLiteral("Tag Number");
    int contentWidth = 6132; // the tag frame and the tab control
    int tabWidth = 0;        // the tab control, when wider than the tag frame
    int tagNoWidth = 3192;
    int statusLeft = 4620; // Proj_stat; its "Status" caption 660 to the left
    int tabTop = 1080;
    int tabHeight = 3492;
    int buttonTop = 4740;
    ButtonRow buttons = ButtonRow::OkCancelHelp;
    int buttonLeft = 1260;    // OK; Cancel and Help follow 1440 apart
    bool documentsTab = true; // "Associated Docs" last, with the document-link handlers
    DocumentsTabLayout documents;
    // Without the tag frame: the rows that stand above the tab control instead (a frame of the
    // dialog's own, with its contents), and the fields among them in that order, each with its caption.
    forms::ControlTable ownFrame;
    QVector<Field> ownFrameFields;
};

// The frame of the dialogs without a tag number: shorter, the tab control at the top.
DialogFrame frameWithoutTagNumber();

// Whether a failure of a preparation step (the translation at load, the reading of the edit options) is
// ignored or ends that step and passes to the caller.
enum class LoadErrors { Ignored, Raised };

struct DialogDecl {
    QString className; // "Qm_EqPmp"
    QString caption;
    DialogFrame frame;
    QVector<TabDecl> tabs; // the data tabs in order; the documents tab follows when the frame has one
    LoadErrors loadErrors = LoadErrors::Ignored;
    // Whether a failure to read the edit options before the lookup families are filled is ignored (the
    // families are filled all the same) or ends the dialog's preparation (the families stay unfilled).
    LoadErrors optionErrors = LoadErrors::Ignored;
};

// The one way a declaration is written, as the dialog reads on the screen: the dialog of its tabs, each
// tab of its caption columns and its rows.
TabDecl tab(const char *caption, QVector<CaptionColumn> captions, QVector<FieldRow> rows);
DialogDecl dialog(const char *className, const char *caption, DialogFrame frame, QVector<TabDecl> tabs);

// The tab captions in order, the documents tab included.
QStringList tabCaptions(const DialogDecl &decl);
forms::FormDef formDef(const DialogDecl &decl);
// Tag frame, MainTab, each tab's captions and fields row by row (a picker right after its field), the
// documents tab, the button row.
forms::ControlTable controlTable(const DialogDecl &decl);
// The name of a field's caption label.
QString captionLabelName(const QString &fieldName);

// A field the dialog shows and the caption that names it, as declared.
struct FieldCaption {
    QString field; // the data list item (a lookup family's hidden field, which its combo boxes show)
    QString caption;
};
// Every field the person sees that has a caption, in the order of the control table: the tag frame's or
// the dialog's own frame's, each tab's row by row, the documents tab's.
QVector<FieldCaption> fieldCaptions(const DialogDecl &decl);

} // namespace ZodeUtil
