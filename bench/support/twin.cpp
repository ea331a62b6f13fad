// The plain-Qt twin: every row of the control table becomes the Qt widget a programmer would pick for it,
// placed where the row says, showing the texts and rows the library's dialog showed.
#include "twin.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/units.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

namespace bench {

namespace {

using forms::Kind;

// Measures in the form and control tables are in twips and go through this. Captured geometries
// are already pixels and must not.
int px(int twips) { return forms::twipsToPixels(twips); }

// A plain QTabWidget (its bar and its pane's frame) with one layer per tab over the whole widget, so that a
// control on a tab is placed relative to the tab control itself as the table gives it.
struct TwinTabs {
    // Both pointers are borrowed: the Qt parent owns the tab widget, and the tab widget owns its
    // layers.
    QTabWidget *widget = nullptr;
    // The layers that receive the controls, in tab order. These are not the pages handed to
    // addTab.
    QList<QWidget *> pages;
};

// Splitting an empty text still gives one empty caption, so a tab control built from empty content
// has one tab and one layer, and buildTwin finds a page to put controls on.
TwinTabs makeTabs(const QStringList &captions, QWidget *parent, const QRect &geometry)
{
    TwinTabs tabs;
    tabs.widget = new QTabWidget(parent);
    tabs.widget->setGeometry(geometry);
    for (const QString &caption : captions) {
        // This page stays empty. It only makes the tab exist, while the controls go on the layer,
        // whose origin is the tab widget's own corner.
        tabs.widget->addTab(new QWidget, caption);
        auto *layer = new QWidget(tabs.widget);
        layer->setGeometry(0, 0, geometry.width(), geometry.height());
        // The list is empty only before the first append, so the first layer alone starts visible.
        // The handler below is connected after the tabs are added and does not see the first tab
        // become current.
        layer->setVisible(tabs.pages.isEmpty());
        tabs.pages.append(layer);
    }
    // Each layer covers the whole widget, bar included, and is stacked above it when created.
    // Without this the layers would take the clicks meant for the tabs.
    tabs.widget->tabBar()->raise();
    // The handler captures this list and the bar by value because the local struct is gone when it
    // runs. With the tab widget as context, the connection ends when that widget is destroyed.
    QList<QWidget *> pages = tabs.pages;
    QTabBar *bar = tabs.widget->tabBar();
    QObject::connect(tabs.widget, &QTabWidget::currentChanged, tabs.widget, [pages, bar](int current) {
        for (int i = 0; i < pages.size(); ++i) pages.at(i)->setVisible(i == current);
        bar->raise();
    });
    return tabs;
}

// Sets only what depends on the kind; buildTwin adds geometry, name, enabled state and visibility.
// The list entries arrive apart from the content so that the caller can substitute rows it has
// read itself.
QWidget *makeWidget(const forms::ControlDef &row, const ControlContent &content, const QStringList &rows,
                    QWidget *parent)
{
    switch (row.kind) {
    case Kind::TextBox:
        if (row.flags & forms::MultiLine) {
            auto *edit = new QPlainTextEdit(parent);
            // Tab moves on to the next control here instead of typing a tab character.
            edit->setTabChangesFocus(true);
            edit->setPlainText(content.text);
            return edit;
        } else {
            auto *edit = new QLineEdit(parent);
            // Zero means no limit in the table, whereas setMaxLength(0) would let nothing be
            // typed. The limit is set before the text, so it applies to that text too.
            if (row.maxLength > 0) edit->setMaxLength(row.maxLength);
            if (row.flags & forms::RightAlign) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            edit->setText(content.text);
            return edit;
        }
    case Kind::Label: {
        auto *label = new QLabel(parent);
        // Without this QLabel guesses the format, and a caption that looks like markup would be
        // rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(((row.flags & forms::RightAlign) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        if (row.flags & forms::Border) label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setText(content.text);
        return label;
    }
    case Kind::ComboBox: {
        auto *combo = new QComboBox(parent);
        combo->setEditable(!(row.flags & forms::DropDownList));
        // Pressing Enter in an editable box must not add the typed text to its entries.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMaxVisibleItems(8);
        combo->addItems(rows);
        // Adding entries to an empty combo box selects the first one, so -1 has to be set
        // explicitly to show no selection.
        combo->setCurrentIndex(content.currentRow);
        // This comes after the index, since changing the index overwrites the edit text. The text
        // may be one that matches no entry.
        if (combo->isEditable()) combo->setEditText(content.text);
        return combo;
    }
    case Kind::ListBox: {
        auto *list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        // With columns, entries run downwards and wrap into the next column. A list 300 pixels
        // wide with 3 columns gets cells 100 wide; qMax keeps the cell at 1 pixel when the
        // division gives 0.
        if (row.columns > 0) {
            list->setFlow(QListView::TopToBottom);
            list->setWrapping(true);
            list->setResizeMode(QListView::Adjust);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setGridSize(QSize(qMax(1, px(row.width) / row.columns), list->fontMetrics().height() + 2));
        }
        list->addItems(rows);
        if (content.currentRow >= 0) list->setCurrentRow(content.currentRow);
        return list;
    }
    case Kind::CommandButton: {
        auto *button = new QPushButton(content.text, parent);
        // Push buttons in a QDialog are auto-default from the start, so Enter would press
        // whichever has the focus. Turning that off leaves Enter to the flagged default button.
        button->setAutoDefault(false);
        if (row.flags & forms::DefaultButton) button->setDefault(true);
        return button;
    }
    case Kind::Frame: return new QGroupBox(content.text, parent);
    case Kind::Line: {
        auto *line = new QFrame(parent);
        // The longer side decides the direction; equal sides give a horizontal line.
        line->setFrameShape(row.height > row.width ? QFrame::VLine : QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case Kind::DocGrid: {
        // The grid stays without rows and columns, because captureContent records nothing of a
        // grid's cells.
        auto *grid = new QTableWidget(0, 0, parent);
        grid->verticalHeader()->hide();
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return grid;
    }
    case Kind::DataGrid: return new QTableView(parent);
    case Kind::StatusBar: {
        auto *status = new QStatusBar(parent);
        status->setSizeGripEnabled(false);
        status->addWidget(new QLabel(status), 1);
        return status;
    }
    // buildTwin sends tab controls to makeTabs before it gets here. This case, like a kind without
    // one, ends in the plain widget below.
    case Kind::TabControl: break; // built by makeTabs
    }
    return new QWidget(parent);
}

} // namespace

// Appends one entry per control in the form's order, controls without a widget included. That
// position is the key buildTwin uses for content, buddies and substituted entries, so none may be
// skipped.
DialogContent captureContent(const forms::Form &form)
{
    DialogContent content;
    content.caption = form.caption();
    if (form.window()) content.font = form.window()->font();
    const QList<forms::Control *> controls = form.controls();
    // Filled in a pass of its own, because a label's buddy can stand later in the list than the
    // label.
    QHash<const QWidget *, int> positions;
    for (int i = 0; i < controls.size(); ++i)
        if (controls.at(i)->widget()) positions.insert(controls.at(i)->widget(), i);
    for (int i = 0; i < controls.size(); ++i) {
        forms::Control &control = *controls.at(i);
        // Positions past the table's end belong to controls added at run time. Their definitions
        // are kept because the table passed to buildTwin does not have them.
        if (i >= form.table().size()) content.added.append(control.definition());
        ControlContent c;
        c.enabled = control.enabled();
        c.visible = control.visible();
        // Without a widget the rectangle stays invalid, which makes buildTwin fall back to the
        // table's measures.
        if (control.widget()) c.geometry = control.widget()->geometry();
        switch (control.kind()) {
        case Kind::TextBox: c.text = control.text(); break;
        case Kind::ComboBox:
            c.text = control.text();
            for (int r = 0; r < control.listCount(); ++r) c.rows << control.list(r);
            c.currentRow = control.listIndex();
            break;
        case Kind::ListBox:
            for (int r = 0; r < control.listCount(); ++r) c.rows << control.list(r);
            c.currentRow = control.listIndex();
            break;
        case Kind::TabControl: {
            // The captions as the strip shows them, with their access keys.
            QStringList captions;
            // Any tab the bar does not have, or a missing bar, falls back to the control's own
            // caption.
            const QTabBar *bar = control.widget() ? control.widget()->findChild<QTabBar *>() : nullptr;
            for (int t = 0; t < control.tabs(); ++t)
                captions << (bar && t < bar->count() ? bar->tabText(t) : control.tabCaption(t));
            // buildTwin splits at this same character, so the two must change together.
            c.text = captions.join(QLatin1Char('|'));
            break;
        }
        case Kind::Label:
            if (const auto *label = qobject_cast<const QLabel *>(control.widget())) {
                c.text = label->text();
                // A label without a buddy looks up a null pointer, which is never inserted in the
                // map, and so gets -1.
                c.buddy = positions.value(label->buddy(), -1);
            } else {
                c.text = control.caption();
            }
            break;
        case Kind::CommandButton:
            if (const auto *button = qobject_cast<const QAbstractButton *>(control.widget()))
                c.text = button->text();
            else
                c.text = control.caption();
            break;
        case Kind::Frame:
            if (const auto *frame = qobject_cast<const QGroupBox *>(control.widget()))
                c.text = frame->title();
            else
                c.text = control.caption();
            break;
        default: break;
        }
        content.controls.append(c);
    }
    return content;
}

// The kind travels as its enum number, so writer and reader need the same Kind values. The added
// definitions carry no position or size; the twin places those controls by their captured
// geometry.
QJsonObject contentToJson(const DialogContent &content)
{
    QJsonArray controls;
    for (const ControlContent &c : content.controls) {
        controls.append(QJsonObject{{QStringLiteral("text"), c.text},
                                    {QStringLiteral("rows"), QJsonArray::fromStringList(c.rows)},
                                    {QStringLiteral("currentRow"), c.currentRow},
                                    {QStringLiteral("enabled"), c.enabled},
                                    {QStringLiteral("visible"), c.visible},
                                    {QStringLiteral("buddy"), c.buddy},
                                    {QStringLiteral("geometry"), QJsonArray{c.geometry.x(), c.geometry.y(),
                                                                            c.geometry.width(), c.geometry.height()}}});
    }
    QJsonArray added;
    for (const forms::ControlDef &def : content.added)
        added.append(QJsonObject{{QStringLiteral("kind"), int(def.kind)},
                                 {QStringLiteral("name"), def.name},
                                 {QStringLiteral("index"), def.index},
                                 {QStringLiteral("caption"), def.caption},
                                 {QStringLiteral("container"), def.container},
                                 {QStringLiteral("tab"), def.tab},
                                 {QStringLiteral("flags"), int(def.flags)}});
    return {{QStringLiteral("caption"), content.caption},
            {QStringLiteral("font"), content.font.toString()},
            {QStringLiteral("controls"), controls},
            {QStringLiteral("added"), added}};
}

// A missing key gets the default of the structs: no current row, enabled, visible, no buddy. The
// order of the arrays is kept, since positions tie the controls, their buddies and the added
// definitions together.
DialogContent contentFromJson(const QJsonObject &json)
{
    DialogContent content;
    content.caption = json.value(QStringLiteral("caption")).toString();
    content.font.fromString(json.value(QStringLiteral("font")).toString());
    for (const QJsonValue &value : json.value(QStringLiteral("controls")).toArray()) {
        const QJsonObject o = value.toObject();
        ControlContent c;
        c.text = o.value(QStringLiteral("text")).toString();
        for (const QJsonValue &r : o.value(QStringLiteral("rows")).toArray()) c.rows << r.toString();
        c.currentRow = o.value(QStringLiteral("currentRow")).toInt(-1);
        c.enabled = o.value(QStringLiteral("enabled")).toBool(true);
        c.visible = o.value(QStringLiteral("visible")).toBool(true);
        c.buddy = o.value(QStringLiteral("buddy")).toInt(-1);
        const QJsonArray g = o.value(QStringLiteral("geometry")).toArray();
        // Any other length leaves the rectangle invalid. One captured as invalid is written with
        // zero width and height and is invalid again when read, so the table's measures apply
        // either way.
        if (g.size() == 4) c.geometry = QRect(g.at(0).toInt(), g.at(1).toInt(), g.at(2).toInt(), g.at(3).toInt());
        content.controls.append(c);
    }
    for (const QJsonValue &value : json.value(QStringLiteral("added")).toArray()) {
        const QJsonObject o = value.toObject();
        forms::ControlDef def;
        def.kind = forms::Kind(o.value(QStringLiteral("kind")).toInt());
        def.name = o.value(QStringLiteral("name")).toString();
        def.index = o.value(QStringLiteral("index")).toInt(-1);
        def.caption = o.value(QStringLiteral("caption")).toString();
        def.container = o.value(QStringLiteral("container")).toString();
        def.tab = o.value(QStringLiteral("tab")).toInt(-1);
        // Undoes the cast to int made when writing, so the flag bits come back unchanged.
        def.flags = unsigned(o.value(QStringLiteral("flags")).toInt());
        content.added.append(def);
    }
    return content;
}

// The caller owns the dialog, which is returned not yet shown, and the dialog owns every widget in
// it. The keys of entries count through the table's rows and then the added ones.
std::unique_ptr<QDialog> buildTwin(const forms::FormDef &def, const forms::ControlTable &table,
                                   const DialogContent &content, const QHash<int, QStringList> *entries)
{
    auto dialog = std::make_unique<QDialog>();
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    dialog->setWindowTitle(content.caption);
    // Set before any control is created, because a list with columns takes its cell height from
    // the font it inherits at that moment.
    dialog->setFont(content.font);
    dialog->setFixedSize(px(def.width), px(def.height));

    // Containers by name as the table names them; a frame holds its controls, a tab control its pages.
    QHash<QString, QWidget *> frames;
    // Both maps use upper-case names, so a container is found whatever its case. A container must
    // come before its controls in the rows; a name not yet known puts the control directly on the
    // dialog.
    QHash<QString, TwinTabs> tabControls;
    const forms::ControlTable rows = table + content.added;
    // Holds one widget per row, tab controls included, so that a buddy's position finds its box.
    // Buddies are set after the loop, when boxes that follow their labels exist too.
    QList<QWidget *> widgets;
    for (int i = 0; i < rows.size(); ++i) {
        const forms::ControlDef &row = rows.at(i);
        // A row beyond the captured content gets the defaults: no text, enabled, visible, placed
        // by the table.
        const ControlContent content_ = i < content.controls.size() ? content.controls.at(i) : ControlContent{};
        QWidget *parent = dialog.get();
        const QString container = row.container.toUpper();
        if (!container.isEmpty()) {
            if (auto tabs = tabControls.constFind(container); tabs != tabControls.constEnd())
                parent = tabs->pages.value(qBound(0, row.tab, int(tabs->pages.size()) - 1), parent);
            else
                parent = frames.value(container, parent);
        }
        const QRect geometry = content_.geometry.isValid()
                                   ? content_.geometry
                                   : QRect(px(row.left), px(row.top), px(row.width), px(row.height));
        QWidget *widget;
        if (row.kind == Kind::TabControl) {
            TwinTabs tabs = makeTabs(content_.text.split(QLatin1Char('|')), parent, geometry);
            tabControls.insert(row.name.toUpper(), tabs);
            widget = tabs.widget;
        } else {
            const auto read = entries ? entries->constFind(i) : QHash<int, QStringList>::const_iterator();
            // A position present in entries replaces the captured rows even if its list is empty;
            // other positions keep the captured rows.
            widget = makeWidget(row, content_, entries && read != entries->cend() ? *read : content_.rows, parent);
            widget->setGeometry(geometry);
            if (row.kind == Kind::Frame) frames.insert(row.name.toUpper(), widget);
        }
        widget->setObjectName(row.name);
        widget->setEnabled(content_.enabled);
        // Only hiding is explicit: the other widgets appear with their parent, while one hidden
        // here stays hidden when the dialog is shown.
        if (!content_.visible) widget->setVisible(false);
        widgets.append(widget);
    }
    // Captions lead to their boxes, as a programmer sets buddies to give them access keys.
    for (int i = 0; i < widgets.size() && i < content.controls.size(); ++i)
        if (auto *label = qobject_cast<QLabel *>(widgets.at(i)); label && content.controls.at(i).buddy >= 0)
            label->setBuddy(widgets.value(content.controls.at(i).buddy));
    return dialog;
}

} // namespace bench
