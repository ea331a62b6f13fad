/*
 * Supplies widgets, delegates, a header model and a window for the dialogs, each changing a few
 * points of Qt's own behaviour. The tab control lays a strip of tabs over pages that fill the same
 * rectangle, and the strip's currentChanged signal switches the page, whether a click, a shortcut
 * or code moved the tab. The views share one focus routine that keeps an empty choice empty. The
 * grid delegate gathers the model's failure text during a write and hands it to a callback. The
 * dialog window settles what Enter, Escape and closing do, and tells its bare surface from its
 * controls.
 */
#include "forms/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <QTextEdit>
#include <vector>

namespace forms {

// ---- tab control

namespace {

// A tab strip that keeps every tab in view, as the tabbed dialog control does: when the captions with
// the style's padding are wider than the control, the padding shrinks (evenly, in proportion) before the
// strip would scroll, so that five tabs fit a 6495-twip control.
class FittingTabBar : public QTabBar {
public:
    explicit FittingTabBar(QWidget *parent) : QTabBar(parent)
    {
        // A style may size the tab in front differently.
        connect(this, &QTabBar::currentChanged, this, [this] { naturals_.clear(); });
    }

protected:
    // Takes the excess width out of the padding, each tab giving in proportion to its own. With
    // five tabs of 24 pixels' padding, 420 wide together in a control of 400, the excess is 20 and
    // the padding 120: each gives up (20 * 24 + 119) / 120 = 4 pixels and keeps 20, which makes
    // exactly 400.
    QSize tabSizeHint(int index) const override
    {
        const QSize natural = naturalOf(index).size;
        const int available = parentWidget() ? parentWidget()->width() : width();
        int total = 0;
        for (int i = 0; i < count(); ++i) total += naturalOf(i).size.width();
        if (available <= 0 || total <= available) return natural;
        int padding = 0;
        for (int i = 0; i < count(); ++i) padding += naturalOf(i).size.width() - textWidthOf(i);
        // Without any padding there is nothing to shrink, and the share below would divide by
        // zero.
        if (padding <= 0) return natural;
        const int text = textWidthOf(index);
        const int own = natural.width() - text;
        const int excess = total - available;
        // Round the share up so that the tabs together end inside the control; keep a little air.
        const int kept = std::max(MinimumPadding, own - (excess * own + padding - 1) / padding);
        return QSize(text + kept, natural.height());
    }
    // The same as the hint, so that Qt's layout cannot squeeze a tab further than the fit has and
    // cut its caption short.
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    // The style's own size of each tab is worked out once per caption, font and style: the fit needs the
    // sizes of all tabs for each one, and Qt asks for every tab's size several times per layout.
    void tabInserted(int index) override
    {
        // Entries are held by tab index, so after an insertion those behind it would belong to
        // other tabs.
        naturals_.clear();
        QTabBar::tabInserted(index);
    }
    void tabRemoved(int index) override
    {
        naturals_.clear();
        QTabBar::tabRemoved(index);
    }
    void changeEvent(QEvent *event) override
    {
        // Cleared before the base class handles the change, because it lays the tabs out again and
        // asks for their sizes while doing so.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) naturals_.clear();
        QTabBar::changeEvent(event);
    }

private:
    struct Natural {
        QString text;
        QSize size;
        int textWidth = -1; // worked out only when the tabs do not fit
        bool valid = false;
    };
    // Gives the entry of a tab, filling it on first use. The caption is compared at each call, so
    // a tab renamed later is measured again without a hook of its own. The reference points into
    // naturals_ and holds only until that vector is next cleared or assigned.
    Natural &naturalOf(int index) const
    {
        if (int(naturals_.size()) != count()) naturals_.assign(size_t(count()), Natural());
        Natural &n = naturals_[size_t(index)];
        const QString text = tabText(index);
        if (!n.valid || n.text != text) {
            n.text = text;
            // The base class's hint by its qualified name: the override above calls this method
            // and would recurse without end.
            n.size = QTabBar::tabSizeHint(index);
            n.textWidth = -1;
            n.valid = true;
        }
        return n;
    }
    int textWidthOf(int index) const
    {
        Natural &n = naturalOf(index);
        // Measured with the mnemonic flag, so that the ampersand of an access key adds no width.
        if (n.textWidth < 0) n.textWidth = QFontMetrics(font()).size(Qt::TextShowMnemonic, n.text).width();
        return n.textWidth;
    }

    mutable std::vector<Natural> naturals_;
    // In pixels. Once the padding is down to this the tabs may still be wider than the control,
    // and the scroll buttons take over.
    static constexpr int MinimumPadding = 6;
};

} // namespace

TabControlWidget::TabControlWidget(const QStringList &captions, QWidget *parent)
    : QWidget(parent), bar_(new FittingTabBar(this))
{
    // The base line is left out because paintEvent() draws the page frame that the tabs stand on.
    bar_->setDrawBase(false);
    bar_->setExpanding(false);
    bar_->setUsesScrollButtons(true);
    for (const QString &caption : captions) {
        bar_->addTab(caption);
        auto *page = new QWidget(this);
        // Numbered before the page is appended, so the names run from tabpage0 and match the tab
        // indexes.
        page->setObjectName(QStringLiteral("tabpage%1").arg(pages_.size()));
        pages_.append(page);
    }
    // The pages were created after the bar and cover the whole control, so they would otherwise
    // lie over the tabs.
    bar_->raise();
    // Connected after the tabs are added, so the first tab becoming current sends nothing out; the
    // page is shown by the direct call below instead. Later changes show the page first, so a
    // receiver of the signal finds it visible.
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        showCurrentPage();
        emit currentChanged(index);
    });
    showCurrentPage();
    layoutChildren();
    // The keys of a tabbed dialog: Ctrl+Tab and Ctrl+PgDn to the next tab, Ctrl+Shift+Tab and Ctrl+PgUp
    // back, round the end, from anywhere in the window.
    const auto keys = [this](std::initializer_list<QKeySequence> sequences, int step) {
        for (const QKeySequence &sequence : sequences) {
            auto *shortcut = new QShortcut(sequence, this);
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, step] { stepTab(step); });
        }
    };
    keys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    // Qt reports Shift+Tab as Backtab on many platforms, so both spellings are registered.
    keys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         -1);
}

// Moves by a step of 1 or -1. Adding the count keeps the remainder from going negative: with five
// tabs, a step of -1 from tab 0 gives (0 - 1 + 5) % 5 = 4. When all other tabs are disabled the
// loop comes round to the tab it started from, and nothing changes.
void TabControlWidget::stepTab(int step)
{
    const int n = count();
    if (n <= 1) return;
    int index = current();
    // A disabled tab is passed over.
    for (int i = 0; i < n; ++i) {
        index = (index + step + n) % n;
        if (bar_->isTabEnabled(index)) break;
    }
    // Read before the tab changes, since hiding the old page can take the focus away from a widget
    // on it.
    QWidget *focus = QApplication::focusWidget();
    const bool focusInside = focus && isAncestorOf(focus);
    setCurrent(index);
    // The tab strip takes the focus if it was inside the control, nowhere, or on a widget now
    // hidden. A focus elsewhere in the window stays put.
    if (focusInside || !focus || !focus->isVisible()) bar_->setFocus(Qt::TabFocusReason);
}

// Null outside the range, including the -1 that the bar gives as current when it has no tabs;
// showCurrentPage() relies on that.
QWidget *TabControlWidget::page(int index) const
{
    return index >= 0 && index < pages_.size() ? pages_.at(index) : nullptr;
}

int TabControlWidget::count() const { return bar_->count(); }
int TabControlWidget::current() const { return bar_->currentIndex(); }
void TabControlWidget::setCurrent(int index) { bar_->setCurrentIndex(index); }

void TabControlWidget::showCurrentPage()
{
    const int current = bar_->currentIndex();
    // Show the new page before hiding the old one so that the focus does not leave the window.
    if (QWidget *page = this->page(current)) page->setVisible(true);
    for (int i = 0; i < pages_.size(); ++i)
        if (i != current) pages_.at(i)->setVisible(false);
    bar_->raise();
}

void TabControlWidget::layoutChildren()
{
    bar_->setGeometry(0, 0, width(), bar_->sizeHint().height());
    // Pages cover the strip's area as well, so positions inside a page count from the top left
    // corner of the whole control.
    for (QWidget *page : std::as_const(pages_)) page->setGeometry(rect());
}

void TabControlWidget::resizeEvent(QResizeEvent *) { layoutChildren(); }

void TabControlWidget::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    const int barHeight = bar_->sizeHint().height();
    // The frame begins under the lower edge of the tabs by the style's overlap, so that the front
    // tab joins it. With a bar 24 high, an overlap of 2 and a control 200 high, it starts at 22
    // and is 178 high, ending at the bottom edge.
    frame.rect = QRect(0, barHeight - overlap, width(), height() - barHeight + overlap);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = bar_->sizeHint();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

// ---- tab stops

double TabStopDelegate::dialogUnitPixels(const QFontMetrics &metrics)
{
    // The horizontal dialog base unit is the average width of the Latin letters; one unit is a quarter.
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Fifty-two letters that measure 312 pixels average 6, which makes a unit of 1.5 pixels. The
    // result stays fractional so that rounding does not add up over a wide tab stop.
    return metrics.horizontalAdvance(letters) / 52.0 / 4.0;
}

// Draws a row whose text may hold tabs. A row without them goes to the base class; for the others
// the style draws the item with its text removed, and the parts are then drawn on top, each at its
// tab stop.
void TabStopDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // In a list flowed into columns an entry's cell is a whole column wide: its bar covers the entry's text
    // and a margin either side, as far as the column reaches.
    QStyleOptionViewItem narrowed = option;
    if (const auto *list = qobject_cast<const ListBoxWidget *>(opt.widget); list && list->columns() > 0) {
        QStyle *style = list->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, list) + 1;
        // With a margin of 3 and a text 60 pixels wide the bar is 72 wide, or as wide as the
        // column if that is narrower.
        const int wanted = opt.fontMetrics.horizontalAdvance(text) + 4 * margin;
        narrowed.rect.setWidth(qMin(option.rect.width(), wanted));
        opt.rect = narrowed.rect;
    }
    if (!text.contains(QLatin1Char('\t'))) {
        // The base class fills in the text from the index itself, so it gets the narrowed copy of
        // the original option.
        QStyledItemDelegate::paint(painter, narrowed, index);
        return;
    }
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).adjusted(2, 0, -2, 0);
    // Held to at least one pixel, because the position of the next stop is found by dividing by
    // it.
    const double stop = qMax(1.0, tabStop_ * dialogUnitPixels(opt.fontMetrics));

    painter->save();
    painter->setFont(opt.font);
    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->setPen(
        opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(area);
    const QStringList parts = text.split(QLatin1Char('\t'));
    double x = 0;
    for (int i = 0; i < parts.size(); ++i) {
        // Goes to the next stop strictly beyond the text so far: with stops every 40 pixels, a
        // part ending at 39 is followed at 40, but one ending at 40 is followed at 80. Empty parts
        // therefore still advance one stop each.
        if (i > 0) x = (std::floor(x / stop) + 1) * stop;
        const QRectF cell(area.left() + x, area.top(), area.width() - x, area.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts.at(i));
        x += opt.fontMetrics.horizontalAdvance(parts.at(i));
    }
    painter->restore();
}

// ---- combo box

void ComboBoxWidget::showPopup()
{
    // The popup then measures one row and takes its size for all, which keeps a long list quick to
    // open. This needs rows of equal height.
    if (auto *rows = qobject_cast<QListView *>(view())) rows->setUniformItemSizes(true);
    QComboBox::showPopup();
}

// ---- list box

ListBoxWidget::ListBoxWidget(QWidget *parent) : QListWidget(parent), delegate_(new TabStopDelegate(this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

// Puts the tab-stop delegate in at the first row that needs it: one with a tab, or any row once
// the list has columns. Until then the list keeps Qt's own delegate.
void ListBoxWidget::noteRow(const QString &row)
{
    if (painterIn_ || (columns_ <= 0 && !row.contains(QLatin1Char('\t')))) return;
    painterIn_ = true;
    setItemDelegate(delegate_);
}

void ListBoxWidget::noteRows(const QStringList &rows)
{
    for (const QString &row : rows) {
        if (painterIn_) return;
        noteRow(row);
    }
}

void ListBoxWidget::setColumns(int columns)
{
    // A negative count is taken as 0, which means a plain list in one column.
    columns_ = qMax(0, columns);
    if (columns_ > 0) {
        // Its delegate keeps the bar to the entry rather than the column: it comes with the first row.
        if (!painterIn_ && count() > 0) {
            painterIn_ = true;
            setItemDelegate(delegate_);
        }
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
        // Entries fill a column downwards and go on in the next, so a list that is too long grows
        // sideways.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setGridSize(QSize());
    }
    updateGrid();
}

void ListBoxWidget::updateGrid()
{
    if (columns_ <= 0) return;
    // Whole pixels within the frame: 301 pixels in three columns give 100 each, with one left over
    // at the right. At least 1, so that a list not yet laid out still has a valid grid.
    const int columnWidth = qMax(1, contentsRect().width() / columns_);
    setGridSize(QSize(columnWidth, fontMetrics().height() + 2));
}

void ListBoxWidget::resizeEvent(QResizeEvent *event)
{
    QListWidget::resizeEvent(event);
    updateGrid();
}

void ListBoxWidget::mousePressEvent(QMouseEvent *event)
{
    // Remembered before the base class moves the current row. The signal tells of a press on the
    // row that was current already, for which Qt reports no change; a press on another row or on
    // empty space sends nothing.
    const int before = currentRow();
    QListWidget::mousePressEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit.isValid() && hit.row() == before && currentRow() == before)
        emit currentRowPressed(before);
}

// Focus never chooses: a view without a current row keeps none when the focus comes to it
// (activation, Tab, Shift+Tab, code), and no selection notification tells of Qt's choice.
template <class Base>
static void focusInKeepingNoCurrent(QAbstractItemView *view, QFocusEvent *event, Base base)
{
    // With a current row there is nothing for Qt to choose, so the event passes straight through.
    // The base handler comes in as a callable because it is a protected member of each view's own
    // base class.
    QItemSelectionModel *selection = view->selectionModel();
    if (!selection || view->currentIndex().isValid()) {
        base(event);
        return;
    }
    // Blocked to the end of the function, so neither Qt's choice of a current row nor its removal
    // below is heard.
    const QSignalBlocker quiet(selection);
    base(event);
    if (view->currentIndex().isValid()) {
        // NoUpdate takes back the current index and leaves the selection alone. The views were not
        // told either, hence the explicit repaint.
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        view->viewport()->update();
    }
}

void ListBoxWidget::focusInEvent(QFocusEvent *event)
{
    focusInKeepingNoCurrent(this, event, [this](QFocusEvent *e) { QListWidget::focusInEvent(e); });
}

bool DocGridWidget::viewportEvent(QEvent *event)
{
    const bool handled = QTableWidget::viewportEvent(event);
    // Sent after the base class has handled the resize, so a receiver works with the new viewport
    // size.
    if (event->type() == QEvent::Resize) emit viewportResized();
    return handled;
}

void DocGridWidget::focusInEvent(QFocusEvent *event)
{
    focusInKeepingNoCurrent(this, event, [this](QFocusEvent *e) { QTableWidget::focusInEvent(e); });
}

void DataGridWidget::focusInEvent(QFocusEvent *event)
{
    focusInKeepingNoCurrent(this, event, [this](QFocusEvent *e) { QTableView::focusInEvent(e); });
}

// ---- grid writes

void GridWriteDelegate::watchSource(QAbstractItemModel *source)
{
    // The old source is let go first, so that its failures are not taken for those of the new one.
    // A null source just ends the watch.
    if (watched_) disconnect(watched_, nullptr, this, nullptr);
    watched_ = source;
    // The signal is looked up by name at run time, so any model may serve as source; one without
    // it is still accepted, and its failures get the general message.
    if (source && source->metaObject()->indexOfSignal("editFailed(QString)") >= 0)
        connect(source, SIGNAL(editFailed(QString)), this, SLOT(noteFailure(QString)));
}

void GridWriteDelegate::noteFailure(const QString &message) { failure_ = message; }

QWidget *GridWriteDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // For text Qt makes a QExpandingLineEdit, which widens past its cell as one types. A plain
    // frameless line edit replaces it and stays within the cell; other editors are returned as
    // they are.
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (!editor || !editor->inherits("QExpandingLineEdit")) return editor;
    auto *own = new QLineEdit(parent);
    own->setFrame(false);
    delete editor;
    return own;
}

void GridWriteDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The user property is Qt's mark for the value an editor edits, such as the text of a line
    // edit, so this works for whatever editor createEditor() returned.
    const QByteArray property = editor->metaObject()->userProperty().name();
    const QVariant value = property.isEmpty() ? QVariant() : editor->property(property);
    // Emptied before the write so that an earlier message cannot be reported for this one. The
    // source's editFailed signal has to arrive while setData() runs, as its message is read right
    // after.
    failure_.clear();
    if (model->setData(index, value, Qt::EditRole)) return;
    const QString message = failure_.isEmpty() ? QStringLiteral("The value could not be written.") : failure_;
    failure_.clear();
    if (onWriteFailed) onWriteFailed(message);
}

// ---- grid headers

void GridHeaderProxy::setHeaders(const QMap<int, QString> &texts, const QMap<int, Qt::Alignment> &alignments)
{
    texts_ = texts;
    alignments_ = alignments;
    // Without columns the last section would be -1, which is no valid range to announce.
    if (const int columns = columnCount(); columns > 0) emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

QVariant GridHeaderProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The row-header column shows no numbers.
        if (role == Qt::DisplayRole) return QString();
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole && texts_.contains(section)) return texts_.value(section);
    // Vertical centring is added here, so the maps need to give the horizontal part only. Sections
    // without an entry keep what the source model says.
    if (role == Qt::TextAlignmentRole && alignments_.contains(section))
        return QVariant::fromValue(alignments_.value(section) | Qt::AlignVCenter);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QVariant GridHeaderProxy::data(const QModelIndex &index, int role) const
{
    // The cells take the alignment of their column's heading, ahead of any that the source gives.
    if (role == Qt::TextAlignmentRole && alignments_.contains(index.column()))
        return QVariant::fromValue(alignments_.value(index.column()) | Qt::AlignVCenter);
    return QIdentityProxyModel::data(index, role);
}

// ---- dialog window

DialogWindow::DialogWindow()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setSizeGripEnabled(false);
    // Moves then arrive with no button held down, which surfaceMouseMoved needs.
    setMouseTracking(true);
    // A dialog closing must never end the host's application.
    setAttribute(Qt::WA_QuitOnClose, false);
}

static bool takesEnterItself(QWidget *w) { return qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w); }

void DialogWindow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Enter on the number pad carries the keypad modifier, which must not stop it from counting as
    // plain.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QWidget *focus = focusWidget();
        // In a multi-line box Enter belongs to the text, so even one that the box passes up
        // presses no button.
        if (focus && takesEnterItself(focus)) {
            event->ignore();
            return;
        }
        // A focused button takes Enter itself; otherwise the default button does.
        if (auto *button = qobject_cast<QAbstractButton *>(focus); button && button->isEnabled()) {
            button->click();
        } else if (defaultButton && defaultButton->isEnabled() && defaultButton->isVisibleTo(this)) {
            defaultButton->click();
        }
        event->accept();
        return;
    }
    if (plain && key == Qt::Key_Escape) {
        if (cancelButton && cancelButton->isEnabled() && cancelButton->isVisibleTo(this)) cancelButton->click();
        // Accepted even when no button was pressed: QDialog would otherwise answer Escape by
        // rejecting and hiding the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent *event)
{
    // QDialog's own handler, which would reject the dialog, is not called. Qt hides the window
    // after this method returns, so receivers of the signal still find it open. A close() from
    // code comes through here too.
    event->accept();
    emit closeBoxPressed();
}

void DialogWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    emit shown();
}

void DialogWindow::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    emit hidden();
}

void DialogWindow::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Follows each repaint, so a receiver that always asks for another update would keep the
    // window painting without end.
    emit painted();
}

bool DialogWindow::onSurface(const QPointF &pos) const
{
    QWidget *hit = childAt(pos.toPoint());
    // A disabled control counts as surface, because controlWidgetAt() passes over it. The cast
    // merely fits the parameter type; the window is not changed.
    return !hit || !controlWidgetAt(hit, const_cast<DialogWindow *>(this));
}

void DialogWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (onSurface(event->position())) emit surfaceMouseMoved();
    QDialog::mouseMoveEvent(event);
}

void DialogWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onSurface(event->position())) emit surfaceClicked();
    QDialog::mouseReleaseEvent(event);
}

void DialogWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && onSurface(event->position())) emit surfaceDoubleClicked();
    QDialog::mouseDoubleClickEvent(event);
}

// Climbs from the widget hit to the nearest enabled control, so a hit on an inner part, such as a
// list's viewport, finds the control around it. The stop widget itself is not tested. Null when
// nothing was hit or the widget is not in a DialogWindow.
QWidget *controlWidgetAt(QWidget *hit, QWidget *stop)
{
    const auto *window = hit ? qobject_cast<const DialogWindow *>(hit->window()) : nullptr;
    if (!window) return nullptr;
    for (QWidget *w = hit; w && w != stop; w = w->parentWidget())
        if (window->isControlWidget(w) && w->isEnabled()) return w;
    return nullptr;
}

} // namespace forms
