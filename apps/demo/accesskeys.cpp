#include "accesskeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <functional>

namespace browser {

namespace {

// The text without its mark ("&&" stays a plain "&"), and the letter the translator marked, if any.
QString plainOf(const QString &text, QChar *marked)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&') && marked && marked->isNull()) *marked = text.at(i).toUpper();
        }
        plain += text.at(i);
    }
    return plain;
}

bool typable(QChar ch) { return ch.isDigit() || (ch.isLetter() && ch.script() == QChar::Script_Latin); }

// The marked letter where it is free, else a word's first letter, else any other; "&" before it.
QString withKey(const QString &text, QSet<QChar> &taken)
{
    QChar marked;
    const QString plain = plainOf(text, &marked);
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
    if (!marked.isNull() && take([&](qsizetype i) { return shown.at(i).toUpper() == marked; })) return shown;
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
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (!button->text().isEmpty()) button->setText(withKey(button->text(), taken));
        } else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy()) {
            label->setText(withKey(label->text(), taken));
        }
    }
}

} // namespace browser
