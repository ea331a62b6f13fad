#pragma once
// The Qt widgets behind the kinds that plain Qt widgets do not cover as the dialogs expect.
#include <QComboBox>
#include <QDialog>
#include <QIdentityProxyModel>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <functional>

class QPushButton;
class QTabBar;

namespace forms {

// A tab bar over pages that each cover the whole control, so that a control on a page is placed
// relative to the tab control itself, as the tables give it.
class TabControlWidget : public QWidget {
    Q_OBJECT
public:
    TabControlWidget(const QStringList &captions, QWidget *parent);
    QTabBar *bar() const { return bar_; }
    QWidget *page(int index) const;
    int count() const;
    int current() const;
    void setCurrent(int index);
    // The next tab (step 1) or the one before (-1), as the keyboard asks for it.
    void stepTab(int step);

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCurrentPage();
    void layoutChildren();
    QTabBar *bar_;
    QList<QWidget *> pages_;
};

// Draws text after each tab character from the next tab stop (in dialog units, a quarter of the
// average character width), as list boxes with tab stops do.
class TabStopDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setTabStop(int dialogUnits) { tabStop_ = dialogUnits; }
    int tabStop() const { return tabStop_; }
    static double dialogUnitPixels(const QFontMetrics &metrics);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int tabStop_ = 32;
};

// A combo box whose drop-down lays its entries out as rows of one height instead of measuring each:
// lookup lists run to a hundred thousand entries. The drop-down is made when it first opens, not with
// the box, as most boxes of a dialog are never opened.
class ComboBoxWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

// A list box; with columns > 0 the entries flow top to bottom into that many columns of the width.
class ListBoxWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ListBoxWidget(QWidget *parent);
    void setColumns(int columns);
    int columns() const { return columns_; }
    TabStopDelegate *tabStops() const { return delegate_; }
    // Rows about to be added: the tab-stop painter is put in with the first row that holds a tab, or the
    // first row of a list flowed into columns (it keeps the bar to the entry). Qt's own
    // painter draws every other row as ours does, and putting a painter in costs Qt's connects by name,
    // dear for every list box of every window.
    void noteRow(const QString &row);
    void noteRows(const QStringList &rows);
    // Column width from the box's own size, which holds even before a hidden box gets its resize event.
    void updateGrid();

signals:
    // The person pressed the left button on the row that was already current (no change of row
    // tells of it).
    void currentRowPressed(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int columns_ = 0;
    TabStopDelegate *delegate_;
    bool painterIn_ = false;
};

// The select-document grid and the record grid. Like the list box, neither makes a row current
// when it takes the focus (Qt's item views choose the first one).
class DocGridWidget : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;

signals:
    // The room for the cells changed (the grid's size, a vertical scroll bar that came or went).
    void viewportResized();

protected:
    void focusInEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
};

class DataGridWidget : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

// Writes an edited cell to the model and tells when the model refuses it. A model may say why
// through a signal editFailed(QString) emitted before its setData returns false.
class GridWriteDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // A text cell opens in an edit field of the cell's own width: Qt's own field grows with its text
    // over the next columns.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Connects to the source's editFailed(QString), where it has one.
    void watchSource(QAbstractItemModel *source);
    std::function<void(const QString &message)> onWriteFailed;

public slots:
    void noteFailure(const QString &message);

private:
    mutable QString failure_;
    QPointer<QAbstractItemModel> watched_;
};

// Header texts and alignments from a grid format string over any bound model.
class GridHeaderProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    void setHeaders(const QMap<int, QString> &texts, const QMap<int, Qt::Alignment> &alignments);
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QMap<int, QString> texts_; // by model column
    QMap<int, Qt::Alignment> alignments_;
};

// The dialog window: fixed border, Enter and Esc for the default and cancel buttons, the close
// box reported instead of handled, every paint reported (the form keeps the first after a show).
class DialogWindow : public QDialog {
    Q_OBJECT
public:
    DialogWindow();
    QPointer<QPushButton> defaultButton, cancelButton;

signals:
    void shown();
    void painted();
    void hidden();
    void closeBoxPressed();
    // The mouse on the form's own surface, not on one of its controls.
    void surfaceMouseMoved();
    void surfaceClicked();
    void surfaceDoubleClicked();

public:
    // The widgets that carry the window's controls (not their inner widgets), as the builder made them.
    // They live as long as the window, so the set never names a widget that is gone.
    void markControlWidget(const QWidget *widget) { controlWidgets_.insert(widget); }
    bool isControlWidget(const QWidget *widget) const { return controlWidgets_.contains(widget); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool onSurface(const QPointF &pos) const;
    QSet<const QWidget *> controlWidgets_;
};

// The widget that carries a control, found from any widget under the mouse (its own or an inner one).
// A disabled control takes no mouse input: the enabled control that holds it is found instead, or
// nullptr when that is the window itself.
QWidget *controlWidgetAt(QWidget *hit, QWidget *stop);

} // namespace forms
