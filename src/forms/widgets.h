#pragma once
// The Qt widgets behind the kinds that plain Qt widgets do not cover as the dialogs expect.
#include <QDialog>
#include <QIdentityProxyModel>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QStyledItemDelegate>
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

// A list box; with columns > 0 the entries flow top to bottom into that many columns of the width.
class ListBoxWidget : public QListWidget {
    Q_OBJECT
public:
    explicit ListBoxWidget(QWidget *parent);
    void setColumns(int columns);
    int columns() const { return columns_; }
    TabStopDelegate *tabStops() const { return delegate_; }
    // Column width from the box's own size, which holds even before a hidden box gets its resize event.
    void updateGrid();

signals:
    // The person pressed the left button on the row that was already current (no change of row
    // tells of it).
    void currentRowPressed(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int columns_ = 0;
    TabStopDelegate *delegate_;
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
    QMap<int, QString> texts_;          // by model column
    QMap<int, Qt::Alignment> alignments_;
};

// The dialog window: fixed border, Enter and Esc for the default and cancel buttons, the close
// box reported instead of handled, first paint after a show reported.
class DialogWindow : public QDialog {
    Q_OBJECT
public:
    DialogWindow();
    std::function<void()> onShown, onPainted, onHidden, onCloseBox;
    std::function<void()> onSurfaceMouseMove, onSurfaceClick, onSurfaceDblClick;
    QPointer<QPushButton> defaultButton, cancelButton;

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
};

// The widget that carries a control, found from any widget under the mouse (its own or an inner one).
QWidget *controlWidgetAt(QWidget *hit, QWidget *stop);
inline const char *ControlProperty = "formsControl";

} // namespace forms
