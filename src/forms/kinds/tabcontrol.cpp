// The tab control: a page per tab that holds its controls; a change of tab is the form's tab change and
// the control's Click.
#include "forms/formimpl.h"
#include "forms/keyboard.h"
#include "forms/kinds/adapter.h"
#include "forms/kinds/registry.h"
#include "forms/widgets.h"

#include <QTabBar>

namespace forms {

namespace {

// Keeps captions_ and keys_ side by side, both indexed by tab, because the tab bar holds only the
// marked text. A change to either one rebuilds that tab's text from both.
class TabControlAdapter final : public KindAdapter {
public:
    using KindAdapter::KindAdapter;

    QWidget *create(const WidgetPlace &place) override
    {
        // "One|Two" gives two captions; an empty caption still gives one empty entry, as split
        // keeps empty parts.
        captions_ = d.def.caption.split(QLatin1Char('|'));
        // Each key starts as a null character, meaning no access key yet, so that both lists have
        // the same length.
        keys_ = QList<QChar>(captions_.size());
        QStringList shown;
        for (const QString &caption : std::as_const(captions_)) shown << markedCaption(caption, QChar());
        tabs_ = new TabControlWidget(shown, place.parent);
        watchMouse(tabs_);
        watchMouse(tabs_->bar());
        // The bar and the pages are widgets of their own, so each is watched besides the tab
        // control itself.
        for (int i = 0; i < tabs_->count(); ++i) watchMouse(tabs_->page(i));
        return tabs_;
    }

    void wire() override
    {
        QObject::connect(tabs_, &TabControlWidget::currentChanged, &control,
                         [this] { FormBuilder::tabChanged(control); });
    }

    QWidget *holderFor(int &tab) override
    {
        // The clamped tab is written back to the caller: with three tabs, 5 becomes 2 and -1
        // becomes 0.
        tab = qBound(0, tab, tabs_->count() - 1);
        return tabs_->page(tab);
    }

    bool showsTab(int tab) const override { return tabs_->current() == tab; }

    // value() gives an empty string when no caption has the current index.
    QString caption() const override { return captions_.value(tabs_->current()); }
    void setCaption(const QString &caption) override { setTabCaption(tabs_->current(), caption); }

    int tab() const override { return tabs_->current(); }

    void setTab(int index) override
    {
        checkRow(index, tabs_->count());
        tabs_->setCurrent(index);
    }

    int tabs() const override { return tabs_->count(); }

    QString tabCaption(int index) const override
    {
        checkRow(index, tabs_->count());
        return captions_.value(index);
    }

    void setTabCaption(int index, const QString &caption) override
    {
        checkRow(index, tabs_->count());
        // The caption is stored unmarked so that tabCaption returns it as it was set; the bar gets
        // it with the access key the tab already has.
        captions_[index] = caption;
        tabs_->bar()->setTabText(index, markedCaption(caption, keys_.value(index)));
        tabs_->update();
    }

    QString tabToolTip(int index) const override
    {
        checkRow(index, tabs_->count());
        return tabs_->bar()->tabToolTip(index);
    }

    void setTabToolTip(int index, const QString &tip) override
    {
        checkRow(index, tabs_->count());
        tabs_->bar()->setTabToolTip(index, tip);
    }

    bool tabEnabled(int index) const override
    {
        checkRow(index, tabs_->count());
        return tabs_->bar()->isTabEnabled(index);
    }

    // Disabling with an empty hint clears the tab's tip; enabling with a hint that isn't empty
    // replaces it.
    void setTabEnabled(int index, bool on, const QString &toolTip) override
    {
        checkRow(index, tabs_->count());
        tabs_->bar()->setTabEnabled(index, on);
        // A disabled tab's hint stands in for its own tip; enabled again it keeps the tip it has.
        if (!toolTip.isEmpty() || !on) tabs_->bar()->setTabToolTip(index, toolTip);
    }

    void setAccessKey(int tab, QChar key) override
    {
        // A tab out of range is ignored here, without the checkRow call the other setters make.
        if (tab < 0 || tab >= captions_.size()) return;
        keys_[tab] = key;
        tabs_->bar()->setTabText(tab, markedCaption(captions_.at(tab), key));
    }

private:
    TabControlWidget *tabs_ = nullptr;
    QStringList captions_; // as set, without access-key marks
    QList<QChar> keys_;
};

} // namespace

std::unique_ptr<KindAdapter> makeTabControl(Control &control) { return std::make_unique<TabControlAdapter>(control); }

} // namespace forms
