#include "forms/readable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <cmath>

namespace forms {

namespace {

// Undoes the sRGB gamma of one channel in 0..1, so that luminance can add the channels linearly:
// 0.5 becomes about 0.21.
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
    // The larger luminance goes on top, so argument order does not matter. The 0.05 keeps the
    // divisor above zero: white and black give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &background, const QColor &wanted, const QColor &strong, double ratio)
{
    // Step 0 is the wanted colour itself, returned as it is when it already passes; otherwise the
    // first passing 5% step keeps the result close to it.
    for (int step = 0; step <= 20; ++step) {
        const QColor c = mix(wanted, strong, step / 20.0);
        if (contrastRatio(c, background) >= ratio) return c;
    }
    // Even the strong colour fell short. The better of black and white reaches at least about 4.58
    // on an opaque background, so a ratio of 5.0 can still be missed here.
    const QColor black(Qt::black), white(Qt::white);
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

void keepDisabledTextReadable(QPalette &palette, QPalette::ColorRole backgroundRole)
{
    // Above the 4.5:1 that text needs, so that the edges of smoothed glyphs reach it too.
    constexpr double GreyedRatio = 5.0;
    const QColor background = palette.color(QPalette::Disabled, backgroundRole);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
        // Greyed text moves towards the same role's active colour, and only as far as needed, so
        // it stays distinct from enabled text where the contrast allows.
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
        const QPalette &own = field->palette();
        const Colours colours{ground->palette().color(QPalette::Active, QPalette::Window).rgba64(),
                              ground->palette().color(QPalette::Active, QPalette::Button).rgba64(),
                              own.color(QPalette::Active, QPalette::Window).rgba64(),
                              own.color(QPalette::Active, QPalette::WindowText).rgba64()};
        const QColor border = borderFor(colours);
        QPainter painter(field);
        const QRect r = field->rect();
        if (r.width() < 2 || r.height() < 2) {
            painter.setPen(border);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            return true;
        }
        // The one-pixel outline as four strips: the same pixels as drawing the rectangle, drawn far faster.
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), border);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), border);
        painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), border);
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), border);
        return true;
    }

private:
    struct Colours {
        QRgba64 outside, button, window, text; // the ground's, and the field's own
        bool operator==(const Colours &) const = default;
    };
    struct Known {
        Colours colours;
        QColor border;
    };

    // A window's fields share a few palettes: the border for each is worked out once.
    QColor borderFor(const Colours &c)
    {
        for (const Known &known : std::as_const(known_))
            if (known.colours == c) return known.border;
        const QColor outside = QColor::fromRgba64(c.outside);
        const QColor strong = QColor::fromRgba64(c.text);
        // The grounds a field may stand on: the window, and the lighter pane a style paints for a tab.
        QColor border = QColor::fromRgba64(c.window).darker(160);
        for (const QColor &under : {outside, QColor::fromRgba64(c.button), outside.lighter(175)})
            border = readableOn(under, border, strong, BorderRatio);
        constexpr qsizetype Kept = 8;
        if (known_.size() >= Kept) known_.removeFirst();
        known_.append({c, border});
        return border;
    }
    QList<Known> known_;
};

} // namespace

void keepBorderVisible(QWidget *field)
{
    static QPointer<BorderKeeper> keeper;
    if (!keeper) keeper = new BorderKeeper(QCoreApplication::instance());
    field->installEventFilter(keeper);
}

ValueLabelWidget::ValueLabelWidget(QWidget *parent) : QLabel(parent) { setFocusPolicy(Qt::TabFocus); }

template <typename Step>
void ValueLabelWidget::asUnfocusable(Step step)
{
    // QLabel makes its text document for a label that takes the focus; the policy is only read meanwhile.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    step();
    setFocusPolicy(policy);
}

void ValueLabelWidget::setValueText(const QString &text)
{
    asUnfocusable([&] { setText(text); });
}

bool ValueLabelWidget::event(QEvent *event)
{
    if (event->type() != QEvent::Polish) return QLabel::event(event);
    bool handled = false;
    asUnfocusable([&] { handled = QLabel::event(event); });
    return handled;
}

void RuleWidget::paintEvent(QPaintEvent *)
{
    const QPalette &p = palette();
    const QColor ground = p.color(QPalette::Active, QPalette::Window);
    const QColor strong = p.color(QPalette::Active, QPalette::WindowText);
    // The grounds a rule may stand on: the window, and the lighter pane a style paints for a tab.
    QColor shadow = p.color(QPalette::Active, QPalette::Dark);
    for (const QColor &under : {ground, p.color(QPalette::Active, QPalette::Button), ground.lighter(175)})
        shadow = readableOn(under, shadow, strong, BorderRatio);
    const QColor light = p.color(QPalette::Active, QPalette::Light);
    QPainter painter(this);
    const QRect r = rect();
    const bool across = frameShape() != QFrame::VLine;
    // The shadow line first, the light line beside it where the rule has room: a sunken rule.
    if (across) {
        const int y = r.top() + (r.height() - 2) / 2;
        painter.fillRect(QRect(r.left(), y, r.width(), 1), shadow);
        if (r.height() >= 2) painter.fillRect(QRect(r.left(), y + 1, r.width(), 1), light);
    } else {
        const int x = r.left() + (r.width() - 2) / 2;
        painter.fillRect(QRect(x, r.top(), 1, r.height()), shadow);
        if (r.width() >= 2) painter.fillRect(QRect(x + 1, r.top(), 1, r.height()), light);
    }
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
    // Two pixels of gap on each side of the text: a 50-pixel caption gives 54, so the line stops
    // at 7, resumes at 62, and the text starts at 10.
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
