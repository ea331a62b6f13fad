// The line: a sunken rule, across or upright by its shape, that reads in any palette; it takes no tip,
// colour or focus.
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"

#include "forms/readable.h"

namespace forms {

namespace {

class LineAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        auto *line = new RuleWidget(place.parent);
        line->setFrameShape(d.def.height > d.def.width ? QFrame::VLine : QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }

    bool hasToolTip() const override { return false; }
    bool hasBackColor() const override { return false; }
    bool takesFocus() const override { return false; }
};

} // namespace

std::unique_ptr<KindAdapter> makeLine(Control &control) { return std::make_unique<LineAdapter>(control); }

} // namespace forms
