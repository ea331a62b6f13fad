// Tab order by layout, caption buddies and access keys for a form's window.
#include "forms/keyboard.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/formimpl.h"
#include "forms/readable.h"
#include "forms/tablecells.h"
#include "forms/units.h"
#include "forms/widgets.h"

#include <QHash>
#include <QLabel>
#include <QMultiHash>
#include <QSet>
#include <QTabBar>
#include <algorithm>

namespace forms {

namespace {

struct Placed {
    QRect rect; // pixels, in the container the rows are worked out in
    Control *control;
};

using Holder = QPair<const Control *, int>; // (container, tab); (nullptr, -1) is the form

QMultiHash<Holder, Control *> childrenOf(const Form &form)
{
    QMultiHash<Holder, Control *> children;
    const QList<Control *> controls = form.controls();
    // A multi-hash hands back the values of a key last in first; insert backwards to keep table order.
    for (auto it = controls.crbegin(); it != controls.crend(); ++it)
        children.insert({(*it)->container(), (*it)->containerTab()}, *it);
    return children;
}

// What one container holds, a frame's controls standing in for the frame.
void collect(const QMultiHash<Holder, Control *> &children, Holder holder, QPoint offset, QList<Placed> &out)
{
    for (Control *c : children.values(holder)) {
        QWidget *w = c->widget();
        if (!w) continue;
        const QRect rect = w->geometry().translated(offset);
        if (c->kind() == Kind::Frame)
            collect(children, {c, -1}, rect.topLeft(), out);
        else
            out.append({rect, c});
    }
}

void appendInOrder(const QMultiHash<Holder, Control *> &children, Holder holder, QList<Control *> &out)
{
    QList<Placed> placed;
    collect(children, holder, QPoint(), placed);
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed &a, const Placed &b) { return a.rect.top() < b.rect.top(); });
    const int band = twipsToPixels(150);
    QList<QList<Placed>> rows;
    int rowTop = 0;
    for (const Placed &p : placed) {
        if (rows.isEmpty() || p.rect.top() > rowTop + band) {
            rows.append(QList<Placed>());
            rowTop = p.rect.top();
        }
        rows.last().append(p);
    }
    for (QList<Placed> &row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Placed &a, const Placed &b) { return a.rect.left() < b.rect.left(); });
        for (const Placed &p : row) {
            out.append(p.control);
            if (p.control->kind() == Kind::TabControl)
                for (int tab = 0; tab < p.control->tabs(); ++tab) appendInOrder(children, {p.control, tab}, out);
        }
    }
}

// The widget Tab stops at for a control; nullptr when it is no stop.
QWidget *stopOf(Control *c)
{
    QWidget *w = c->widget();
    if (!w) return nullptr;
    if (c->kind() == Kind::TabControl) {
        auto *tabs = qobject_cast<TabControlWidget *>(w);
        return tabs ? tabs->bar() : nullptr;
    }
    return (w->focusPolicy() & Qt::TabFocus) ? w : nullptr;
}

bool isCaptionLabel(const Control *c)
{
    return c->kind() == Kind::Label && !(c->definition().flags & Border) && !c->caption().trimmed().isEmpty();
}

bool takesCaption(const Control *c)
{
    switch (c->kind()) {
    case Kind::TextBox:
    case Kind::ComboBox:
    case Kind::ListBox:
    case Kind::DocGrid:
    case Kind::DataGrid: return true;
    case Kind::Label: return c->definition().flags & Border;
    default: return false;
    }
}

// The tab a control can be reached on: (tab control, tab), or (nullptr, -1) for the window's own.
Holder scopeOf(const Control *c)
{
    for (const Control *at = c; at; at = at->container())
        if (at->container() && at->container()->kind() == Kind::TabControl)
            return {at->container(), at->containerTab()};
    return {nullptr, -1};
}

// The name a box is read by: its own, or its caption's.
QString captionNameOf(QWidget *box)
{
    if (!box->accessibleName().isEmpty()) return box->accessibleName();
    if (QWidget *parent = box->parentWidget())
        for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (label->buddy() == box) return QString(label->text()).remove(QLatin1Char('&')).trimmed();
    return QString();
}

bool eligible(QChar ch) { return ch.isDigit() || (ch.isLetter() && ch.script() == QChar::Script_Latin); }

// A caption as a person reads it: an "&" marks the next letter as its key, as the captions were written,
// and "&&" stands for "&". *marked gets the marked letter, if any.
QString plainCaption(const QString &caption, QChar *marked = nullptr)
{
    if (!caption.contains(QLatin1Char('&'))) return caption;
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size()) {
            ++i;
            if (caption.at(i) != QLatin1Char('&') && marked && marked->isNull()) *marked = caption.at(i).toUpper();
        }
        plain += caption.at(i);
    }
    return plain;
}

// The letter of the caption that becomes its key: the one its caption marks if that is free, else a
// word's first letter before any other, none taken.
QChar pickKey(const QString &caption, const QSet<QChar> &taken)
{
    QChar marked;
    const QString plain = plainCaption(caption, &marked);
    if (!marked.isNull() && eligible(marked) && !taken.contains(marked)) return marked;
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype i = 0; i < plain.size(); ++i) {
            const QChar ch = plain.at(i);
            const bool wordStart = i == 0 || !plain.at(i - 1).isLetterOrNumber();
            if ((pass == 0 && !wordStart) || !eligible(ch) || taken.contains(ch.toUpper())) continue;
            return ch.toUpper();
        }
    return QChar();
}

} // namespace

QString markedCaption(const QString &caption, QChar key)
{
    QChar marked;
    const QString plain = plainCaption(caption, &marked);
    QString shown = plain;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (key.isNull()) return shown;
    // The letter the caption marks, where it is the key; otherwise a word's first, then any.
    if (key == marked) {
        qsizetype at = 0; // where the caption's character stands in the shown text
        for (qsizetype i = 0; i < caption.size(); ++i) {
            const QChar ch = caption.at(i);
            if (ch == QLatin1Char('&') && i + 1 < caption.size()) {
                if (caption.at(i + 1) != QLatin1Char('&')) return shown.insert(at, QLatin1Char('&'));
                at += 2;
                ++i;
                continue;
            }
            at += ch == QLatin1Char('&') ? 2 : 1;
        }
    }
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const bool wordStart = i == 0 || !shown.at(i - 1).isLetterOrNumber();
            if ((pass == 0 && !wordStart) || shown.at(i).toUpper() != key) continue;
            return shown.insert(i, QLatin1Char('&'));
        }
    return shown;
}

QList<Control *> inLayoutOrder(const Form &form)
{
    QList<Control *> ordered;
    appendInOrder(childrenOf(form), {nullptr, -1}, ordered);
    return ordered;
}

QList<Control *> inLayoutOrder(const Form &form, const Control &tabControl, int tab)
{
    QList<Control *> ordered;
    appendInOrder(childrenOf(form), {&tabControl, tab}, ordered);
    return ordered;
}

void orderTabStops(Form &form, KeyboardSettings &settings)
{
    Control *previous = nullptr;
    for (Control *c : inLayoutOrder(form)) {
        if (!stopOf(c)) continue;
        if (previous) settings.tabOrder(*previous, *c);
        previous = c;
    }
}

void linkCaptions(Form &form, KeyboardSettings &settings)
{
    const QList<Control *> controls = form.controls();
    QSet<const Control *> captioned;
    // A table's column heading stands above its cells but captions none of them: each cell has its row's
    // caption beside it.
    QSet<QString> columnHeadings;
    for (const Control *c : controls)
        if (!c->definition().columnHeading.isEmpty()) columnHeadings.insert(c->definition().columnHeading.toUpper());
    const int slack = 2;
    for (Control *label : controls) {
        if (!isCaptionLabel(label) || columnHeadings.contains(label->name().toUpper())) continue;
        auto *widget = qobject_cast<QLabel *>(label->widget());
        if (!widget) continue;
        const QRect l = widget->geometry();
        const int middle = l.center().y();
        Control *best = nullptr;
        int bestGap = 0;
        bool bestBeside = false;
        for (Control *box : controls) {
            // Of a lookup family's two boxes the one that shows takes the caption.
            if (!takesCaption(box) || captioned.contains(box) || box->container() != label->container()
                || box->containerTab() != label->containerTab() || !box->widget() || box->widget()->isHidden())
                continue;
            const QRect b = box->widget()->geometry();
            const bool beside = middle >= b.top() && middle <= b.bottom() && b.left() >= l.right() - slack;
            const bool below = b.top() >= l.bottom() - slack && b.top() - l.bottom() <= twipsToPixels(300)
                               && b.left() < l.right() && b.right() > l.left();
            if (!beside && !below) continue;
            const int gap = beside ? b.left() - l.right() : b.top() - l.bottom();
            if (best && (bestBeside && !beside)) continue;
            if (best && bestBeside == beside && gap >= bestGap) continue;
            best = box;
            bestGap = gap;
            bestBeside = beside;
        }
        if (!best) continue;
        captioned.insert(best);
        // A value's text stands below its border line; its caption keeps to the same line.
        if (qobject_cast<ValueLabelWidget *>(best->widget())) settings.captionMargins(*label);
        // A cell of a table is named by its row and column heading together, never by one alone.
        if (!best->definition().columnHeading.isEmpty()) continue;
        settings.buddy(*label, *best);
        settings.accessKey(*label, -1, QChar());
        // A box that shares the captioned box's place (the other member of a lookup family) is named too.
        const QString name = label->caption().trimmed();
        for (Control *box : controls)
            if (takesCaption(box) && box->kind() != Kind::Label && box->widget()
                && box->container() == best->container() && box->containerTab() == best->containerTab()
                && box->widget()->geometry() == best->widget()->geometry())
                settings.accessibleName(*box, name);
    }
    // A box without a caption of its own is named by what holds it: its frame, its tab, or the window.
    for (Control *box : controls) {
        if (!takesCaption(box) || box->kind() == Kind::Label || captioned.contains(box) || !box->widget()
            || !box->widget()->accessibleName().isEmpty())
            continue;
        QString name;
        for (const Control *at = box; at && at->container() && name.isEmpty(); at = at->container()) {
            const Control *holder = at->container();
            name = (holder->kind() == Kind::TabControl ? holder->tabCaption(at->containerTab()) : holder->caption())
                       .trimmed();
        }
        if (name.isEmpty()) name = form.caption().trimmed();
        if (!name.isEmpty()) settings.accessibleName(*box, name);
    }
    // A button captioned "..." is named by what it does (its tip) or by the box it serves, left of it.
    for (Control *button : controls) {
        if (button->kind() != Kind::CommandButton || !button->widget()) continue;
        bool words = false;
        for (QChar ch : button->caption()) words |= ch.isLetterOrNumber();
        if (words) continue;
        QString name = button->toolTipText().trimmed();
        if (name.isEmpty()) {
            const QRect b = button->widget()->geometry();
            int nearest = 0;
            for (Control *box : controls) {
                if (!takesCaption(box) || !box->widget()
                    || box->widget()->parentWidget() != button->widget()->parentWidget())
                    continue;
                const QRect r = box->widget()->geometry();
                const int gap = b.left() - r.right();
                if (gap < 0 || b.center().y() < r.top() || b.center().y() > r.bottom()
                    || (!name.isEmpty() && gap >= nearest))
                    continue;
                const QString boxName = captionNameOf(box->widget());
                if (boxName.isEmpty()) continue;
                name = boxName;
                nearest = gap;
            }
        }
        if (!name.isEmpty()) settings.accessibleName(*button, name);
    }
}

void assignAccessKeys(Form &form)
{
    KeyboardSettings settings(form);
    assignAccessKeys(form, settings);
}

void assignAccessKeys(Form &form, KeyboardSettings &settings)
{
    struct Caption {
        Control *control;
        int tab; // the tab control's tab, -1 for the control's own caption
        Holder scope;
    };
    QList<Caption> captions;
    for (Control *c : inLayoutOrder(form)) {
        if (c->kind() == Kind::CommandButton) {
            captions.append({c, -1, scopeOf(c)});
        } else if (c->kind() == Kind::TabControl) {
            for (int tab = 0; tab < c->tabs(); ++tab) captions.append({c, tab, scopeOf(c)});
        } else if (isCaptionLabel(c)) {
            // The caption of a value names it but needs no key: there is nothing to type there.
            auto *label = qobject_cast<QLabel *>(c->widget());
            if (label && label->buddy() && !qobject_cast<QLabel *>(label->buddy()))
                captions.append({c, -1, scopeOf(c)});
        }
    }
    // The window's own captions first: their keys hold on every tab.
    QSet<QChar> windowKeys;
    QHash<Holder, QSet<QChar>> tabKeys;
    for (int pass = 0; pass < 2; ++pass)
        for (const Caption &caption : std::as_const(captions)) {
            const bool own = caption.scope.first == nullptr;
            if (own != (pass == 0)) continue;
            QSet<QChar> &taken = own ? windowKeys : tabKeys[caption.scope];
            if (!own && taken.isEmpty()) taken = windowKeys;
            const QString text =
                caption.tab >= 0 ? caption.control->tabCaption(caption.tab) : caption.control->caption();
            const QChar key = pickKey(text, taken);
            if (!key.isNull()) taken.insert(key);
            settings.accessKey(*caption.control, caption.tab, key);
        }
}

// ---- settings, and arrangements set again

KeyboardSettings::KeyboardSettings(const Form &form, QList<Step> *record)
    : record_(record), controls_(record ? form.controls() : QList<Control *>())
{}

int KeyboardSettings::indexOf(const Control &control)
{
    const qsizetype n = controls_.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype at = (hint_ + i) % n;
        if (controls_.at(at) == &control) return int(hint_ = at);
    }
    return -1;
}

void KeyboardSettings::buddy(Control &label, Control &box)
{
    if (auto *widget = qobject_cast<QLabel *>(label.widget())) widget->setBuddy(box.widget());
    if (record_) record_->append({Step::Buddy, indexOf(label), indexOf(box), QChar(), QString()});
}

void KeyboardSettings::captionMargins(Control &label)
{
    label.widget()->setContentsMargins(0, ValueLabelWidget::TextTop, 0, 0);
    if (record_) record_->append({Step::CaptionMargins, indexOf(label), -1, QChar(), QString()});
}

void KeyboardSettings::accessKey(Control &control, int tab, QChar key)
{
    FormBuilder::setAccessKey(control, tab, key);
    if (record_) record_->append({Step::AccessKey, indexOf(control), tab, key, QString()});
}

void KeyboardSettings::accessibleName(Control &control, const QString &name)
{
    control.widget()->setAccessibleName(name);
    if (record_) record_->append({Step::AccessibleName, indexOf(control), -1, QChar(), name});
}

void KeyboardSettings::tabOrder(Control &before, Control &after)
{
    QWidget::setTabOrder(stopOf(&before), stopOf(&after));
    if (record_) record_->append({Step::TabOrder, indexOf(before), indexOf(after), QChar(), QString()});
}

void KeyboardSettings::replay(const Form &form, const QList<Step> &steps)
{
    const QList<Control *> controls = form.controls();
    KeyboardSettings settings(form);
    for (const Step &step : steps) {
        Control &control = *controls.at(step.control);
        switch (step.what) {
        case Step::Buddy: settings.buddy(control, *controls.at(step.other)); break;
        case Step::CaptionMargins: settings.captionMargins(control); break;
        case Step::AccessKey: settings.accessKey(control, step.other, step.key); break;
        case Step::AccessibleName: settings.accessibleName(control, step.name); break;
        case Step::TabOrder: settings.tabOrder(control, *controls.at(step.other)); break;
        }
    }
}

void KeyboardSettings::dropOverwritten(QList<Step> &steps)
{
    // Only the last key of a caption and the last name of a box are seen: a caption linked to its box gets
    // a key only after all are linked. The Tab order is a chain and stays whole.
    QSet<QPair<int, int>> keyed;
    QSet<int> named;
    QList<Step> kept;
    kept.reserve(steps.size());
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        if (it->what == Step::AccessKey) {
            if (keyed.contains({it->control, it->other})) continue;
            keyed.insert({it->control, it->other});
        } else if (it->what == Step::AccessibleName) {
            if (named.contains(it->control)) continue;
            named.insert(it->control);
        }
        kept.append(*it);
    }
    std::reverse(kept.begin(), kept.end());
    steps = std::move(kept);
}

void KeyboardArrangement::arrange(Form &form)
{
    const QList<Control *> controls = form.controls();
    QHash<const QObject *, int> indexOf; // controls and their widgets
    for (int i = 0; i < controls.size(); ++i) {
        indexOf.insert(controls.at(i), i);
        if (QWidget *w = controls.at(i)->widget()) indexOf.insert(w, i);
    }
    QList<Facts> facts;
    facts.reserve(controls.size());
    for (const Control *c : controls) {
        const ControlDef &def = c->definition();
        QWidget *w = c->widget();
        Facts f{def.name,
                c->index(),
                int(c->kind()),
                int(def.flags),
                indexOf.value(c->container(), -1),
                c->containerTab(),
                w != nullptr,
                w ? w->geometry() : QRect(),
                w && w->isHidden(),
                w ? int(w->focusPolicy()) : 0,
                -1,
                {},
                {},
                {},
                w ? w->accessibleName() : QString(),
                def.rowHeading,
                def.columnHeading};
        switch (c->kind()) {
        case Kind::CommandButton: f.toolTip = c->toolTipText(); [[fallthrough]];
        case Kind::Frame: f.caption = c->caption(); break;
        case Kind::Label:
            f.caption = c->caption();
            if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
                f.buddy = indexOf.value(label->buddy(), -2);
            break;
        case Kind::TabControl:
            for (int tab = 0; tab < c->tabs(); ++tab) f.tabCaptions << c->tabCaption(tab);
            break;
        default: break;
        }
        facts.append(std::move(f));
    }
    const QString formCaption = form.caption();
    const int scale = dialogScale();
    for (qsizetype i = 0; i < known_.size(); ++i) {
        const Known &known = known_.at(i);
        if (known.scale != scale || known.formCaption != formCaption || known.facts != facts) continue;
        KeyboardSettings::replay(form, known.steps);
        known_.move(i, 0);
        return;
    }

    Known worked{std::move(facts), formCaption, scale, {}};
    KeyboardSettings settings(form, &worked.steps);
    linkCaptions(form, settings);
    nameTableCells(form, settings);
    orderTabStops(form, settings);
    assignAccessKeys(form, settings);
    KeyboardSettings::dropOverwritten(worked.steps);
    // A window that is arranged again while up (a control added) starts from other facts than a fresh one.
    constexpr qsizetype Kept = 4;
    if (known_.size() >= Kept) known_.removeLast();
    known_.prepend(std::move(worked));
}

} // namespace forms
