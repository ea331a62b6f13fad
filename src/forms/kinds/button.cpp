// The command button; the table marks the one Enter presses and the one Esc presses.
#include "forms/keyboard.h"
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/widgets.h"

#include <QPushButton>

namespace forms {

namespace {

class ButtonAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        const ControlDef &def = d.def;
        button_ = new QPushButton(markedCaption(def.caption, QChar()), place.parent);
        button_->setAutoDefault(false);
        if (place.window && (def.flags & DefaultButton)) {
            button_->setDefault(true);
            place.window->defaultButton = button_;
        }
        if (place.window && (def.flags & CancelButton)) place.window->cancelButton = button_;
        watchMouse(button_);
        return button_;
    }

    void wire() override
    {
        QObject::connect(button_, &QPushButton::clicked, &control, [this] { fire(Event::Click); });
    }

    Surface surface() const override { return Surface::Button; }
    bool doubleClicksByMouse() const override { return false; }

    QString caption() const override { return d.caption; }

    void setCaption(const QString &caption) override
    {
        d.caption = caption;
        button_->setText(markedCaption(caption, d.accessKey));
    }

    void setAccessKey(int, QChar key) override
    {
        d.accessKey = key;
        button_->setText(markedCaption(d.caption, key));
    }

private:
    QPushButton *button_ = nullptr;
};

} // namespace

std::unique_ptr<KindAdapter> makeButton(Control &control) { return std::make_unique<ButtonAdapter>(control); }

} // namespace forms
