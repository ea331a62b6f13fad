#include "forms/readable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace forms {

namespace {

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    const QColor x = a.toRgb(), y = b.toRgb();
    return QColor::fromRgbF(float(x.redF() + (y.redF() - x.redF()) * t),
                            float(x.greenF() + (y.greenF() - x.greenF()) * t),
                            float(x.blueF() + (y.blueF() - x.blueF()) * t));
}

// Border shades: the shadow (top, left) reads like text, the light edge (bottom, right) still shows.
constexpr double ShadowRatio = 4.5;
constexpr double EdgeRatio = 3.0;

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &wanted, const QColor &strong, double ratio)
{
    for (int step = 0; step <= 20; ++step) {
        const QColor c = mix(wanted, strong, step / 20.0);
        if (contrastRatio(c, background) >= ratio) return c;
    }
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

void keepDisabledTextReadable(QPalette &palette, QPalette::ColorRole backgroundRole)
{
    // Above the 4.5:1 that text needs, so that the edges of smoothed glyphs reach it too.
    constexpr double GreyedRatio = 5.0;
    const QColor background = palette.color(QPalette::Disabled, backgroundRole);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        const QColor readable = readableOn(background, palette.color(QPalette::Disabled, role),
                                           palette.color(QPalette::Active, role), GreyedRatio);
        palette.setColor(QPalette::Disabled, role, readable);
    }
}

namespace {

// A little above the 3:1 a border needs.
constexpr double BorderRatio = 3.5;

class BorderKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint) return false;
        auto *field = static_cast<QWidget *>(watched);
        // The field paints itself first; the border goes over the style's outline.
        static_cast<QObject *>(field)->event(event);
        if (!field->isEnabled()) return true;
        const QWidget *ground = field->parentWidget() ? field->parentWidget() : field;
        const QColor outside = ground->palette().color(QPalette::Active, QPalette::Window);
        const QPalette &own = field->palette();
        const QColor wanted = own.color(QPalette::Active, QPalette::Window).darker(160);
        const QColor strong = own.color(QPalette::Active, QPalette::WindowText);
        // The grounds a field may stand on: the window, and the lighter pane a style paints for a tab.
        QColor border = wanted;
        for (const QColor &under :
             {outside, ground->palette().color(QPalette::Active, QPalette::Button), outside.lighter(175)})
            border = readableOn(under, border, strong, BorderRatio);
        QPainter painter(field);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(field->rect().adjusted(0, 0, -1, -1));
        return true;
    }
};

} // namespace

void keepBorderVisible(QWidget *field)
{
    static QPointer<BorderKeeper> keeper;
    if (!keeper) keeper = new BorderKeeper(QCoreApplication::instance());
    field->installEventFilter(keeper);
}

void ValueLabelWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const QColor background = palette().color(group, backgroundRole());
    if (autoFillBackground()) painter.fillRect(r, background);

    // The text first, at the top as in a caption label, so that both share one baseline.
    const QRect textRect = r.adjusted(TextIndent, TextTop, -TextIndent, -1);
    painter.save();
    painter.setClipRect(textRect);
    int flags = int(alignment());
    if (wordWrap()) flags |= Qt::TextWordWrap;
    style()->drawItemText(&painter, textRect, flags, palette(), isEnabled(), text(), foregroundRole());
    painter.restore();

    // A complete border: shadow on the top and left, a lighter edge on the bottom and right.
    const QColor text = palette().color(QPalette::Active, QPalette::WindowText);
    const QColor shadow = readableOn(background, palette().color(QPalette::Active, QPalette::Dark), text, ShadowRatio);
    const QColor edge = readableOn(background, palette().color(QPalette::Active, QPalette::Mid), text, EdgeRatio);
    painter.setPen(shadow);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(edge);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());

    // Reached with Tab, the value shows where the focus is.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(1, 1, -1, -1);
        focus.backgroundColor = background;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

int FrameWidget::boxTop() const { return fontMetrics().height() / 2; }

void FrameWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const QFontMetrics metrics = fontMetrics();
    const QColor background = palette().color(QPalette::Active, QPalette::Window);
    const QColor line = readableOn(background, palette().color(QPalette::Active, QPalette::Mid),
                                   palette().color(QPalette::Active, QPalette::WindowText), EdgeRatio);

    const int top = boxTop();
    const QString caption = title();
    const int captionLeft = 8;
    const int captionWidth = caption.isEmpty() ? 0 : metrics.horizontalAdvance(caption) + 4;
    painter.setPen(line);
    // The top line leaves a gap for the caption.
    if (captionWidth > 0) {
        painter.drawLine(r.left(), top, captionLeft - 1, top);
        painter.drawLine(captionLeft + captionWidth, top, r.right(), top);
    } else {
        painter.drawLine(r.left(), top, r.right(), top);
    }
    painter.drawLine(r.left(), top, r.left(), r.bottom());
    painter.drawLine(r.right(), top, r.right(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());

    if (!caption.isEmpty()) {
        const QRect captionRect(captionLeft + 2, 0, captionWidth - 4, metrics.height());
        style()->drawItemText(&painter, captionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(),
                              isEnabled(), caption, QPalette::WindowText);
    }
}

} // namespace forms
