#include "accesskeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTabWidget>
#include <functional>

namespace browser {

namespace {

// The text without its mark ("&&" stays a plain "&"), and where the translator put the mark (-1: nowhere).
QString plainOf(const QString &text, qsizetype *marked)
{
    QString plain;
    *marked = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&') && *marked < 0) *marked = plain.size();
        }
        plain += text.at(i);
    }
    return plain;
}

bool typable(QChar ch) { return ch.isDigit() || (ch.isLetter() && ch.script() == QChar::Script_Latin); }

// The marked letter where it is free, else a word's first letter, else any other; "&" before it.
QString withKey(const QString &text, QSet<QChar> &taken)
{
    qsizetype markedAt = -1;
    const QString plain = plainOf(text, &markedAt);
    // The marked letter's place in the shown text, where each "&" of the plain text is doubled.
    qsizetype marked = markedAt < 0 ? -1 : markedAt + plain.left(markedAt).count(QLatin1Char('&'));
    QString shown = plain;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    const auto take = [&](const std::function<bool(qsizetype)> &fits) {
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QChar ch = shown.at(i);
            if (ch == QLatin1Char('&') || !typable(ch) || taken.contains(ch.toUpper()) || !fits(i)) continue;
            taken.insert(ch.toUpper());
            shown.insert(i, QLatin1Char('&'));
            return true;
        }
        return false;
    };
    if (marked >= 0 && take([&](qsizetype i) { return i == marked; })) return shown;
    if (take([&](qsizetype i) { return i == 0 || !shown.at(i - 1).isLetterOrNumber(); })) return shown;
    take([](qsizetype) { return true; });
    return shown;
}

void assignInMenu(QMenu *menu)
{
    QSet<QChar> taken;
    for (QAction *action : menu->actions())
        if (!action->isSeparator()) action->setText(withKey(action->text(), taken));
}

} // namespace

void assignAccessKeys(QMainWindow &window)
{
    QSet<QChar> taken;
    for (QAction *action : window.menuBar()->actions()) {
        action->setText(withKey(action->text(), taken));
        if (action->menu()) assignInMenu(action->menu());
    }
    // The pages of a tab widget are never shown together: each may use the keys the rest of the window
    // leaves, whatever the other pages took.
    QList<QWidget *> pages;
    const QList<QTabWidget *> tabWidgets = window.findChildren<QTabWidget *>();
    for (QTabWidget *tabs : tabWidgets)
        for (int i = 0; i < tabs->count(); ++i) pages << tabs->widget(i);
    const auto pageOf = [&](QWidget *w) -> QWidget * {
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (pages.contains(p)) return p;
        return nullptr;
    };
    const auto assign = [](QWidget *w, QSet<QChar> &keys) {
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().isEmpty()) button->setText(withKey(button->text(), keys));
        } else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy()) {
            label->setText(withKey(label->text(), keys));
        }
    };
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QTabWidget *tabs : tabWidgets)
        if (!pageOf(tabs))
            for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, withKey(tabs->tabText(i), taken));
    for (QWidget *w : widgets)
        if (!pageOf(w)) assign(w, taken);
    for (QWidget *page : pages) {
        QSet<QChar> own = taken;
        for (QWidget *w : widgets)
            if (pageOf(w) == page) assign(w, own);
    }
}

} // namespace browser
