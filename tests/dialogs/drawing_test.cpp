// Every dialog as a person sees it, tab by tab on a sample component: picker buttons as tall as the box
// they fill and level with it, value text clear of its border, captions clear of the control left of them
// and on the line of the value beside them,
// boxes clear of a table's rules, and a list flowed into columns marking only its entry.
#include "support/dialognames.h"
#include "support/sampleedit.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/readable.h"
#include "forms/units.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>

using namespace librarytest;

namespace {

// Pixels a person sees between a border and what stands inside or beside it.
constexpr int Clear = 2;
constexpr int CaptionGap = 4;

bool shown(const forms::Control &c) { return c.widget() && c.widget()->isVisible(); }

bool valueLabel(const forms::Control &c)
{
    return c.kind() == forms::Kind::Label && (c.definition().flags & forms::Border);
}

bool captionLabel(const forms::Control &c)
{
    return c.kind() == forms::Kind::Label && !(c.definition().flags & forms::Border);
}

bool boxed(const forms::Control &c)
{
    switch (c.kind()) {
    case forms::Kind::TextBox:
    case forms::Kind::ComboBox:
    case forms::Kind::ListBox: return true;
    default: return valueLabel(c);
    }
}

// The first row and column of ink inside a widget's one-pixel border.
QPoint firstInk(const QImage &image)
{
    const QColor ground = image.pixelColor(image.width() - 2, image.height() - 2);
    int top = -1, left = -1;
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (forms::contrastRatio(image.pixelColor(x, y), ground) >= 2.0) {
                if (top < 0) top = y;
                if (left < 0 || x < left) left = x;
            }
    return {left, top};
}

class Drawing : public SampleEditTest {
protected:
    // Runs the check on every tab of the shown dialog.
    void onEveryTab(const std::function<void(forms::Form &)> &check)
    {
        openSample([&](forms::Form &form) {
            forms::Control *tabs = form.control(QStringLiteral("MainTab"));
            ASSERT_NE(tabs, nullptr);
            for (int tab = 0; tab < tabs->tabs(); ++tab) {
                tabs->setTab(tab);
                QApplication::processEvents();
                SCOPED_TRACE(tabs->tabCaption(tab).toStdString());
                check(form);
            }
        });
    }
};

TEST_P(Drawing, PickerButtonsAreAsTallAsTheirBoxAndLevelWithIt)
{
    onEveryTab([&](forms::Form &form) {
        for (forms::Control *button : form.controls()) {
            if (button->kind() != forms::Kind::CommandButton || button->caption() != QLatin1String("...")
                || !shown(*button))
                continue;
            const QRect b = placeIn(button->widget(), form.window());
            // The box it fills: the nearest text box ending left of it on its row.
            const forms::Control *box = nullptr;
            for (forms::Control *c : form.controls()) {
                if (c->kind() != forms::Kind::TextBox || !shown(*c)) continue;
                const QRect r = placeIn(c->widget(), form.window());
                if (r.right() >= b.left() || b.left() - r.right() > 12 || r.bottom() < b.top() || r.top() > b.bottom())
                    continue;
                if (!box || r.right() > placeIn(box->widget(), form.window()).right()) box = c;
            }
            ASSERT_NE(box, nullptr) << button->name().toStdString() << " has no text box beside it";
            const QRect r = placeIn(box->widget(), form.window());
            EXPECT_EQ(b.height(), r.height())
                << button->name().toStdString() << " beside " << box->name().toStdString();
            EXPECT_EQ(b.top(), r.top()) << button->name().toStdString() << " beside " << box->name().toStdString();
        }
    });
}

TEST_P(Drawing, ValueTextStandsClearOfItsBorder)
{
    onEveryTab([](forms::Form &form) {
        for (forms::Control *c : form.controls()) {
            if (!valueLabel(*c) || !shown(*c)) continue;
            const QString caption = c->caption();
            c->setCaption(QStringLiteral("HHH"));
            QApplication::processEvents();
            const QImage image = c->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            c->setCaption(caption);
            ASSERT_EQ(image.size(), c->widget()->size()) << "the check reads one pixel per logical pixel";
            const QPoint ink = firstInk(image);
            ASSERT_GE(ink.y(), 0) << c->name().toStdString() << " shows no text";
            // Inside the border line, at least `Clear` empty pixels before the text.
            EXPECT_GT(ink.y(), Clear) << c->name().toStdString() << ": text at row " << ink.y();
            EXPECT_GT(ink.x(), Clear) << c->name().toStdString() << ": text at column " << ink.x();
        }
    });
}

TEST_P(Drawing, CaptionsStandClearOfTheControlLeftOfThem)
{
    onEveryTab([](forms::Form &form) {
        for (forms::Control *caption : form.controls()) {
            if (!captionLabel(*caption) || !shown(*caption) || caption->caption().trimmed().isEmpty()) continue;
            const QRect l = placeIn(caption->widget(), form.window());
            for (forms::Control *c : form.controls()) {
                if (c == caption || !boxed(*c) || !shown(*c)) continue;
                const QRect r = placeIn(c->widget(), form.window());
                if (r.right() >= l.left() || r.bottom() < l.top() || r.top() > l.bottom()) continue;
                EXPECT_GE(l.left() - r.right() - 1, CaptionGap)
                    << caption->name().toStdString() << " stands " << l.left() - r.right() - 1 << " px from "
                    << c->name().toStdString();
            }
        }
    });
}

TEST_P(Drawing, BoxesStandClearOfRules)
{
    onEveryTab([](forms::Form &form) {
        for (forms::Control *rule : form.controls()) {
            if (rule->kind() != forms::Kind::Line || !shown(*rule)) continue;
            const QRect line = placeIn(rule->widget(), form.window());
            for (forms::Control *c : form.controls()) {
                if (!boxed(*c) || !shown(*c)) continue;
                const QRect r = placeIn(c->widget(), form.window());
                EXPECT_FALSE(r.adjusted(-1, -1, 1, 1).intersects(line))
                    << c->name().toStdString() << " " << r.top() << ".." << r.bottom() << " touches rule "
                    << rule->name().toStdString() << "(" << rule->index() << ") " << line.top() << ".."
                    << line.bottom();
            }
        }
    });
}

// The lowest row of ink of "HHH" drawn in the control, in window coordinates; -1 when nothing is drawn.
int baselineOf(forms::Control &c, forms::Form &form, int border)
{
    const QString caption = c.caption();
    c.setCaption(QStringLiteral("HHH"));
    QApplication::processEvents();
    const QImage image = c.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    c.setCaption(caption);
    const QColor ground = image.pixelColor(image.width() - 1 - border, image.height() - 1 - border);
    int bottom = -1;
    for (int y = border; y < image.height() - border; ++y)
        for (int x = border; x < image.width() - border; ++x)
            if (forms::contrastRatio(image.pixelColor(x, y), ground) >= 2.0) bottom = y;
    return bottom < 0 ? -1 : bottom + placeIn(c.widget(), form.window()).top();
}

// A caption and the value beside it on its row read on one line, in the liquid and vapour table as elsewhere.
TEST_P(Drawing, CaptionsShareTheLineOfTheValueBesideThem)
{
    onEveryTab([](forms::Form &form) {
        for (forms::Control *caption : form.controls()) {
            if (!captionLabel(*caption) || !shown(*caption) || caption->caption().trimmed().isEmpty()) continue;
            const forms::ControlDef &l = caption->definition();
            forms::Control *value = nullptr;
            for (forms::Control *c : form.controls()) {
                const forms::ControlDef &d = c->definition();
                if (!valueLabel(*c) || !shown(*c) || d.top != l.top || d.container != l.container || d.tab != l.tab
                    || d.left < l.left + l.width)
                    continue;
                if (!value || d.left < value->definition().left) value = c;
            }
            if (!value) continue;
            EXPECT_EQ(baselineOf(*caption, form, 0), baselineOf(*value, form, 1))
                << caption->name().toStdString() << " beside " << value->name().toStdString();
        }
    });
}

// A list flowed into columns marks its current entry over the entry's text and a margin, not the column.
TEST_P(Drawing, ColumnListMarksItsEntryNotTheColumn)
{
    onEveryTab([](forms::Form &form) {
        for (forms::Control *c : form.controls()) {
            auto *list = qobject_cast<QListWidget *>(c->widget());
            if (!list || !shown(*c) || c->definition().columns <= 0 || list->count() == 0) continue;
            list->setFocus();
            list->setCurrentRow(0);
            QApplication::processEvents();
            const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QRect cell = list->visualRect(list->model()->index(0, 0));
            // The bar's colour where the entry's cell starts, then how far it reaches along the row.
            const int y = cell.center().y();
            const QColor bar = image.pixelColor(cell.left() + 1, y);
            ASSERT_NE(bar, image.pixelColor(cell.left() + 1, cell.bottom() + 3)) << "no bar on the current entry";
            int marked = 0;
            for (int x = cell.left(); x < image.width(); ++x)
                if (image.pixelColor(x, y) == bar) marked = x - cell.left() + 1;
            const int text = list->fontMetrics().horizontalAdvance(list->item(0)->text());
            EXPECT_GE(marked, text) << c->name().toStdString();
            EXPECT_LE(marked, text + 16) << c->name().toStdString() << ": " << marked << " px marked for " << text
                                         << " px of text in a column of " << cell.width();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(DialogTable, Drawing, ::testing::ValuesIn(testsupport::shownDialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

} // namespace
