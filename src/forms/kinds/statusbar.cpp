// The status bar: panels of text, counted from 1.
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"

#include <QLabel>
#include <QList>
#include <QStatusBar>

namespace forms {

namespace {

// The labels in panels_ belong to the status bar widget through their Qt parent; the list only
// points at them. create must run before a panel is read or set, since the list is empty until
// then.
class StatusBarAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        auto *status = new QStatusBar(place.parent);
        status->setSizeGripEnabled(false);
        auto *panel = new QLabel(status);
        // Stretch 1 lets the single panel take the bar's free width.
        status->addWidget(panel, 1);
        panels_.append(panel);
        watchMouse(status);
        return status;
    }

    bool hasBackColor() const override { return false; }
    bool takesFocus() const override { return false; }

    QString panelText(int panel) const override
    {
        // With the one panel create makes, 1 passes while 0 and 2 go to invalidCall.
        if (panel < 1 || panel > panels_.size()) invalidCall();
        return panels_.at(panel - 1)->text();
    }

    void setPanelText(int panel, const QString &text) override
    {
        if (panel < 1 || panel > panels_.size()) invalidCall();
        // Panel 1 is entry 0 of the list.
        panels_.at(panel - 1)->setText(text);
    }

private:
    QList<QLabel *> panels_;
};

} // namespace

std::unique_ptr<KindAdapter> makeStatusBar(Control &control) { return std::make_unique<StatusBarAdapter>(control); }

} // namespace forms
