// Every window in each host language, read off the screen: every tab of every dialog, the stream manager,
// the select-document dialog, the host's prompts, message boxes, help and the browser. A text a person can
// see is either data (what the project or the data list holds) or a text of the language's catalog; an
// English text left over fails, naming the window and the control. The tab strips are checked too: in
// every language each tab shows its whole caption, and all tabs stand on the strip without scrolling.
#include "sampleproject_fixture.h"
#include "support/drawnwidth.h"

#include "browserwindow.h"
#include "core/state.h"
#include "driver/windows.h"
#include "forms/answerer.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/platform.h"
#include "hostkit/application.h"
#include "hostkit/helpfile.h"
#include "hostkit/helpviewer.h"
#include "hostkit/helpwindow.h"
#include "hostkit/inifile.h"
#include "hostkit/register.h"
#include "hostkit/tagnumber.h"
#include "hostkit/tagpicker.h"
#include "hostkit/tagprompt.h"
#include "hostkit/translator.h"
#include "opendialog.h"

#include <ComponentDialogs/entry/componentdialogs.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A text without a single letter, such as "12.5" or "...", reads the same in every language, so
// knows() lets it pass unseen. An empty text has no letter either and passes the same way.
bool hasWords(const QString &text)
{
    for (const QChar c : text)
        if (c.isLetter()) return true;
    return false;
}

// Access keys are the forms layer's business, not the catalog's: they are left out on both sides.
QString plain(QString text) { return text.remove(QLatin1Char('&')).trimmed(); }

// The texts of one language: every translation of its catalog; a text that inserts values (%1) matches
// whatever stands in their place.
class Catalog {
public:
    // Builds the lookup tables once. If the catalog can't be opened or parsed the constructor just
    // returns, and the tables stay empty: from then on only letterless texts are known, and size()
    // is 0.
    explicit Catalog(const QString &language)
    {
        QFile file(QStringLiteral(":/hostkit/catalogs/%1.txt").arg(language));
        if (!file.open(QIODevice::ReadOnly)) return;
        // Only the values of both maps are used below; the keys are never looked at, so a shown
        // text is compared with translations alone.
        QHash<QString, QString> entries, shortForms;
        QString error;
        if (!hostkit::parseCatalog(QString::fromUtf8(file.readAll()), &entries, &error, nullptr, &shortForms)) return;
        static const QRegularExpression placeholder(QStringLiteral("%[0-9]"));
        for (const QHash<QString, QString> *texts : {&entries, &shortForms})
            for (const QString &value : *texts) {
                // Both sides go through plain(), here and in knows(), or "&Save" in the catalog
                // would not match a button drawn as "Save".
                const QString text = plain(value);
                // The whole text goes in first, even when it is a heading format or has
                // placeholders; the steps below only add further ways to match it.
                texts_.insert(text);
                // A grid's heading format ("|<Name  |<Description "): each heading on its own.
                if (text.startsWith(u'|'))
                    for (QString heading : text.split(u'|', Qt::SkipEmptyParts)) {
                        // Strips the alignment marks in front: "|<Name  |<Description" splits into
                        // "<Name  " and "<Description", and ends as "Name" and "Description",
                        // which is how a header shows them one by one.
                        while (!heading.isEmpty() && QStringLiteral("<>^").contains(heading.front()))
                            heading.remove(0, 1);
                        texts_.insert(heading.trimmed());
                    }
                // A text without placeholders is fully served by the set lookup, so no pattern is
                // built for it.
                if (!text.contains(placeholder)) continue;
                QStringList pieces = text.split(placeholder);
                // Escaping makes marks such as "?" or "(" match literally. It must come after the
                // split, since escape() puts a backslash before the percent sign and that
                // backslash would be left over in the piece.
                for (QString &piece : pieces) piece = QRegularExpression::escape(piece);
                // "Stream %1 of %2?" gives the pieces "Stream ", " of " and "?", joined to a
                // pattern that accepts "Stream 3 of 12?".
                const QString pattern = pieces.join(QStringLiteral(".*"));
                // Anchored, so the whole shown text has to fit and not just a part of it; the dot
                // also takes line breaks, because an inserted value may run over several lines.
                patterns_.append(QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                                    QRegularExpression::DotMatchesEverythingOption));
            }
    }
    // Counts distinct texts: equal translations fall together, and headings taken out of a grid
    // format are counted as well. The tests use it to tell a loaded catalog from an empty one.
    int size() const { return int(texts_.size()); }

    // Tries the strict ways first and the loose ones last: the exact text, the text without its
    // colon, the patterns, and at the end a known caption in front of data.
    bool knows(const QString &shown) const
    {
        const QString text = plain(shown);
        if (!hasWords(text) || texts_.contains(text)) return true;
        // Lets "Name:" pass when the catalog holds only "Name"; a translation that has its own
        // colon was already found by the exact lookup.
        if (text.endsWith(u':') && texts_.contains(text.chopped(1).trimmed())) return true;
        for (const QRegularExpression &p : patterns_)
            if (p.match(text).hasMatch()) return true;
        // A caption followed by data: "Tag Number: P-101A", "Component Browser — Sample".
        for (const QString &separator : {QStringLiteral(": "), QStringLiteral(" — ")}) {
            // For "Tag Number: P-101A" the separator is found at 10, so "Tag Number" is looked up
            // and the rest is taken as data. Requiring at > 0 rules out both "not found" (-1) and
            // a text that begins with the separator.
            const qsizetype at = text.indexOf(separator);
            if (at > 0 && texts_.contains(text.left(at).trimmed())) return true;
        }
        return false;
    }

private:
    QSet<QString> texts_;
    QList<QRegularExpression> patterns_;
};

// Reads what a window shows, skipping the widgets that show data.
class Reader {
public:
    // Keeps a reference and a pointer only, so the catalog and the list must outlive the reader.
    // The list is only ever appended to, which lets one reader collect over many windows.
    Reader(const Catalog &catalog, QStringList *unknown) : catalog_(catalog), unknown_(unknown) {}

    // Records a miss instead of failing at once, so that a single run lists all the leftover texts
    // with their places.
    void check(const QString &where, const QString &text)
    {
        if (!catalog_.knows(text)) unknown_->append(QStringLiteral("%1: \"%2\"").arg(where, text));
    }

    // Walks the window and everything inside it. A widget listed in data is skipped together with
    // all its descendants.
    void read(QWidget *window, const QString &where, const QSet<const QWidget *> &data = {})
    {
        check(where + QStringLiteral(" title"), window->windowTitle());
        // findChildren() goes through all levels but leaves out the window itself, so the window
        // is put in front to have its own tip and text read too.
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : widgets) {
            // Pages of a tab control that are not in front count as hidden here, so a caller has
            // to bring each tab forward and read again, as eachTab() does.
            if (w != window && !w->isVisibleTo(window)) continue;
            bool isData = false;
            // Looks up the whole chain of parents, because a combo box marked as data has inner
            // widgets, such as its line edit, that are not in the set themselves.
            for (const QWidget *p = w; p && !isData; p = p->parentWidget()) isData = data.contains(p);
            // The place named in a failure: the object name, or the class name for a widget that
            // has none.
            const QString at =
                where + u' '
                + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
            if (!isData && !w->toolTip().isEmpty()) check(at + QStringLiteral(" tip"), w->toolTip());
            if (isData) continue;
            if (auto *label = qobject_cast<QLabel *>(w)) check(at, label->text());
            if (auto *button = qobject_cast<QAbstractButton *>(w)) check(at, button->text());
            if (auto *box = qobject_cast<QGroupBox *>(w)) check(at, box->title());
            // Only the placeholder is read; what stands in the edit is data and is never compared
            // with the catalog.
            if (auto *edit = qobject_cast<QLineEdit *>(w)) check(at + QStringLiteral(" hint"), edit->placeholderText());
            if (auto *bar = qobject_cast<QStatusBar *>(w)) check(at, bar->currentMessage());
            // The strip gives the captions and tips of all its tabs, whichever is in front.
            if (auto *tabs = qobject_cast<QTabBar *>(w))
                for (int i = 0; i < tabs->count(); ++i) {
                    check(at + QStringLiteral(" tab"), tabs->tabText(i));
                    check(at + QStringLiteral(" tab tip"), tabs->tabToolTip(i));
                }
            // Only the header across the top is read, and only its visible columns; a hidden
            // column's heading is not something a person sees.
            if (auto *header = qobject_cast<QHeaderView *>(w); header && header->orientation() == Qt::Horizontal)
                if (header->model())
                    for (int c = 0; c < header->count(); ++c)
                        if (!header->isSectionHidden(c))
                            check(at + QStringLiteral(" heading"),
                                  header->model()->headerData(c, Qt::Horizontal).toString());
            // Closed menus are not visible and were passed over above, so their texts are taken
            // from the actions. This goes one level down: the entries of a submenu are not read.
            if (auto *menus = qobject_cast<QMenuBar *>(w))
                for (QAction *a : menus->actions()) {
                    check(at, a->text());
                    if (a->menu())
                        for (QAction *item : a->menu()->actions()) {
                            check(at, item->text());
                            check(at + QStringLiteral(" tip"), item->statusTip());
                        }
                }
        }
    }

    // A form: its text boxes, lists and value labels show data.
    void read(forms::Form &form, const QString &where)
    {
        QSet<const QWidget *> data;
        for (forms::Control *c : form.controls()) {
            switch (c->kind()) {
            case forms::Kind::TextBox:
            case forms::Kind::ComboBox:
            case forms::Kind::ListBox: data.insert(c->widget()); break;
            case forms::Kind::Label:
                // A label designed without a caption gets its text while the program runs, so it
                // counts as data. One with a designed caption must show a translation.
                if (c->definition().caption.isEmpty()) data.insert(c->widget());
                break;
            default: break;
            }
        }
        read(form.window(), where, data);
    }

private:
    const Catalog &catalog_;
    QStringList *unknown_;
};

// Brings each tab of the form's tab control to the front in turn (the form itself when it has none).
void eachTab(forms::Form &form, const std::function<void(int)> &look)
{
    // A form without this control yields null, and look is then called once, with 0.
    forms::Control *tabs = form.control(QStringLiteral("MainTab"));
    const int count = tabs ? tabs->tabs() : 1;
    for (int i = 0; i < count; ++i) {
        if (tabs) tabs->setTab(i);
        // Lets the page change take effect before look runs; otherwise the visibility tests in
        // look could still see the page before it.
        QApplication::processEvents();
        look(i);
    }
}

// A tab strip as a person sees it: every caption whole, every tab on the strip without scrolling.
void checkTabStrip(forms::Form &form, const QString &where, QStringList *faults)
{
    forms::Control *tabs = form.control(QStringLiteral("MainTab"));
    if (!tabs) return;
    // The strip is a child of the tab control's widget, so it has to be searched for; not finding
    // one is reported as a fault and not passed over.
    QTabBar *bar = tabs->widget()->findChild<QTabBar *>();
    if (!bar) {
        faults->append(where + QStringLiteral(": no tab strip"));
        return;
    }
    const QRect room = tabs->widget()->rect();
    for (int i = 0; i < bar->count(); ++i) {
        // tabRect() is in the strip's own coordinates, while room is in those of the tab control,
        // so the corner is mapped before the two are compared.
        const QRect r(bar->mapTo(tabs->widget(), bar->tabRect(i).topLeft()), bar->tabRect(i).size());
        const int text = bar->fontMetrics().horizontalAdvance(plain(bar->tabText(i)));
        if (!room.contains(r))
            faults->append(
                QStringLiteral("%1: tab %2 \"%3\" stands off the strip").arg(where).arg(i).arg(bar->tabText(i)));
        if (text > r.width())
            faults->append(QStringLiteral("%1: tab %2 \"%3\" needs %4 px, has %5")
                               .arg(where)
                               .arg(i)
                               .arg(bar->tabText(i))
                               .arg(text)
                               .arg(r.width()));
    }
    // With a font that has the language's letters the captions are wider than the boxes drawn without one:
    // they must still fit side by side, each with a little air.
    int needed = 0;
    // Eight pixels are added for each tab: five captions of 60 px need 5 * 68 = 340 px, which
    // fails on a strip of 330 even though the bare texts take only 300.
    for (int i = 0; i < bar->count(); ++i) needed += testsupport::drawnWidth(bar->font(), plain(bar->tabText(i))) + 8;
    if (needed > room.width())
        faults->append(
            QStringLiteral("%1: the captions need %2 px, the strip has %3").arg(where).arg(needed).arg(room.width()));
    // QTabBar shows its scroll arrows, which are tool buttons, when the tabs do not fit, so a
    // visible one means that some tab is out of sight.
    for (QToolButton *scroll : bar->findChildren<QToolButton *>())
        if (scroll->isVisibleTo(bar)) faults->append(where + QStringLiteral(": the tab strip scrolls"));
}

// Compares without regard to case, as a tag type is written in more than one way ("QM_EQPMP" and
// "Qm_EqPmp" both occur in these tests). Returns an empty string when the sample has no component
// of the kind.
QString firstComponentOf(const QList<hostkit::ComponentRow> &rows, const QString &tagType)
{
    for (const auto &row : rows)
        if (row.tagType.compare(tagType, Qt::CaseInsensitive) == 0) return row.keytag;
    return {};
}

// The parameter is the language code. It is written to host.ini and also names the catalog the
// screen is compared with.
class InEveryLanguage : public ::testing::TestWithParam<const char *> {
protected:
    // A failed ASSERT in here keeps the test body from running, but TearDown() is still called, so
    // it has to cope with a setup that stopped halfway.
    void SetUp() override
    {
        ASSERT_TRUE(project_.created()) << project_.error().toStdString();
        hostkit::IniFile host;
        QString error;
        const QString hostIni = project_.file(QStringLiteral("host.ini"));
        ASSERT_TRUE(host.load(hostIni, &error)) << error.toStdString();
        // The file is loaded before it is changed and saved, so that the sample's other settings
        // stay. The dialogs are handed no language anywhere else in the fixture.
        host.setValue(QStringLiteral("General"), QStringLiteral("Language"), QLatin1String(GetParam()));
        ASSERT_TRUE(host.save(hostIni, &error)) << error.toStdString();
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(project_.home()));
        ZodeUtil::resetState();
        hostkit::registerComponents();
        // Stands in for the person at message boxes and records each call, so a box raised by a
        // dialog doesn't leave the test waiting.
        answerer_ = std::make_shared<forms::ScriptedAnswerer>();
        forms::setAnswerer(answerer_);
        db_ = std::make_shared<hostkit::ProjectDatabase>();
        ASSERT_TRUE(db_->Init(QStringLiteral("Sample"), 0));
    }
    // What is undone here belongs to the whole process and not to the fixture; anything left set
    // would carry over into the next test or language.
    void TearDown() override
    {
        forms::setAnswerer(nullptr);
        ZodeUtil::resetState();
        qunsetenv("COMPONENTDIALOGS_HOME");
        hostkit::sharedTranslator()->Init(QString());
    }

    // Opens every dialog on the sample's first component of its kind and hands each to look while it is up,
    // then cancels it. A dialog that does not come up within the bound is closed and reported.
    void everyDialog(const std::function<void(forms::Form &)> &look, QStringList *faults,
                     const QStringList &only = QStringList())
    {
        ComponentDialogs dialogs;
        automation::Variant projectObject(db_);
        QString appName = QStringLiteral("PID");
        dialogs.Init(projectObject, appName);
        // Listed once for all kinds; for each kind the first matching row is opened.
        const auto rows = hostkit::listComponents(*db_);
        for (const QString &tagType : ComponentDialogs::dialogNames()) {
            // An empty list means every kind.
            if (!only.isEmpty() && !only.contains(tagType)) continue;
            const QString keytag = firstComponentOf(rows, tagType);
            // A kind without a component in the sample is passed over without a fault, which is
            // why the tests check for themselves how much they have seen.
            if (keytag.isEmpty()) continue;
            host::VariablesPtr list = hostkit::buildDataList(*db_, keytag);
            // An ASSERT in this helper ends the helper only; the test that called it carries on
            // with its own checks.
            ASSERT_TRUE(list) << tagType.toStdString();
            bool seen = false;
            QTimer poll;
            int turns = 0;
            // EditByTagType() holds the caller while its dialog is up, so the looking has to be
            // done from a timer that fires inside the dialog's own event loop.
            QObject::connect(&poll, &QTimer::timeout, [&] {
                forms::Form *top = forms::Form::activeModal();
                if (++turns > 500) { // ten seconds
                    // Closing the window ends that loop and lets the run go on. As seen is still
                    // false, the kind is reported after the call unless a message was recorded.
                    if (top && top->window()) top->window()->close();
                    poll.stop();
                    return;
                }
                // Waits for a visible window and for at least the third tick, 60 ms after the
                // start at 20 ms a tick, which gives the layout time to settle.
                if (!top || !top->window() || !top->window()->isVisible() || turns < 3) return;
                // Must come before look: look runs processEvents(), which would fire the timer
                // again and enter this handler a second time for the same dialog.
                poll.stop();
                seen = true;
                look(*top);
                // Leaves by Cancel where the form has that button and by closing the window
                // otherwise. Either way the dialog has to go, or EditByTagType() would not return.
                if (forms::Control *cancel = top->control(QStringLiteral("btnCancel")))
                    qobject_cast<QAbstractButton *>(cancel->widget())->click();
                else
                    top->window()->close();
            });
            poll.start(20);
            // Emptied for each kind, so that the calls counted below belong to this dialog alone.
            answerer_->clear();
            QString type = tagType;
            dialogs.EditByTagType(type, list);
            // Still needed when no dialog opened: the call then returns with the timer running.
            poll.stop();
            // A kind that answered with a message instead of a dialog is not a fault; its message
            // is kept and checked by the test that reads texts.
            if (!seen && answerer_->calls().isEmpty()) faults->append(tagType + QStringLiteral(": no dialog came up"));
            messages_ += answerer_->calls();
        }
    }

    // Declared first and so destroyed last: the fixture lets go of the database before the
    // project's files.
    clitest::SampleProject project_;
    std::shared_ptr<forms::ScriptedAnswerer> answerer_;
    std::shared_ptr<hostkit::ProjectDatabase> db_;
    // Gathers the messages of all kinds, while the answerer's own list is cleared before each
    // dialog.
    QList<forms::ScriptedAnswerer::Call> messages_;
};

TEST_P(InEveryLanguage, EveryTabOfEveryDialogShowsItsTextsInTheLanguage)
{
    if (QLatin1String(GetParam()) == QLatin1String("ENG")) GTEST_SKIP() << "English is the catalogs' source";
    const Catalog catalog{QLatin1String(GetParam())};
    // An unreadable catalog has size 0 and stops the test here, instead of reporting each caption
    // as unknown.
    ASSERT_GT(catalog.size(), 300);
    QStringList unknown, faults;
    Reader reader(catalog, &unknown);
    int tabsRead = 0;
    everyDialog(
        [&](forms::Form &form) {
            eachTab(form, [&](int tab) {
                reader.read(form, QStringLiteral("%1 tab %2").arg(form.name()).arg(tab));
                ++tabsRead;
            });
        },
        &faults);
    // Guards against an empty pass: with no dialogs opened there would be no unknown texts either.
    EXPECT_GT(tabsRead, 70);
    // What the dialogs told the person (the reducer has nothing to edit).
    ASSERT_FALSE(messages_.isEmpty());
    for (const auto &call : messages_) {
        // The scripted answerer shows no box on the screen, so the recorded text and title are
        // checked in its place.
        reader.check(QStringLiteral("message"), call.data.value(QStringLiteral("text")).toString());
        reader.check(QStringLiteral("message title"), call.data.value(QStringLiteral("title")).toString());
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(unknown.isEmpty()) << unknown.size() << " texts are not in the " << GetParam() << " catalog:\n"
                                   << unknown.join(u'\n').toStdString();
}

TEST_P(InEveryLanguage, EveryTabStandsWholeOnItsStrip)
{
    QStringList faults;
    // One list takes both the strip's faults and the dialogs that did not come up. No catalog is
    // needed, so English is checked too.
    everyDialog([&](forms::Form &form) { checkTabStrip(form, form.name(), &faults); }, &faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Every caption of every tab as drawn in the language: whole inside its label, and its text ending a few
// pixels short of the box it stands before, so that no caption runs into its field.
TEST_P(InEveryLanguage, EveryCaptionStandsWholeAndClearOfTheFieldAfterIt)
{
    constexpr int Air = 3;
    QStringList faults;
    everyDialog(
        [&](forms::Form &form) {
            eachTab(form, [&](int i) {
                for (forms::Control *caption : form.controls()) {
                    // The cast gives null for a control that is not a label. Bordered labels are
                    // left out because they count as fields below, and self-sizing ones because
                    // their width follows their text.
                    auto *label = qobject_cast<QLabel *>(caption->widget());
                    if (!label || !label->isVisible() || (caption->definition().flags & forms::Border)
                        || caption->autoSize())
                        continue;
                    const QString text = plain(label->text());
                    if (text.trimmed().isEmpty()) continue;
                    const QRect room = label->contentsRect();
                    const int width = testsupport::drawnWidth(label->font(), text);
                    const QString where =
                        QStringLiteral("%1 tab %2 %3 \"%4\"").arg(form.name()).arg(i).arg(caption->name(), text);
                    if (width > room.width())
                        faults << QStringLiteral("%1 needs %2 px, has %3").arg(where).arg(width).arg(room.width());
                    // Label and field are both mapped to the form's window, since positions
                    // relative to their parents could not be compared.
                    const QRect l(label->mapTo(form.window(), room.topLeft()), room.size());
                    // A caption that is too wide is cut at its label's edge, so the gap is
                    // measured from there: at left 10 with 80 px of room, a 90 px text ends at 90
                    // and not at 100.
                    const int textEnd = l.left() + qMin(width, room.width());
                    for (forms::Control *box : form.controls()) {
                        QWidget *w = box->widget();
                        const bool field =
                            box->kind() == forms::Kind::TextBox || box->kind() == forms::Kind::ComboBox
                            || box->kind() == forms::Kind::ListBox
                            || (box->kind() == forms::Kind::Label && (box->definition().flags & forms::Border));
                        // Only a visible field in the same container, and on the same page of it,
                        // can stand in line with the caption.
                        if (box == caption || !field || !w || !w->isVisible()
                            || box->container() != caption->container()
                            || box->containerTab() != caption->containerTab())
                            continue;
                        const QRect b(w->mapTo(form.window(), QPoint()), w->size());
                        // Drops fields that begin left of the caption or lie wholly above or below
                        // it. For a caption from 100 to 114, a field from 96 to 116 is compared
                        // and one starting at 120 is not.
                        if (b.left() < l.left() || b.bottom() < l.top() || b.top() > l.bottom()) continue;
                        // A text ending at 70 before a box at 72 leaves 2 px and fails; a box at
                        // 73 passes. An overlap gives a negative gap, and fields further along the
                        // row pass by their distance.
                        if (b.left() - textEnd < Air)
                            faults << QStringLiteral("%1 ends %2 px before %3")
                                          .arg(where)
                                          .arg(b.left() - textEnd)
                                          .arg(box->name());
                    }
                }
            });
        },
        &faults);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The documents tab for a Japanese host: Add Link moved left and widened, and the value labels as wide as
// what they show (their border's indent included), so that no document's name or file is cut off.
TEST_P(InEveryLanguage, TheDocumentsTabFollowsTheJapaneseLayoutRule)
{
    const bool japanese = QLatin1String(GetParam()) == QLatin1String("JPN");
    QStringList faults;
    int looked = 0;
    everyDialog(
        [&](forms::Form &form) {
            forms::Control &tabs = form.at(QStringLiteral("MainTab"));
            forms::Control &add = form.at(QStringLiteral("btnAddLink"));
            // The designed place is taken from the definition, which makes the check independent
            // of where the button stands at the moment.
            const int left = add.definition().left, width = add.definition().width;
            // The documents page is the last tab; it is brought to the front before anything on it
            // is measured.
            tabs.setTab(tabs.tabs() - 1);
            QApplication::processEvents();
            ++looked;
            // Moving 120 px left while growing by 160 pushes the right edge out by 40: a button at
            // 300 with width 100 ends up at 180 with width 260, so its edge goes from 400 to 440.
            EXPECT_EQ(add.left(), japanese ? left - 120 : left) << form.name().toStdString();
            EXPECT_EQ(add.width(), japanese ? width + 160 : width) << form.name().toStdString();
            if (!japanese) return;
            for (const char *name : {"Doc_desc", "Doc_fname", "Doc_type", "Regapp", "Doc_id"}) {
                QWidget *label = form.at(QString::fromLatin1(name)).widget();
                const QString text = form.at(QString::fromLatin1(name)).caption();
                // An empty label would fit into any width and prove nothing, so the sample has to
                // fill all five.
                ASSERT_FALSE(text.isEmpty()) << name;
                const int needed = label->fontMetrics().horizontalAdvance(text) + 6; // the text's indent each side
                if (label->width() < needed)
                    faults << QStringLiteral("%1.%2 \"%3\": %4 px wide, needs %5")
                                  .arg(form.name(), QString::fromLatin1(name), text)
                                  .arg(label->width())
                                  .arg(needed);
            }
        },
        &faults, {QStringLiteral("QM_PSV"), QStringLiteral("QM_EQPMP")});
    // Both kinds asked for must have come up; one without a component in the sample would
    // otherwise be skipped unnoticed.
    EXPECT_EQ(looked, 2);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The pointer resting on a control, which puts its hint into the stream manager's status bar.
void pointAt(QWidget *w)
{
    // The event is sent straight to the widget and handled before sendEvent() returns; the real
    // pointer is not moved.
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent move(QEvent::MouseMove, centre, w->mapToGlobal(centre), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

TEST_P(InEveryLanguage, TheOtherWindowsShowTheirTextsInTheLanguage)
{
    if (QLatin1String(GetParam()) == QLatin1String("ENG")) GTEST_SKIP() << "English is the catalogs' source";
    const Catalog catalog{QLatin1String(GetParam())};
    QStringList unknown;
    Reader reader(catalog, &unknown);
    {
        ComponentDialogs dialogs; // starts the translator
        automation::Variant projectObject(db_);
        QString appName = QStringLiteral("PID");
        dialogs.Init(projectObject, appName);

        forms::Form &manager = driver::streamManager();
        manager.load();
        ASSERT_TRUE(manager.window());
        manager.show();
        forms::Control &streams = manager.at(QStringLiteral("lbStreams"));
        // An empty list has no row 0 to select.
        if (streams.listCount() > 0) streams.setListIndex(0);
        QApplication::processEvents();
        // The status bar holds one hint at a time, so the whole window is read again for each
        // visible control. A leftover text elsewhere in the window is therefore listed once per
        // control.
        for (forms::Control *c : manager.controls()) {
            if (!c->widget()->isVisible()) continue;
            pointAt(c->widget());
            QApplication::processEvents();
            reader.read(manager, QStringLiteral("frmStreamManager, pointer on ") + c->name());
        }
        manager.unload();

        forms::Form &select = driver::documentRegister();
        select.load();
        ASSERT_TRUE(select.window());
        select.show();
        QApplication::processEvents();
        reader.read(select, QStringLiteral("frmSelectDocFromReg"));
        select.unload();
    }
    const auto translator = hostkit::sharedTranslator();
    auto *tag = dynamic_cast<hostkit::TagNumber *>(db_->TagObject().get());
    ASSERT_TRUE(tag);
    // The type is set before the definition is read in the prompt's constructor call, so that the
    // format belongs to this kind.
    tag->setTagType(QStringLiteral("Qm_EqPmp"));
    {
        hostkit::TagNumberPrompt prompt(translator->tr(QStringLiteral("Edit Tag Number")), tag->definition().format,
                                        QStringLiteral("P-101A"), {});
        // Shown with show() and not run as a modal dialog, so control comes back at once and the
        // test can read it directly.
        prompt.show();
        QApplication::processEvents();
        reader.read(&prompt, QStringLiteral("tag-number prompt"));
    }
    {
        QList<hostkit::TagRow> rows;
        QString error;
        ASSERT_TRUE(hostkit::readTagRegister(*db_, &rows, &error)) << error.toStdString();
        hostkit::TagPickerDialog picker(rows);
        picker.show();
        QApplication::processEvents();
        reader.read(&picker, QStringLiteral("tag picker"));
        // A search without a hit brings the picker into a second state, which is read separately.
        picker.setSearchText(QStringLiteral("no such tag"));
        QApplication::processEvents();
        reader.read(&picker, QStringLiteral("tag picker, nothing found"));
    }
    // A message box as the person sees it: its buttons and title.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            reader.read(box, QStringLiteral("message box"));
            // Ends the box; without this the call below would wait for a person.
            box->reject();
        }
    });
    // Uses the interactive answerer directly, since the scripted one set by the fixture would put
    // no box on the screen.
    forms::InteractiveAnswerer().messageBox(translator->tr(QStringLiteral("Delete Stream Record?")),
                                            forms::vbYesNo | forms::vbExclamation, QString());
    // The browser's question which project to open.
    QTimer::singleShot(0, [&] {
        if (QWidget *ask = QApplication::activeModalWidget()) {
            reader.read(ask, QStringLiteral("open project"));
            if (auto *dialog = qobject_cast<QDialog *>(ask)) dialog->reject();
        }
    });
    // The handler rejects the dialog, and a question that was turned down gives an empty project
    // name.
    EXPECT_EQ(browser::askForProject(nullptr, QStringLiteral("Sample")), QString());
    {
        browser::BrowserWindow window;
        QString error;
        ASSERT_TRUE(window.openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
        window.show();
        QApplication::processEvents();
        reader.read(&window, QStringLiteral("component browser"));
        // The kinds of the project, by what the catalog calls them.
        for (QComboBox *kinds : window.findChildren<QComboBox *>())
            for (int i = 0; i < kinds->count(); ++i) reader.check(QStringLiteral("browser kind"), kinds->itemText(i));
        // ... and so does the listing's tag-type column.
        const QAbstractItemModel *listing = window.componentTable()->model();
        // Reader looks at headings and not at cells, so the kind in column 0 of each row is
        // checked here.
        for (int r = 0; r < listing->rowCount(); ++r)
            reader.check(QStringLiteral("listing kind"), listing->index(r, 0).data().toString());
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.size() << " texts are not in the " << GetParam() << " catalog:\n"
                                   << unknown.join(u'\n').toStdString();
}

// The help a dialog's Help button opens: every page in the language, none of the English sentences left.
TEST_P(InEveryLanguage, TheHelpSpeaksTheLanguage)
{
    if (QLatin1String(GetParam()) == QLatin1String("ENG")) GTEST_SKIP() << "English is the help's source";
    // This test creates no ComponentDialogs, so it starts the translator itself before the help is
    // opened.
    hostkit::sharedTranslator()->Init(QString());
    hostkit::HostApplication app;
    hostkit::showHelp(nullptr, app.NetworkPath() + QStringLiteral("Help\\dovcom.chm"), forms::HH_HELP_CONTEXT, 1016);
    hostkit::HelpWindow *window = hostkit::helpWindow();
    ASSERT_TRUE(window);
    // The English help serves as the reference: whatever of it is found again in the window was
    // left untranslated.
    const hostkit::HelpFile english = hostkit::shippedHelp();
    QStringList left;
    if (window->windowTitle().contains(english.title)) left << QStringLiteral("title: ") + window->windowTitle();
    for (int i = 0; i < window->contentsList()->count(); ++i) {
        const QString title = window->contentsList()->item(i)->text();
        // Titles are compared by position. value() gives an empty page for an index past the end,
        // so a longer contents list does no harm before the count is checked below.
        if (english.pages.value(i).title == title) left << QStringLiteral("contents: ") + title;
    }
    ASSERT_EQ(window->contentsList()->count(), english.pages.size());
    for (const hostkit::HelpPage &page : english.pages) {
        // Pages are asked for by name, and the names are the same in every language. The check on
        // currentPage() makes sure that the text read next is not the previous page's.
        window->showPage(page.name);
        QApplication::processEvents();
        EXPECT_EQ(window->currentPage(), page.name);
        const QString shown = window->browser()->toPlainText();
        // Turns the English HTML into plain text the way the browser does, so that markup plays no
        // part in the comparison.
        QTextDocument source;
        source.setHtml(page.html);
        // Every sentence of some length of the English page, looked for in the page shown.
        static const QRegularExpression sentenceEnd(QStringLiteral("[.:;]\\s"));
        // Needs three spaces, so four words or more, as short names may rightly stay the same.
        // "Pick a pump. Then press the OK button." yields "Pick a pump", which is skipped, and
        // "Then press the OK button.", which is searched for. simplified() on both sides evens out
        // line breaks.
        for (const QString &sentence : source.toPlainText().simplified().split(sentenceEnd, Qt::SkipEmptyParts))
            if (sentence.count(u' ') >= 3 && shown.simplified().contains(sentence.trimmed()))
                left << page.name + QStringLiteral(": ") + sentence.trimmed();
    }
    window->close();
    EXPECT_TRUE(left.isEmpty()) << left.size() << " English texts left in the help:\n"
                                << left.join(u'\n').toStdString();
}

// Every test runs once per code. English takes part only in the layout tests, as the three that
// look for leftover English skip it. A new code needs a catalog of the same name among the
// resources.
INSTANTIATE_TEST_SUITE_P(Languages, InEveryLanguage, ::testing::Values("ENG", "DEU", "JPN"));

} // namespace
