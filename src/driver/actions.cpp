#include "driver/actions.h"

#include "forms/control.h"
#include "forms/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using forms::Control;
using forms::Form;
using forms::Kind;

namespace driver {

// A negative index marks a control outside an array: "Opt" with index 2 reads "Opt(2)", with index
// -1 plain "Opt".
QString controlLabel(const Control &c)
{
    return c.index() >= 0 ? QStringLiteral("%1(%2)").arg(c.name()).arg(c.index()) : c.name();
}

QString formLabel(const Form &form) { return QStringLiteral("%1 (\"%2\")").arg(form.name(), form.caption()); }

Control &findControl(const Form &form, const QString &name, int index)
{
    Control *c = index < 0 ? form.control(name) : form.control(name, index);
    if (c) return *c;
    QStringList names;
    for (const Control *k : form.controls()) names << controlLabel(*k);
    names.removeDuplicates();
    const QString wanted = index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
    throw StepError{QStringLiteral("no control \"%1\" on %2; its controls are: %3")
                        .arg(wanted, formLabel(form), names.join(QStringLiteral(", ")))};
}

namespace {

// What a person can reach: shown and not greyed.
void requireUsable(const Control &c)
{
    QWidget *w = c.widget();
    if (!w) throw StepError{controlLabel(c) + QStringLiteral(" has no window")};
    if (!w->isVisible()) throw StepError{controlLabel(c) + QStringLiteral(" is not visible")};
    if (!w->isEnabled()) {
        // A text or list box keeps an empty fed marker when no writable data-list item filled it.
        const bool unfed = (c.kind() == Kind::TextBox || c.kind() == Kind::ListBox) && c.tag().isEmpty();
        throw StepError{controlLabel(c) + QStringLiteral(" is disabled"), unfed ? c.name() : QString()};
    }
}

bool isList(Kind k) { return k == Kind::ListBox || k == Kind::ComboBox; }
bool isGrid(Kind k) { return k == Kind::DocGrid || k == Kind::DataGrid; }

QAbstractItemView *itemView(const Control &c)
{
    // The widget is either the view itself or a wrapper with the view among its descendants; null
    // means neither. The widget is dereferenced, so requireUsable has to come first.
    if (auto *v = qobject_cast<QAbstractItemView *>(c.widget())) return v;
    return c.widget()->findChild<QAbstractItemView *>();
}

int firstShownColumn(const QAbstractItemView *view)
{
    if (auto *table = qobject_cast<const QTableView *>(view)) {
        for (int col = 0; col < view->model()->columnCount(); ++col)
            if (!table->isColumnHidden(col)) return col;
    }
    return 0;
}

// Where a row of a list box or grid shows on its viewport; an invalid rect when it cannot be placed.
// For grids, rows count as the control's Row does, the heading rows included.
QRect rowRect(const Control &c, int row, QAbstractItemView **viewOut)
{
    QAbstractItemView *view = c.kind() == Kind::ComboBox ? nullptr : itemView(c);
    *viewOut = view;
    if (!view || !view->model()) return QRect();
    // The control may count heading rows that the model lacks. With 6 control rows over 5 model
    // rows the offset is 1: row 3 is model row 2, and row 0 becomes -1, which gives an invalid
    // index and so no rectangle.
    const int offset = isGrid(c.kind()) ? c.rows() - view->model()->rowCount() : 0;
    const QModelIndex index = view->model()->index(row - offset, firstShownColumn(view));
    if (!index.isValid()) return QRect();
    // Scrolling has to precede visualRect, which reports the position at the current scroll
    // offset.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    // The centre is where the click lands, so a row cut off there counts as not placeable even if
    // its edge shows.
    return rect.isValid() && view->viewport()->rect().contains(rect.center()) ? rect : QRect();
}

// The header that shows a grid's heading row, when row is that row and the header is up.
QHeaderView *headingRowAt(const Control &c, int row)
{
    auto *table = qobject_cast<QTableView *>(c.widget());
    if (!table || !table->model() || row != 0 || c.rows() == table->model()->rowCount()) return nullptr;
    QHeaderView *header = table->horizontalHeader();
    return header && header->isVisible() ? header : nullptr;
}

void requireRow(const Control &c, int row)
{
    if (isList(c.kind())) {
        if (row >= c.listCount())
            throw StepError{QStringLiteral("%1 has %2 entries; row %3 is not one of them")
                                .arg(controlLabel(c))
                                .arg(c.listCount())
                                .arg(row)};
    } else if (row >= c.rows()) {
        throw StepError{
            QStringLiteral("%1 has %2 rows; row %3 is not one of them").arg(controlLabel(c)).arg(c.rows()).arg(row)};
    }
}

int currentRow(const Control &c) { return isList(c.kind()) ? c.listIndex() : c.row(); }

} // namespace

void typeInto(Control &c, const QString &text)
{
    const Kind k = c.kind();
    const bool editable = k == Kind::TextBox || (k == Kind::ComboBox && !(c.definition().flags & forms::DropDownList));
    if (!editable)
        throw StepError{
            QStringLiteral("%1 is a %2 that takes no typing%3")
                .arg(controlLabel(c), c.kindName(), isList(k) ? QStringLiteral("; choose a row instead") : QString())};
    requireUsable(c);
    c.setFocus();
    // As a person types it: a text box's maximum length applies.
    c.typeText(text);
}

void typeIntoCell(Control &c, int row, int column, const QString &text)
{
    auto *view = qobject_cast<QTableView *>(isGrid(c.kind()) ? c.widget() : nullptr);
    if (!view || !view->model())
        throw StepError{QStringLiteral("%1 is a %2, which has no cells").arg(controlLabel(c), c.kindName())};
    if (view->editTriggers() == QAbstractItemView::NoEditTriggers)
        throw StepError{QStringLiteral("%1 is a %2 that takes no typing").arg(controlLabel(c), c.kindName())};
    requireUsable(c);
    requireRow(c, row);
    const QString cell = QStringLiteral("cell (%1, %2) of %3").arg(row).arg(column).arg(controlLabel(c));
    if (column >= c.cols())
        throw StepError{QStringLiteral("%1 has %2 columns; column %3 is not one of them")
                            .arg(controlLabel(c))
                            .arg(c.cols())
                            .arg(column)};
    // Grid rows and columns count as Row and Col do: the heading row and a row-header column come first.
    const int rowOffset = c.rows() - view->model()->rowCount();
    const int colOffset = c.cols() - view->model()->columnCount();
    if (row < rowOffset) throw StepError{cell + QStringLiteral(" is in the heading row, which takes no typing")};
    if (column < colOffset)
        throw StepError{cell + QStringLiteral(" is in the row-header column, which takes no typing")};
    const QModelIndex index = view->model()->index(row - rowOffset, column - colOffset);
    if (view->isColumnHidden(index.column())) throw StepError{cell + QStringLiteral(" is in a hidden column")};
    if (!(index.flags() & Qt::ItemIsEditable)) throw StepError{cell + QStringLiteral(" takes no typing")};

    const QPointer<QTableView> alive(view);
    if (view->currentIndex() != index) {
        view->scrollTo(index);
        const QRect rect = view->visualRect(index);
        if (!rect.isValid() || !view->viewport()->rect().contains(rect.center()))
            throw StepError{cell + QStringLiteral(" is not on the screen")};
        // A click on a cell not yet current makes it current (the grid's Click) without opening it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        if (!alive) return;
        if (view->currentIndex() != index)
            throw StepError{QStringLiteral("clicking %1 did not make it current").arg(cell)};
    }
    view->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(view, Qt::Key_F2);
    if (!alive) return;
    QWidget *editor = view->indexWidget(index);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line && editor) line = editor->findChild<QLineEdit *>();
    if (!line) throw StepError{cell + QStringLiteral(" did not open for typing")};
    // The keys go where a person's would: the focused part of the cell's editor.
    QWidget *target = QApplication::focusWidget();
    if (!target || (target != editor && !editor->isAncestorOf(target))) target = line;
    // The text goes in key by key over what the cell held, and Enter commits it.
    line->selectAll();
    const QPointer<QWidget> open(target);
    // Typing nothing empties the cell, as Backspace over the selected text does.
    if (text.isEmpty())
        QTest::keyClick(target, Qt::Key_Backspace);
    else
        for (const QChar ch : text) {
            if (!open) return;
            // QTest knows keys for printable ASCII only; any other character goes as the text of an unnamed key,
            // as an input method sends it.
            if (ch.unicode() >= 0x20 && ch.unicode() < 0x7F)
                QTest::keyClick(target, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    if (open) QTest::keyClick(target, Qt::Key_Return);
}

void moveOnto(Control &c)
{
    QWidget *w = c.widget();
    if (!w) throw StepError{controlLabel(c) + QStringLiteral(" has no window")};
    if (!w->isVisible()) throw StepError{controlLabel(c) + QStringLiteral(" is not visible")};
    QTest::mouseMove(w, w->rect().center());
}

void clickOn(Control &c)
{
    const Kind k = c.kind();
    if (isList(k) || isGrid(k))
        throw StepError{QStringLiteral("%1 is a %2; choose a row of it instead").arg(controlLabel(c), c.kindName())};
    if (k == Kind::TabControl)
        throw StepError{QStringLiteral("%1 is a tab control; bring a tab to the front instead").arg(controlLabel(c))};
    requireUsable(c);
    // The handler may unload the form, and this control with it: nothing of it is touched afterwards.
    QTest::mouseClick(c.widget(), Qt::LeftButton);
}

void chooseRow(Control &c, int row)
{
    const Kind k = c.kind();
    if (!isList(k) && !isGrid(k))
        throw StepError{QStringLiteral("%1 is a %2, which has no rows to choose").arg(controlLabel(c), c.kindName())};
    requireUsable(c);
    requireRow(c, row);
    QAbstractItemView *view = nullptr;
    if (QHeaderView *header = headingRowAt(c, row)) {
        // The heading row is the grid's header: a click there, and the current row stays as it is.
        const int section = firstShownColumn(itemView(c));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(qMax(0, header->sectionViewportPosition(section)) + 2, header->height() / 2));
        return;
    }
    const QRect rect = rowRect(c, row, &view);
    if (rect.isValid()) {
        const QPointer<Control> alive(&c);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        if (alive && currentRow(c) != row)
            throw StepError{QStringLiteral("clicking row %1 of %2 did not select it").arg(row).arg(controlLabel(c))};
        return;
    }
    // A combo box's entries sit in a popup; picking one there changes the current entry as this does.
    c.setFocus();
    if (isList(k)) {
        // The popup's pick is the person's own choice, which the widget cannot tell from code here.
        c.markEditedByPerson();
        c.setListIndex(row);
    } else {
        c.setRow(row);
    }
}

void doubleClickOn(Control &c, int row)
{
    const Kind k = c.kind();
    if (k == Kind::TabControl)
        throw StepError{QStringLiteral("%1 is a tab control; bring a tab to the front instead").arg(controlLabel(c))};
    requireUsable(c);
    QWidget *target = c.widget();
    QPoint at;
    if (isList(k) || isGrid(k)) {
        if (row < 0) throw StepError{QStringLiteral("double-clicking %1 needs a \"row\"").arg(controlLabel(c))};
        requireRow(c, row);
        QAbstractItemView *view = nullptr;
        const QRect rect = rowRect(c, row, &view);
        // No setter can stand in for a double click, so a combo box, or a heading row above the
        // model's rows, ends here.
        if (!rect.isValid())
            throw StepError{QStringLiteral("row %1 of %2 is not on the screen").arg(row).arg(controlLabel(c))};
        target = view->viewport();
        at = rect.center();
    }
    // The order a real double click arrives in.
    const QPointer<QWidget> alive(target);
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
    // An event here can run a handler that closes the form, so the target is tested again before
    // the next one is sent.
    if (alive) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
    if (alive) QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
    if (alive) QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
}

namespace {

Control &tabControlOf(const Form &form, const QString &name)
{
    if (!name.isEmpty()) {
        Control &c = findControl(form, name, -1);
        if (c.kind() != Kind::TabControl)
            throw StepError{QStringLiteral("%1 is a %2, not a tab control").arg(controlLabel(c), c.kindName())};
        return c;
    }
    // Without a name, the first tab control in the form's own order is taken.
    for (Control *c : form.controls())
        if (c->kind() == Kind::TabControl) return *c;
    throw StepError{QStringLiteral("%1 has no tab control").arg(formLabel(form))};
}

QString plainCaption(QString caption) { return caption.remove(QLatin1Char('&')); }

} // namespace

void bringTabToFront(const Form &form, const Step &step)
{
    Control &c = tabControlOf(form, step.control);
    requireUsable(c);
    int tab = step.tab;
    QStringList captions;
    for (int i = 0; i < c.tabs(); ++i) captions << c.tabCaption(i);
    if (!step.tabCaption.isEmpty()) {
        // The first match wins, and the search runs only while tab is negative, so a position
        // already given outranks the caption.
        for (int i = 0; i < captions.size() && tab < 0; ++i)
            if (plainCaption(captions.at(i)).compare(plainCaption(step.tabCaption), Qt::CaseInsensitive) == 0) tab = i;
        if (tab < 0)
            throw StepError{QStringLiteral("%1 has no tab \"%2\"; its tabs are: %3")
                                .arg(controlLabel(c), step.tabCaption, captions.join(QStringLiteral(", ")))};
    }
    if (tab >= captions.size())
        throw StepError{QStringLiteral("%1 has %2 tabs; tab %3 is not one of them")
                            .arg(controlLabel(c))
                            .arg(captions.size())
                            .arg(tab)};
    QTabBar *bar = c.widget()->findChild<QTabBar *>();
    // A hidden bar has no tab to click; the null rectangle leads to setTab below.
    const QRect rect = bar && bar->isVisible() ? bar->tabRect(tab) : QRect();
    if (rect.isValid()) {
        const QPointer<Control> alive(&c);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, rect.center());
        if (alive && c.tab() != tab)
            throw StepError{
                QStringLiteral("clicking tab %1 of %2 did not bring it to the front").arg(tab).arg(controlLabel(c))};
        return;
    }
    c.setTab(tab);
}

void pressKey(const Form &form, const QString &name)
{
    const KeyName *key = findKey(name);
    QWidget *window = form.window();
    // The application's focus counts if it lies in this form's window; failing that, the child the
    // window remembers as focused, then the window itself. Keys thus reach the form even when its
    // window is not active.
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window) target = window->focusWidget();
    if (!target) target = window;
    QTest::keyClick(target, key->key, key->modifiers);
}

bool formMatches(const Form &form, const QString &wanted)
{
    return form.name().compare(wanted, Qt::CaseInsensitive) == 0 || form.caption() == wanted;
}

} // namespace driver
