#pragma once
// What one widget kind does for a Control: its widget, its notifications and the operations only it has.
// A Control keeps what every kind shares and hands the rest to its kind's adapter; an operation that a
// kind lacks raises AutomationError ("Object doesn't support this property or method").
#include "forms/controlimpl.h"

#include <QPalette>
#include <memory>

class QLineEdit;

namespace forms {

class DialogWindow;

// Where a new control's widget goes, and the window's watcher of mouse input.
struct WidgetPlace {
    QWidget *parent = nullptr;
    DialogWindow *window = nullptr; // nullptr when the form's window is no dialog window
};

class KindAdapter {
public:
    explicit KindAdapter(Control &handle);
    virtual ~KindAdapter();
    KindAdapter(const KindAdapter &) = delete;
    KindAdapter &operator=(const KindAdapter &) = delete;

    // Makes the widget (returned; the control keeps it) and connects its notifications.
    virtual QWidget *create(const WidgetPlace &place) = 0;
    virtual void wire() {}

    // What the kind is painted on, and so which palette role its back colour sets.
    enum class Surface { Base, Button, Window };
    virtual Surface surface() const { return Surface::Window; }
    virtual bool hasToolTip() const { return true; }
    virtual bool hasBackColor() const { return true; }
    virtual bool takesFocus() const { return true; }
    // Mouse notifications the window's watcher raises: Click on a left button release (kinds without a
    // click signal of their own) and DblClick (kinds whose widget does not tell of it itself).
    virtual bool clicksOnRelease() const { return false; }
    virtual bool doubleClicksByMouse() const { return true; }

    // Where the controls it holds are placed; tab is the holder's tab asked for, clamped by a tab control.
    virtual QWidget *holderFor(int &tab);
    // Whether a control on that tab of this holder shows (only a tab control hides any).
    virtual bool showsTab(int tab) const;
    // The widget got its geometry.
    virtual void placed() {}

    virtual QString text() const;
    virtual void setText(const QString &text);
    virtual void typeText(const QString &text);
    virtual void setPlaceholderText(const QString &text);
    virtual QString placeholderText() const;
    virtual QString caption() const;
    virtual void setCaption(const QString &caption);
    virtual bool autoSize() const;
    virtual void setAutoSize(bool on);
    virtual void applyAutoSize() {}

    virtual void clear();
    virtual void addItem(const QString &item, int index);
    virtual void addItems(const QStringList &items);
    virtual void removeItem(int index);
    virtual int listIndex() const;
    virtual void setListIndex(int index);
    virtual int listCount() const;
    virtual QString list(int index) const;
    virtual bool selected(int index) const;
    virtual void setSelected(int index, bool on);
    virtual void setTabStop(int dialogUnits);

    virtual int selStart() const;
    virtual void setSelStart(int start);
    virtual int selLength() const;
    virtual void setSelLength(int length);
    virtual void setSelText(const QString &text);

    virtual int tab() const;
    virtual void setTab(int index);
    virtual int tabs() const;
    virtual QString tabCaption(int index) const;
    virtual bool tabEnabled(int index) const;
    virtual void setTabEnabled(int index, bool on, const QString &toolTip);
    virtual void setTabCaption(int index, const QString &caption);
    virtual QString tabToolTip(int index) const;
    virtual void setTabToolTip(int index, const QString &tip);

    virtual void setFormatString(const QString &format);
    virtual void setColWidth(int col, int twips);
    virtual int colWidth(int col) const;
    virtual int rows() const;
    virtual int cols() const;
    virtual int row() const;
    virtual void setRow(int row);
    virtual QString textMatrix(int row, int col) const;
    virtual void setDataSource(QAbstractItemModel *model);
    virtual QAbstractItemModel *dataSource() const;
    virtual void setColHidden(int col, bool hidden);
    virtual bool colHidden(int col) const;
    virtual int col() const;
    virtual void setCol(int col);
    virtual void editCurrentCell();
    virtual QString errorText() const;

    // The caption shows that letter as its access key (none for a null letter); tab is the tab
    // control's tab, -1 for the control's own caption.
    virtual void setAccessKey(int tab, QChar key);

    virtual QString panelText(int panel) const;
    virtual void setPanelText(int panel, const QString &text);

protected:
    // Runs the event's handlers unless the control went away meanwhile.
    void fire(Event event) const;
    void watchMouse(QWidget *widget) const;
    Control &control;
    Control::Impl &d;
};

// Holds back a control's Click or Change while code changes it.
struct Quiet {
    explicit Quiet(int &counter) : counter_(counter) { ++counter_; }
    ~Quiet() { --counter_; }
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;
    int &counter_;
};

// Raises invalidCall unless 0 <= index < count.
void checkRow(int index, int count);

// Text selection in a one-line edit field (text boxes, editable combo boxes).
int lineSelStart(const QLineEdit *edit);
void setLineSelStart(QLineEdit *edit, int start);
int lineSelLength(const QLineEdit *edit);
void setLineSelLength(QLineEdit *edit, int length);

} // namespace forms
