// Every dialog with the keyboard alone: the first stop is the first field of the first tab, Tab walks the
// window as it is laid out (the "..." right after the tag number), Ctrl+Tab and Ctrl+PgUp/PgDn change
// tabs, and the access keys a person can reach at once are unique and lead where their captions stand.
#include "support/dialognames.h"
#include "support/dialogtable.h"
#include "support/sampleedit.h"

#include "forms/control.h"
#include "forms/form.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>

using namespace librarytest;

namespace {

bool isInput(forms::Kind kind)
{
    return kind == forms::Kind::TextBox || kind == forms::Kind::ComboBox || kind == forms::Kind::ListBox;
}

// What Tab stops at: enabled, shown fields, lists, grids, buttons and values.
bool isStop(const forms::Control &c)
{
    const QWidget *w = c.widget();
    if (!w || !w->isVisible() || !w->isEnabled()) return false;
    switch (c.kind()) {
    case forms::Kind::TextBox:
    case forms::Kind::ComboBox:
    case forms::Kind::ListBox:
    case forms::Kind::CommandButton:
    case forms::Kind::DocGrid:
    case forms::Kind::DataGrid: return true;
    case forms::Kind::Label: return c.definition().flags & forms::Border;
    default: return false;
    }
}

QTabBar *barOf(forms::Control *tabs) { return tabs ? tabs->widget()->findChild<QTabBar *>() : nullptr; }

QString holderName(forms::Form &form, QWidget *focused)
{
    const forms::Control *holder = testsupport::focusHolder(form, focused);
    return holder ? holder->name() : QStringLiteral("(none)");
}

// The stops of the window as laid out: the window's own row by row with the tab strip where the tab
// control stands, followed by what the tab in front holds, row by row.
QStringList stopsInLayoutOrder(forms::Form &form)
{
    forms::Control *tabs = form.control(QStringLiteral("MainTab"));
    QHash<QWidget *, QString> names;
    QList<QWidget *> own, onTab;
    for (forms::Control *c : form.controls()) {
        if (!isStop(*c)) continue;
        names.insert(c->widget(), c->name());
        (tabs && tabs->widget()->isAncestorOf(c->widget()) ? onTab : own) << c->widget();
    }
    if (tabs) {
        own << tabs->widget();
        names.insert(tabs->widget(), tabs->name());
    }
    QStringList order;
    for (QWidget *w : rowByRow(own, form.window())) {
        order << names.value(w);
        if (tabs && w == tabs->widget())
            for (QWidget *field : rowByRow(onTab, tabs->widget())) order << names.value(field);
    }
    return order;
}

// Tab from the focus round the window once, by the control that holds the focus at each stop.
QStringList walk(forms::Form &form, qsizetype stops)
{
    QStringList walked;
    for (qsizetype i = 0; i < stops; ++i) {
        walked << holderName(form, QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return walked;
}

QStringList rotatedTo(QStringList order, const QString &first)
{
    const qsizetype at = order.indexOf(first);
    if (at > 0) order = order.mid(at) + order.mid(0, at);
    return order;
}

class KeyboardOnly : public SampleEditTest {};

TEST_P(KeyboardOnly, StartsAtTheFirstFieldAndTabFollowsTheLayoutOnEveryTab)
{
    openSample([](forms::Form &form) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.window()));
        forms::Control *tabs = form.control(QStringLiteral("MainTab"));
        ASSERT_NE(tabs, nullptr);
        // The first stop: the first field of the first tab a person can type into or choose in.
        QList<QWidget *> fields;
        QHash<QWidget *, QString> names;
        for (forms::Control *c : form.controls())
            if (isInput(c->kind()) && isStop(*c) && tabs->widget()->isAncestorOf(c->widget())) {
                fields << c->widget();
                names.insert(c->widget(), c->name());
            }
        ASSERT_FALSE(fields.isEmpty());
        EXPECT_EQ(tabs->tab(), 0);
        EXPECT_EQ(holderName(form, QApplication::focusWidget()), names.value(rowByRow(fields, tabs->widget()).first()))
            << "the dialog starts elsewhere";

        for (int tab = 0; tab < tabs->tabs(); ++tab) {
            SCOPED_TRACE(tabs->tabCaption(tab).toStdString());
            if (tab > 0) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            ASSERT_EQ(tabs->tab(), tab) << "Ctrl+Tab did not bring the next tab";
            const QStringList order = stopsInLayoutOrder(form);
            const QStringList walked = walk(form, order.size());
            EXPECT_EQ(walked, rotatedTo(order, walked.value(0)));
            // Tab leaves the tag number's "..." for what stands right of it, not for the tab's fields.
            if (forms::Control *button = form.control(QStringLiteral("ctrlbtn")); button && isStop(*button)) {
                const qsizetype at = order.indexOf(QStringLiteral("ctrlbtn"));
                ASSERT_GE(at, 0);
                EXPECT_EQ(order.value(at + 1), QStringLiteral("Proj_stat"));
            }
        }
    });
}

TEST_P(KeyboardOnly, CtrlTabAndCtrlPageKeysChangeTabsRoundTheEnds)
{
    openSample([](forms::Form &form) {
        forms::Control *tabs = form.control(QStringLiteral("MainTab"));
        ASSERT_NE(tabs, nullptr);
        const int n = tabs->tabs();
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int step;
        };
        const Step steps[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                              {Qt::Key_PageDown, Qt::ControlModifier, 1},
                              {Qt::Key_PageUp, Qt::ControlModifier, -1},
                              {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, -1}};
        for (const Step &s : steps) {
            SCOPED_TRACE(QKeySequence(s.key | s.modifiers).toString().toStdString());
            tabs->setTab(0);
            // From a field of the tab and from the button row alike.
            for (const char *from : {"", "btnHelp"}) {
                if (*from) form.at(QString::fromLatin1(from)).setFocus();
                int expected = tabs->tab();
                for (int i = 0; i < n + 1; ++i) {
                    QTest::keyClick(QApplication::focusWidget(), s.key, s.modifiers);
                    expected = (expected + s.step + n) % n;
                    ASSERT_EQ(tabs->tab(), expected);
                }
            }
        }
    });
}

// Where one tab's captions are reachable with the window's own: each key once, the caption's own words,
// and Alt with a caption's key takes the person to what it captions.
TEST_P(KeyboardOnly, AccessKeysAreUniqueOnEachTabAndTakeThePersonThere)
{
    openSample([](forms::Form &form) {
        forms::Control *tabs = form.control(QStringLiteral("MainTab"));
        ASSERT_NE(tabs, nullptr);
        QTabBar *bar = barOf(tabs);
        ASSERT_NE(bar, nullptr);
        for (int tab = 0; tab < tabs->tabs(); ++tab) {
            SCOPED_TRACE(tabs->tabCaption(tab).toStdString());
            tabs->setTab(tab);
            QHash<QChar, QString> keys;
            const auto note = [&](const QString &shown, const QString &caption, const QString &where) {
                const QChar key = accessKeyOf(shown);
                QString plain = shown;
                plain.remove(QRegularExpression(QStringLiteral("&(?!&)")))
                    .replace(QLatin1String("&&"), QLatin1String("&"));
                QString words = caption;
                words.remove(QRegularExpression(QStringLiteral("&(?!&)")))
                    .replace(QLatin1String("&&"), QLatin1String("&"));
                EXPECT_EQ(plain, words) << where.toStdString() << ": the key changed the words";
                if (key.isNull()) return;
                EXPECT_FALSE(keys.contains(key)) << where.toStdString() << " and " << keys.value(key).toStdString()
                                                 << " share Alt+" << QString(key).toStdString();
                keys.insert(key, where);
            };
            for (int i = 0; i < bar->count(); ++i) {
                note(bar->tabText(i), tabs->tabCaption(i), QStringLiteral("tab ") + tabs->tabCaption(i));
                EXPECT_FALSE(accessKeyOf(bar->tabText(i)).isNull())
                    << tabs->tabCaption(i).toStdString() << " has no key";
            }
            QList<QPair<QChar, forms::Control *>> labelled;
            for (forms::Control *c : form.controls()) {
                QWidget *w = c->widget();
                if (!w || !w->isVisible()) continue;
                if (c->kind() == forms::Kind::CommandButton) {
                    const QString shown = static_cast<QAbstractButton *>(w)->text();
                    note(shown, c->caption(), c->name());
                    if (c->caption().contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) {
                        EXPECT_FALSE(accessKeyOf(shown).isNull()) << c->name().toStdString() << " has no key";
                    }
                } else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy()) {
                    note(label->text(), c->caption(), c->name());
                    const QChar key = accessKeyOf(label->text());
                    if (!key.isNull() && label->buddy()->isEnabled()) labelled.append({key, c});
                }
            }
            for (const auto &[key, caption] : labelled) {
                SCOPED_TRACE(caption->name().toStdString());
                QTest::keyClick(form.window(), key.toLower().toLatin1(), Qt::AltModifier);
                EXPECT_EQ(QApplication::focusWidget(), qobject_cast<QLabel *>(caption->widget())->buddy());
            }
        }
        // Alt with a tab's key brings that tab.
        for (int i = tabs->tabs() - 1; i >= 0; --i) {
            const QChar key = accessKeyOf(bar->tabText(i));
            if (key.isNull()) continue;
            QTest::keyClick(form.window(), key.toLower().toLatin1(), Qt::AltModifier);
            EXPECT_EQ(tabs->tab(), i) << tabs->tabCaption(i).toStdString();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(DialogTable, KeyboardOnly, ::testing::ValuesIn(testsupport::shownDialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

} // namespace
