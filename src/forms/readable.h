#pragma once
// Drawing that keeps the dialogs readable: greyed text that can still be read, value labels with a
// complete sunken border and their text where a caption's stands, and frames whose caption sits on the
// top border line so that what they hold is centred in the box.
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>

namespace forms {

// The contrast ratio of two colours by their relative luminance, from 1 (none) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The colour nearest to `wanted` on the way to `strong` that reaches the ratio on the background; black
// or white, whichever reads better, when even `strong` does not.
QColor readableOn(const QColor &background, const QColor &wanted, const QColor &strong, double ratio);

// Greyed text of a control painted on `backgroundRole` reads at better than 4.5:1 on that background.
void keepDisabledTextReadable(QPalette &palette, QPalette::ColorRole backgroundRole);

// An enabled field a person types into draws a border that stands out 3:1 from the ground around it, in
// any palette (the style's own outline fades into a dark or high-contrast window).
void keepBorderVisible(QWidget *field);

// A label that shows a value: a complete sunken border, the text on the line a caption label of the same
// top has, indented from the border. It takes the focus by Tab; it paints its text itself, so it keeps no
// text document for it as a focusable QLabel would (one per label, made when the text is set or the label
// polished) until it gets the focus.
class ValueLabelWidget : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabelWidget(QWidget *parent = nullptr);
    // Where the text starts, in pixels from the left and from the top edge: clear of the border.
    static constexpr int TextIndent = 3;
    static constexpr int TextTop = 2;
    // In place of setText().
    void setValueText(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    template <typename Step>
    void asUnfocusable(Step step);
};

// A sunken rule that reads 3:1 on the ground it stands on in any palette: its shadow line darkened (or
// lightened) until it does, its light line as the palette gives it.
class RuleWidget : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A frame drawn as the dialogs were laid out for: the caption on the top border line, the box from the
// middle of the caption to the bottom edge.
class FrameWidget : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;
    // The box's top edge, in pixels from the widget's top.
    int boxTop() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace forms
