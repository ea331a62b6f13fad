// Every dialog in a dark and in a high-contrast palette, measured in the painted pixels: every text stands
// out 4.5:1 from what it is drawn on, every field a person types into or picks from shows its border 3:1
// against the dialog around it, and every rule shows 3:1 on its ground.
#include "support/dialognames.h"
#include "support/sampleedit.h"

#include "forms/control.h"
#include "forms/form.h"
#include "forms/readable.h"
#include "hostkit/palettes.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QImage>

using namespace librarytest;

namespace {

// The colour most of a region is painted in.
QColor backgroundOf(const QImage &image, const QRect &region)
{
    QHash<QRgb, int> counts;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return QColor::fromRgb(best);
}

double strongest(const QImage &image, const QRect &region, const QColor &background)
{
    double best = 1.0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            best = std::max(best, forms::contrastRatio(image.pixelColor(x, y), background));
    return best;
}

// A greyed button is exempt, as an inactive control is; greyed boxes and values must still read.
bool showsText(const forms::Control &c)
{
    switch (c.kind()) {
    case forms::Kind::Label: return !c.caption().trimmed().isEmpty();
    case forms::Kind::CommandButton: return c.widget()->isEnabled() && !c.caption().trimmed().isEmpty();
    case forms::Kind::TextBox:
    case forms::Kind::ComboBox: return !c.text().trimmed().isEmpty();
    default: return false;
    }
}

// A field a person types into or picks from: its border shows where it ends.
bool typeable(const forms::Control &c)
{
    if (!c.widget()->isEnabled()) return false;
    if (c.kind() == forms::Kind::TextBox || c.kind() == forms::Kind::ListBox) return true;
    auto *combo = qobject_cast<QComboBox *>(c.widget());
    return combo && combo->isEditable();
}

class Palettes : public SampleEditTest {
protected:
    void TearDown() override
    {
        QApplication::setPalette(original_);
        SampleEditTest::TearDown();
    }
    QPalette original_ = QApplication::palette();
};

TEST_P(Palettes, EveryTextReadsAndEveryTypeableFieldShowsItsBorder)
{
    for (const QString &name : hostkit::paletteNames()) {
        SCOPED_TRACE(name.toStdString());
        QPalette palette;
        ASSERT_TRUE(hostkit::namedPalette(name, &palette));
        QApplication::setPalette(palette);
        openSample([](forms::Form &form) {
            forms::Control *tabs = form.control(QStringLiteral("MainTab"));
            ASSERT_NE(tabs, nullptr);
            for (int tab = 0; tab < tabs->tabs(); ++tab) {
                tabs->setTab(tab);
                SCOPED_TRACE(tabs->tabCaption(tab).toStdString());
                QApplication::processEvents();
                const QImage image = form.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(image.size(), form.window()->size()) << "the check reads one pixel per logical pixel";
                const QRect whole = image.rect();
                for (forms::Control *c : form.controls()) {
                    QWidget *w = c->widget();
                    if (!w || !w->isVisible()) continue;
                    const QRect r = placeIn(w, form.window()).intersected(whole);
                    const std::string where = c->name().toStdString();
                    if (c->kind() == forms::Kind::Line) {
                        // A rule against the ground it stands on: what most of the band around it shows.
                        const QColor ground = backgroundOf(image, r.adjusted(-6, -6, 6, 6).intersected(whole));
                        EXPECT_GE(strongest(image, r, ground), 3.0) << where << "(" << c->index() << ") does not show";
                    }
                    if (r.width() < 8 || r.height() < 8) continue;
                    if (showsText(*c)) {
                        // Inside the border and bevel, where only the text differs from the ground.
                        const int inset =
                            c->kind() == forms::Kind::Label && !(c->definition().flags & forms::Border) ? 0 : 3;
                        const QRect inside = r.adjusted(inset, inset, -inset, -inset);
                        const QColor ground = backgroundOf(image, inside);
                        EXPECT_GE(strongest(image, inside, ground), 4.5) << where << " text does not read";
                    }
                    if (typeable(*c)) {
                        // Each edge, against the dialog right outside it.
                        const QRect around = r.adjusted(-2, -2, 2, 2).intersected(whole);
                        const QColor outside = image.pixelColor(around.left(), r.center().y());
                        const struct {
                            const char *edge;
                            QRect band;
                        } edges[] = {{"top", QRect(r.left() + 4, r.top(), r.width() - 8, 2)},
                                     {"bottom", QRect(r.left() + 4, r.bottom() - 1, r.width() - 8, 2)},
                                     {"left", QRect(r.left(), r.top() + 4, 2, r.height() - 8)},
                                     {"right", QRect(r.right() - 1, r.top() + 4, 2, r.height() - 8)}};
                        for (const auto &e : edges) {
                            // A drop-down's arrow button stands at its right edge; its frame is the border.
                            EXPECT_GE(strongest(image, e.band, outside), 3.0) << where << ": no border " << e.edge;
                        }
                    }
                }
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(DialogTable, Palettes, ::testing::ValuesIn(testsupport::shownDialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

} // namespace
