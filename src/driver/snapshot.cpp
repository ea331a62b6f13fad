#include "driver/snapshot.h"

#include "automation/error.h"
#include "forms/control.h"
#include "forms/form.h"

#include <QAccessible>
#include <QDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QTableView>

using forms::Control;
using forms::Kind;

namespace driver {

namespace {

// A property the control cannot give is left out rather than guessed.
template <class Getter>
void put(QJsonObject &out, const QString &key, Getter get)
{
    // The getter runs before the insert takes place, so a throw leaves no key at all, not even a
    // null one. Only AutomationError is swallowed; any other exception reaches the caller.
    try {
        out.insert(key, get());
    } catch (const automation::AutomationError &) {
    }
}

// The grey hint of an empty box ("(several values)"), only when it has one.
void putPlaceholder(QJsonObject &out, const Control &c)
{
    QString hint;
    try {
        hint = c.placeholderText();
    } catch (const automation::AutomationError &) {
    }
    if (!hint.isEmpty()) out.insert(QStringLiteral("placeholder"), hint);
}

QJsonArray listEntries(const Control &c)
{
    // There is no guard here: an error on one entry escapes to put, so the whole "list" key is
    // missing rather than cut short.
    QJsonArray entries;
    for (int i = 0; i < c.listCount(); ++i) entries.append(c.list(i));
    return entries;
}

QJsonArray tabCaptions(const Control &c)
{
    QJsonArray captions;
    for (int i = 0; i < c.tabs(); ++i) captions.append(c.tabCaption(i));
    return captions;
}

QJsonArray gridRows(const Control &c)
{
    QJsonArray rows;
    const int cols = c.cols();
    for (int r = 0; r < c.rows(); ++r) {
        // One inner array per row, counted from row 0 and column 0: a grid of 2 rows and 3 columns
        // gives two arrays of three texts.
        QJsonArray cells;
        for (int col = 0; col < cols; ++col) cells.append(c.textMatrix(r, col));
        rows.append(cells);
    }
    return rows;
}

// Grid columns as Col counts them; the columns before the view's own (the row-header column) come first.
QTableView *gridView(const Control &c, int *offset)
{
    auto *view = qobject_cast<QTableView *>(c.widget());
    if (!view || !view->model()) return nullptr;
    *offset = c.cols() - view->model()->columnCount();
    return view;
}

// The grid columns that do not show: hidden, or of width 0.
QJsonArray hiddenColumns(const Control &c)
{
    int offset = 0;
    QTableView *view = gridView(c, &offset);
    QJsonArray hidden;
    if (!view) return hidden;
    for (int col = 0; col < c.cols(); ++col) {
        const bool shows = col < offset ? view->verticalHeader()->isVisible() : !view->isColumnHidden(col - offset);
        if (!shows) hidden.append(col);
    }
    return hidden;
}

// How each grid column aligns its texts: "left", "center" or "right".
QJsonArray columnAlignments(const Control &c)
{
    int offset = 0;
    QTableView *view = gridView(c, &offset);
    QJsonArray out;
    if (!view) return out;
    for (int col = 0; col < c.cols(); ++col) {
        Qt::Alignment a = Qt::AlignLeft;
        if (col >= offset) {
            const QVariant v = view->model()->headerData(col - offset, Qt::Horizontal, Qt::TextAlignmentRole);
            if (v.isValid()) a = Qt::Alignment(v.toInt());
        }
        out.append(a & Qt::AlignRight     ? QStringLiteral("right")
                   : a & Qt::AlignHCenter ? QStringLiteral("center")
                                          : QStringLiteral("left"));
    }
    return out;
}

QJsonArray panelTexts(const Control &c)
{
    // The bar does not say how many panels it has; read until it refuses.
    QJsonArray panels;
    // Panels count from 1. The limit of 32 ends the loop for a bar that never refuses.
    for (int p = 1; p <= 32; ++p) {
        try {
            panels.append(c.panelText(p));
        } catch (const automation::AutomationError &) {
            // The refusal is the normal end: a bar that refuses panel 4 yields three texts. Since
            // it is caught here, put still receives the panels read so far.
            break;
        }
    }
    return panels;
}

// The name a screen reader announces for the control: for a box, the caption that labels it, else its own
// accessible name (a combo box on Linux names itself by its value and leaves its caption to the label).
QString accessibleNameOf(const Control &c)
{
    QWidget *w = c.widget();
    QAccessibleInterface *iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    if (!iface) return QString();
    const Kind kind = c.kind();
    const bool box = kind == Kind::TextBox || kind == Kind::ComboBox || kind == Kind::ListBox || kind == Kind::DocGrid
                     || kind == Kind::DataGrid;
    const auto labels = box ? iface->relations(QAccessible::Label) : decltype(iface->relations())();
    if (!labels.isEmpty() && labels.first().first)
        return labels.first().first->text(QAccessible::Name).remove(QLatin1Char('&')).trimmed();
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    return iface->text(QAccessible::Name);
}

} // namespace

QJsonObject snapshot(const Control &c)
{
    QJsonObject out;
    out.insert(QStringLiteral("name"), c.name());
    out.insert(QStringLiteral("index"), c.index());
    out.insert(QStringLiteral("kind"), c.kindName());
    out.insert(QStringLiteral("container"), c.container() ? c.container()->name() : QString());
    const Kind kind = c.kind();
    // The tab control's "tab" is the tab in front; where it stands itself is given apart.
    if (kind == Kind::TabControl) {
        if (c.containerTab() >= 0) out.insert(QStringLiteral("containerTab"), c.containerTab());
    } else {
        out.insert(QStringLiteral("tab"), c.containerTab());
    }
    put(out, QStringLiteral("enabled"), [&] { return c.enabled(); });
    put(out, QStringLiteral("visible"), [&] { return c.visible(); });
    put(out, QStringLiteral("backColor"), [&] { return qint64(c.backColor()); });

    switch (kind) {
    case Kind::TextBox:
        put(out, QStringLiteral("text"), [&] { return c.text(); });
        putPlaceholder(out, c);
        break;
    case Kind::ComboBox:
        put(out, QStringLiteral("text"), [&] { return c.text(); });
        putPlaceholder(out, c);
        put(out, QStringLiteral("list"), [&] { return listEntries(c); });
        put(out, QStringLiteral("listIndex"), [&] { return c.listIndex(); });
        break;
    case Kind::ListBox:
        put(out, QStringLiteral("list"), [&] { return listEntries(c); });
        put(out, QStringLiteral("listIndex"), [&] { return c.listIndex(); });
        break;
    case Kind::Label:
    case Kind::CommandButton:
    case Kind::Frame: put(out, QStringLiteral("caption"), [&] { return c.caption(); }); break;
    case Kind::TabControl:
        put(out, QStringLiteral("tabs"), [&] { return tabCaptions(c); });
        put(out, QStringLiteral("tab"), [&] { return c.tab(); });
        break;
    case Kind::DocGrid:
    case Kind::DataGrid:
        put(out, QStringLiteral("rows"), [&] { return gridRows(c); });
        put(out, QStringLiteral("row"), [&] { return c.row(); });
        put(out, QStringLiteral("hiddenColumns"), [&] { return hiddenColumns(c); });
        put(out, QStringLiteral("columnAlignments"), [&] { return columnAlignments(c); });
        break;
    case Kind::StatusBar: put(out, QStringLiteral("panels"), [&] { return panelTexts(c); }); break;
    case Kind::Line: break;
    }

    put(out, QStringLiteral("tooltip"), [&] { return c.toolTipText(); });
    out.insert(QStringLiteral("accessibleName"), accessibleNameOf(c));
    put(out, QStringLiteral("left"), [&] { return c.left(); });
    put(out, QStringLiteral("top"), [&] { return c.top(); });
    put(out, QStringLiteral("width"), [&] { return c.width(); });
    put(out, QStringLiteral("height"), [&] { return c.height(); });
    return out;
}

QJsonObject snapshot(const forms::Form &form)
{
    // The control that holds the window's focus, also through an inner widget (a combo box's edit field).
    const QWidget *focused = form.window() ? form.window()->focusWidget() : nullptr;
    // The innermost holder wins in either list order. With a text box inside a frame, a frame met
    // first is replaced because it is an ancestor of the text box; a text box met first stays
    // because it is no ancestor of the frame. A holder always has a widget, so holder->widget()
    // can be used without a check.
    const Control *holder = nullptr;
    QJsonArray controls;
    for (const Control *c : form.controls()) {
        controls.append(snapshot(*c));
        const QWidget *w = c->widget();
        // A frame or tab control holds the focused widget too; the innermost control is the one.
        if (focused && w && (w == focused || w->isAncestorOf(focused))
            && (!holder || holder->widget()->isAncestorOf(w)))
            holder = c;
    }
    // Stays null when the form has no window, nothing in it has the focus, or the focused widget
    // belongs to none of the controls.
    QJsonValue focus(QJsonValue::Null);
    if (holder) {
        QJsonObject f{{QStringLiteral("name"), holder->name()}, {QStringLiteral("index"), holder->index()}};
        // The text selection where the control has one (text boxes, editable combo boxes).
        put(f, QStringLiteral("selStart"), [&] { return holder->selStart(); });
        put(f, QStringLiteral("selLength"), [&] { return holder->selLength(); });
        focus = f;
    }
    return QJsonObject{
        {QStringLiteral("form"), form.name()},   {QStringLiteral("caption"), form.caption()},
        {QStringLiteral("width"), form.width()}, {QStringLiteral("height"), form.height()},
        {QStringLiteral("focus"), focus},        {QStringLiteral("controls"), controls},
    };
}

} // namespace driver
