#pragma once
// A control of a loaded form: the properties and operations the dialogs use, over a real Qt widget.
// An operation that a kind does not support raises AutomationError ("Object doesn't support ...").
// A host reaches a control's identity, its common properties and its captions (to translate a form and
// set its fonts); the list, selection, grid and status bar operations are the library's own and are not
// exported.
#include <ComponentDialogs/componentdialogs_export.h>
#include <ComponentDialogs/forms/controltable.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QWidget;
class QAbstractItemModel;

namespace forms {

class Form;

// System colours as colour values: button face and window background.
constexpr uint32_t SysButtonFace = 0x8000000F;
constexpr uint32_t SysWindowBackground = 0x80000005;

// Click: buttons, labels and frames when clicked; list and combo boxes when their selection changes
// (also by code, never by Clear); the tab control when its current tab changes; the document grid when
// clicked anywhere (a row, the heading row, the empty part); the record grid when a cell becomes current. Change: the text of a text box or an
// editable combo box changed (also by code). MouseMove: the pointer moved over an enabled control (a
// disabled one takes no mouse input; the control or the form that holds it reports the move).
// Error: the record grid could not write an edited value to its data source (errorText() says why);
// the cell shows the value the source holds.
enum class Event { Click, Change, DblClick, MouseMove, Error };

class COMPONENTDIALOGS_EXPORT Control : public QObject {
    Q_OBJECT
public:
    ~Control() override;

    // Identity and place.
    QString name() const;
    int index() const; // -1 when not an array member
    Kind kind() const;
    QString kindName() const; // "TextBox", "Label", ...
    Form *form() const;
    Control *container() const; // frame or tab control; nullptr for the form
    int containerTab() const;   // tab index within the tab control, -1 otherwise
    const ControlDef &definition() const;
    QWidget *widget() const;

    // Common properties.
    QString tag() const;
    void setTag(const QString &tag);
    QString text() const; // text box, combo box, list box (the selected row)
    void setText(const QString &text);
    // Replaces the text as a person typing it would: a text box's maximum length applies and the
    // result is the person's edit (text boxes and combo boxes that take typing).
    COMPONENTDIALOGS_NO_EXPORT void typeText(const QString &text);
    // Whether the person typed into the control or chose one of its entries since its window was made;
    // text set by code, by a handler or by the load never counts.
    COMPONENTDIALOGS_NO_EXPORT bool editedByPerson() const;
    // A choice a person made where the widget cannot tell it apart from code (a scripted pick from a
    // combo box's popup).
    COMPONENTDIALOGS_NO_EXPORT void markEditedByPerson();
    // The grey hint an empty text box or a combo box without a choice shows.
    COMPONENTDIALOGS_NO_EXPORT void setPlaceholderText(const QString &text);
    COMPONENTDIALOGS_NO_EXPORT QString placeholderText() const;
    QString caption() const; // label, button, frame
    void setCaption(const QString &caption);
    QString toolTipText() const;
    void setToolTipText(const QString &tip);
    bool enabled() const;
    void setEnabled(bool on);
    bool visible() const;
    void setVisible(bool on);
    uint32_t backColor() const;
    void setBackColor(uint32_t colour);
    // Twips. A control directly on a tab that is not in front reports Left 75000 to the left.
    int left() const;
    void setLeft(int twips);
    int top() const;
    void setTop(int twips);
    int width() const;
    void setWidth(int twips);
    int height() const;
    void setHeight(int twips);
    bool autoSize() const;
    void setAutoSize(bool on);
    void move(int left, int top, int width, int height);
    void bringToFront(); // ZOrder 0

    // List and combo boxes.
    COMPONENTDIALOGS_NO_EXPORT void clear();
    COMPONENTDIALOGS_NO_EXPORT void addItem(const QString &item, int index = -1);
    // Appends the entries in order, as addItem one by one would, in one step (list and combo boxes).
    COMPONENTDIALOGS_NO_EXPORT void addItems(const QStringList &items);
    COMPONENTDIALOGS_NO_EXPORT void removeItem(int index);
    COMPONENTDIALOGS_NO_EXPORT int listIndex() const;
    COMPONENTDIALOGS_NO_EXPORT void setListIndex(int index); // -1 selects nothing
    COMPONENTDIALOGS_NO_EXPORT int listCount() const;
    COMPONENTDIALOGS_NO_EXPORT QString list(int index) const;
    COMPONENTDIALOGS_NO_EXPORT bool selected(int index) const;
    COMPONENTDIALOGS_NO_EXPORT void setSelected(int index, bool on);
    COMPONENTDIALOGS_NO_EXPORT void
    setTabStop(int dialogUnits); // where text after a tab character starts, in dialog units

    // Focus and text selection.
    void setFocus();
    COMPONENTDIALOGS_NO_EXPORT int selStart() const;
    COMPONENTDIALOGS_NO_EXPORT void setSelStart(int start);
    COMPONENTDIALOGS_NO_EXPORT int selLength() const;
    COMPONENTDIALOGS_NO_EXPORT void setSelLength(int length);
    COMPONENTDIALOGS_NO_EXPORT void setSelText(const QString &text);

    // The tab control.
    int tab() const;
    void setTab(int index);
    int tabs() const;
    QString tabCaption(int index) const;
    void setTabCaption(int index, const QString &caption);
    // The tip a tab shows under the pointer (the whole caption when the tab shows a short one).
    QString tabToolTipText(int index) const;
    void setTabToolTipText(int index, const QString &tip);
    // A tab the person cannot bring to the front (code still can), with the hint its caption shows on hover.
    COMPONENTDIALOGS_NO_EXPORT bool tabEnabled(int index) const;
    COMPONENTDIALOGS_NO_EXPORT void setTabEnabled(int index, bool on, const QString &toolTip = QString());

    // The select-document grid (DocGrid).
    COMPONENTDIALOGS_NO_EXPORT void
    setFormatString(const QString &format); // "|<Head A|<Head B": '|' starts a column, '<' '>' '^' align
    COMPONENTDIALOGS_NO_EXPORT void setColWidth(int col, int twips);
    COMPONENTDIALOGS_NO_EXPORT int colWidth(int col) const;
    COMPONENTDIALOGS_NO_EXPORT int rows() const; // including the header row
    COMPONENTDIALOGS_NO_EXPORT int cols() const;
    COMPONENTDIALOGS_NO_EXPORT int row() const; // current row
    COMPONENTDIALOGS_NO_EXPORT void setRow(int row);
    COMPONENTDIALOGS_NO_EXPORT QString textMatrix(int row, int col) const;
    // DocGrid: appends a row of tab-separated cell texts.
    // DataGrid: the data source and its columns.
    COMPONENTDIALOGS_NO_EXPORT void setDataSource(QAbstractItemModel *model); // nullptr unbinds
    COMPONENTDIALOGS_NO_EXPORT QAbstractItemModel *dataSource() const;
    COMPONENTDIALOGS_NO_EXPORT void setColHidden(int col, bool hidden);
    COMPONENTDIALOGS_NO_EXPORT bool colHidden(int col) const;
    COMPONENTDIALOGS_NO_EXPORT int col() const;
    COMPONENTDIALOGS_NO_EXPORT void setCol(int col);
    COMPONENTDIALOGS_NO_EXPORT void editCurrentCell();
    // Why the last write of an edited cell failed; empty until one fails.
    COMPONENTDIALOGS_NO_EXPORT QString errorText() const;

    // The status bar.
    COMPONENTDIALOGS_NO_EXPORT QString panelText(int panel) const; // panels count from 1
    COMPONENTDIALOGS_NO_EXPORT void setPanelText(int panel, const QString &text);

signals:
    void clicked(forms::Control *control);
    void changed(forms::Control *control);
    void doubleClicked(forms::Control *control);
    void mouseMoved(forms::Control *control);
    void errorRaised(forms::Control *control);

private:
    friend class Form;
    friend class FormBuilder;
    friend class HeldNotifications;
    friend class KindAdapter;
    COMPONENTDIALOGS_NO_EXPORT Control(Form *form, const ControlDef &def);
    struct Impl;
    std::unique_ptr<Impl> d;
};

using ControlRef = QPointer<Control>;

} // namespace forms
