// What the person sees, measured in the painted pixels: greyed text that can be read on every
// background, value labels with a complete border and their text on the caption's line, and a frame
// whose box holds its controls centred.
#include "forms/control.h"
#include "forms/form.h"
#include "forms/readable.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace forms;

namespace {

ControlDef place(Kind kind, const char *name, const char *caption, const char *container, int left, int top, int width,
                 int height, unsigned flags = NoFlags)
{
    ControlDef d =
        controlRow(kind, QString::fromUtf8(name), QString::fromUtf8(container), -1, left, top, width, height);
    d.caption = QString::fromUtf8(caption);
    d.flags = flags;
    return d;
}

// The tag frame, and a caption label beside a value label, as the component dialogs place them.
class ReadableForm : public ::testing::Test {
protected:
    ReadableForm()
        : form(QStringLiteral("Readable"), FormDef{QStringLiteral("Readable"), 6405, 3000},
               ControlTable{place(Kind::Frame, "fraTag", "Tag Number", "", 120, 120, 6132, 792),
                            place(Kind::TextBox, "Tag_no", "", "fraTag", 180, 300, 3192, 312),
                            place(Kind::Label, "lblLine", "HHHH", "", 2160, 1200, 780, 252),
                            place(Kind::Label, "Ltag", "", "", 2940, 1200, 1032, 252, Border)})
    {
        form.load();
        form.show();
        QApplication::processEvents();
    }
    ~ReadableForm() override { form.unload(); }

    QImage painted(const char *name) { return form.at(QString::fromUtf8(name)).widget()->grab().toImage(); }

    Form form;
};

QColor at(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

// The pixel of a region that stands out most from the background, as its ratio.
double strongestContrast(const QImage &image, const QRect &region, const QColor &background)
{
    double best = 1.0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            best = std::max(best, contrastRatio(at(image, x, y), background));
    return best;
}

// The first and last rows of a region that hold a pixel standing out from the background.
std::pair<int, int> inkRows(const QImage &image, const QRect &region, const QColor &background)
{
    int first = -1, last = -1;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (contrastRatio(at(image, x, y), background) >= 2.0) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST_F(ReadableForm, GreyedTextReadsOnEveryBackground)
{
    const struct {
        const char *what;
        uint32_t backColor;
    } cases[] = {
        {"window background", SysWindowBackground},
        {"button face, as greyed fields get it", SysButtonFace},
        {"light yellow", 0x00C0FFFF},
        {"dark blue", 0x00800000},
    };
    Control &tagNo = form.at(QStringLiteral("Tag_no"));
    tagNo.setText(QStringLiteral("HHHH IIII"));
    tagNo.setEnabled(false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        tagNo.setBackColor(c.backColor);
        EXPECT_EQ(tagNo.backColor(), c.backColor); // the value set is kept
        QApplication::processEvents();
        const QImage image = painted("Tag_no");
        const QColor background = at(image, image.width() - 6, image.height() / 2);
        const QRect text(2, 2, image.width() / 2, image.height() - 4);
        EXPECT_GE(strongestContrast(image, text, background), 4.5);
        const QPalette p = tagNo.widget()->palette();
        EXPECT_GE(
            contrastRatio(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Disabled, QPalette::Base)),
            4.5);
        // Still greyed: not the colour of editable text.
        EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
    }
}

// A box greyed by what holds it, never by itself, reads as well as one greyed directly.
TEST_F(ReadableForm, GreyedTextReadsWhenTheFrameIsGreyed)
{
    Control &tagNo = form.at(QStringLiteral("Tag_no"));
    tagNo.setText(QStringLiteral("HHHH IIII"));
    form.at(QStringLiteral("fraTag")).setEnabled(false);
    EXPECT_TRUE(tagNo.enabled()); // its own setting stays
    QApplication::processEvents();
    const QImage image = painted("Tag_no");
    const QColor background = at(image, image.width() - 6, image.height() / 2);
    EXPECT_GE(strongestContrast(image, QRect(2, 2, image.width() / 2, image.height() - 4), background), 4.5);
    // Greyed again after the frame came back, the box still reads.
    form.at(QStringLiteral("fraTag")).setEnabled(true);
    tagNo.setEnabled(false);
    QApplication::processEvents();
    const QImage again = painted("Tag_no");
    EXPECT_GE(strongestContrast(again, QRect(2, 2, again.width() / 2, again.height() - 4), background), 4.5);
}

TEST_F(ReadableForm, ValueLabelHasACompleteBorderAndTheCaptionsLine)
{
    form.at(QStringLiteral("Ltag")).setCaption(QStringLiteral("HHHH"));
    QApplication::processEvents();
    const QImage value = painted("Ltag");
    const QImage caption = painted("lblLine");
    const QColor background = at(caption, caption.width() - 1, caption.height() - 1);
    const int w = value.width(), h = value.height();
    const struct {
        const char *edge;
        int x, y;
    } edges[] = {{"top", w / 2, 0}, {"bottom", w / 2, h - 1}, {"left", 0, h / 2}, {"right", w - 1, h / 2}};
    for (const auto &e : edges) {
        SCOPED_TRACE(e.edge);
        EXPECT_GE(contrastRatio(at(value, e.x, e.y), background), 3.0);
    }
    // Both stand at one top: the same text has its ink on the same rows.
    const auto captionInk = inkRows(caption, QRect(0, 0, caption.width() / 2, caption.height()), background);
    const auto valueInk = inkRows(value, QRect(ValueLabelWidget::TextIndent, 1, w / 2, h - 2), background);
    ASSERT_GE(captionInk.first, 0);
    EXPECT_EQ(valueInk, captionInk);
}

TEST_F(ReadableForm, FrameHoldsItsTextBoxCentredAndShowsItsCaption)
{
    auto *frame = qobject_cast<FrameWidget *>(form.at(QStringLiteral("fraTag")).widget());
    ASSERT_TRUE(frame);
    const QImage image = painted("fraTag");
    const QColor background = frame->palette().color(QPalette::Window);
    // The box: its top line right of the caption, its bottom line at the bottom edge.
    int top = -1;
    for (int y = 0; y < image.height() && top < 0; ++y)
        if (contrastRatio(at(image, image.width() - 4, y), background) >= 2.0) top = y;
    ASSERT_GE(top, 0);
    EXPECT_EQ(top, frame->boxTop());
    EXPECT_GE(contrastRatio(at(image, image.width() / 2, image.height() - 1), background), 3.0);
    const QRect box = form.at(QStringLiteral("Tag_no")).widget()->geometry();
    const double boxCentre = (top + image.height() - 1) / 2.0;
    EXPECT_LE(std::abs(box.center().y() - boxCentre), 1.5)
        << "box " << top << ".." << image.height() - 1 << ", text box " << box.top() << ".." << box.bottom();
    // The caption is drawn, and not cut by the top line.
    const auto ink = inkRows(image, QRect(10, 0, 40, top + 6), background);
    EXPECT_EQ(ink.first >= 0 && ink.first < top, true);
}

} // namespace
