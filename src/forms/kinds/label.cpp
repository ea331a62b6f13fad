// The label: a caption, or with a border a value shown sunken; it may size itself to its caption.
#include "forms/keyboard.h"
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/readable.h"
#include "forms/tablecells.h"
#include "forms/units.h"

#include <QLabel>

namespace forms {

namespace {

class LabelAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        const ControlDef &def = d.def;
        if (def.flags & Border) readValueLabelsAsCells();
        // A value is read-only text a person (and a screen reader) can still reach with Tab.
        if (def.flags & Border) value_ = new ValueLabelWidget(place.parent);
        label_ = value_ ? value_ : new QLabel(place.parent);
        label_->setTextFormat(Qt::PlainText);
        label_->setWordWrap(true);
        label_->setAlignment(((def.flags & RightAlign) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        showText(def.caption);
        watchMouse(label_);
        return label_;
    }

    bool takesFocus() const override { return false; }
    bool clicksOnRelease() const override { return true; }

    QString caption() const override { return d.caption; }

    void setCaption(const QString &caption) override
    {
        d.caption = caption;
        show();
        applyAutoSize();
    }

    void setAccessKey(int, QChar key) override
    {
        d.accessKey = key;
        show();
    }

    bool autoSize() const override { return d.autoSize; }

    void setAutoSize(bool on) override
    {
        d.autoSize = on;
        if (on)
            applyAutoSize();
        else
            label_->setWordWrap(true);
    }

    void applyAutoSize() override
    {
        if (!d.autoSize) return;
        label_->setWordWrap(false);
        const QMargins margins = label_->contentsMargins();
        // A value label draws its text indented inside its border: that room is part of its width.
        const int indent = value_ ? 2 * ValueLabelWidget::TextIndent + 1 : 0;
        const int pixels = label_->fontMetrics().horizontalAdvance(d.caption) + margins.left() + margins.right()
                           + 2 * label_->margin() + indent;
        d.width = pixelsToTwips(pixels);
        d.applyGeometry();
    }

private:
    // A caption with a buddy reads "&" as its access key's mark; one without shows its text as it is.
    void show() { showText(label_->buddy() ? markedCaption(d.caption, d.accessKey) : d.caption); }
    void showText(const QString &text)
    {
        if (value_)
            value_->setValueText(text);
        else
            label_->setText(text);
    }
    QLabel *label_ = nullptr;
    ValueLabelWidget *value_ = nullptr; // label_, when it shows a value
};

} // namespace

std::unique_ptr<KindAdapter> makeLabel(Control &control) { return std::make_unique<LabelAdapter>(control); }

} // namespace forms
