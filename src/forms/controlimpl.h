#pragma once
// The inside of a Control: its definition, its place in twips, and the typed widget behind it.
#include "forms/control.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QTableWidget;

namespace forms {

class ListBoxWidget;
class TabControlWidget;
class GridHeaderProxy;
class GridWriteDelegate;

struct Control::Impl {
    Form *form = nullptr;
    ControlDef def;
    QPointer<QWidget> widget;
    QPointer<Control> container;
    int containerTab = -1;

    QString tag;
    QString caption;
    QString toolTip; // as set; the widget's own may be the same text escaped
    uint32_t backColor = SysButtonFace;
    bool autoSize = false;
    bool enabled = true;
    bool visible = true;
    int left = 0, top = 0, width = 0, height = 0; // twips, where the control really stands

    // Changes made by code that must not look like a user's choice (Clear, AddItem on an empty combo).
    int quietClick = 0;
    int quietChange = 0;

    // A multi-line box gives back the text code set, byte for byte, until the person edits it; an
    // edited text keeps the line breaks of the value it came from ("\r\n" or "\n").
    QString codeText;
    bool textFromCode = false;
    bool settingText = false;
    QString multiText() const;

    // The typed widget; exactly one is set, by kind.
    QLineEdit *line = nullptr;
    QPlainTextEdit *multi = nullptr;
    QLabel *label = nullptr;
    QComboBox *combo = nullptr;
    ListBoxWidget *list = nullptr;
    QPushButton *button = nullptr;
    QGroupBox *frame = nullptr;
    TabControlWidget *tabs = nullptr;
    QTableWidget *docGrid = nullptr;
    QTableView *dataGrid = nullptr;
    GridHeaderProxy *proxy = nullptr;
    GridWriteDelegate *writes = nullptr;
    QPointer<QAbstractItemModel> source;
    QStatusBar *status = nullptr;
    QList<QLabel *> panels;

    // Grids: header pieces by grid column and the widths and hidden columns set.
    QMap<int, QString> headers;
    QMap<int, Qt::Alignment> alignments;
    QMap<int, int> colWidths;
    QSet<int> hiddenCols;
    QString errorText; // the record grid's last failed write

    bool onHiddenTab() const;
    // The line edit of a text box or an editable combo box; multi-line boxes have none.
    QLineEdit *lineEdit() const;
    void applyGeometry();
    void applyAutoSize();
    void applyBackColor();
    // A box created with the colour it shows anyway: its derived palette differs only in the greyed text,
    // so it is given it when it is first greyed (by itself or by what holds it), not with every box.
    void applyBackColorWhenGreyed();
    bool paletteDue = false;
    void applyDataGridColumns();
    // Runs the form's handlers for the event, then the Control's signal, unless the control went away.
    static void fire(Control *control, Event event);
};

[[noreturn]] void notSupported();
[[noreturn]] void invalidCall();

} // namespace forms
