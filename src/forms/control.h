#pragma once
// A control of a loaded form: the properties and operations the dialogs use, over a real Qt widget.
// An operation that a kind does not support raises AutomationError ("Object doesn't support ...").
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
    void typeText(const QString &text);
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
    void clear();
    void addItem(const QString &item, int index = -1);
    // Appends the entries in order, as addItem one by one would, in one step (list and combo boxes).
    void addItems(const QStringList &items);
    void removeItem(int index);
    int listIndex() const;
    void setListIndex(int index); // -1 selects nothing
    int listCount() const;
    QString list(int index) const;
    bool selected(int index) const;
    void setSelected(int index, bool on);
    void setTabStop(int dialogUnits); // where text after a tab character starts, in dialog units

    // Focus and text selection.
    void setFocus();
    int selStart() const;
    void setSelStart(int start);
    int selLength() const;
    void setSelLength(int length);
    void setSelText(const QString &text);

    // The tab control.
    int tab() const;
    void setTab(int index);
    int tabs() const;
    QString tabCaption(int index) const;
    void setTabCaption(int index, const QString &caption);

    // The select-document grid (DocGrid).
    void setFormatString(const QString &format); // "|<Head A|<Head B": '|' starts a column, '<' '>' '^' align
    void setColWidth(int col, int twips);
    int colWidth(int col) const;
    int rows() const; // including the header row
    int cols() const;
    int row() const; // current row
    void setRow(int row);
    QString textMatrix(int row, int col) const;
    // DocGrid: appends a row of tab-separated cell texts.
    // DataGrid: the data source and its columns.
    void setDataSource(QAbstractItemModel *model); // nullptr unbinds
    QAbstractItemModel *dataSource() const;
    void setColHidden(int col, bool hidden);
    bool colHidden(int col) const;
    int col() const;
    void setCol(int col);
    void editCurrentCell();
    // Why the last write of an edited cell failed; empty until one fails.
    QString errorText() const;

    // The status bar.
    QString panelText(int panel) const; // panels count from 1
    void setPanelText(int panel, const QString &text);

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
    Control(Form *form, const ControlDef &def);
    struct Impl;
    std::unique_ptr<Impl> d;
};

using ControlRef = QPointer<Control>;

} // namespace forms
