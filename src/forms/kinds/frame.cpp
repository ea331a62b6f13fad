// The frame: a captioned group that holds controls.
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/readable.h"

namespace forms {

namespace {

class FrameAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        frame_ = new FrameWidget(d.def.caption, place.parent);
        watchMouse(frame_);
        return frame_;
    }

    bool takesFocus() const override { return false; }
    bool clicksOnRelease() const override { return true; }

    QString caption() const override { return d.caption; }

    void setCaption(const QString &caption) override
    {
        d.caption = caption;
        frame_->setTitle(caption);
    }

private:
    FrameWidget *frame_ = nullptr;
};

} // namespace

std::unique_ptr<KindAdapter> makeFrame(Control &control) { return std::make_unique<FrameAdapter>(control); }

} // namespace forms
