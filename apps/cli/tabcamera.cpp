#include "tabcamera.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/forms/form.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>

namespace cli {

// The dialog brings its first tab to the front at its first paint; let that happen before stepping tabs.
static constexpr int SettleTicks = 3;

TabCamera::TabCamera(QString outDir, QObject *parent) : QObject(parent), outDir_(std::move(outDir))
{
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &TabCamera::tick);
}

void TabCamera::arm()
{
    form_.clear();
    settleTicks_ = 0;
    timer_.start();
}

void TabCamera::disarm()
{
    timer_.stop();
    form_.clear();
}

QString TabCamera::slug(const QString &caption)
{
    QString out;
    // Each run of other characters becomes one dash, with none at either end: "Pump  Data (1)"
    // gives "pump-data-1-" here and "pump-data-1" after the chop.
    for (const QChar c : caption.toLower()) {
        if (c.isLetterOrNumber())
            out += c;
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.endsWith(QLatin1Char('-'))) out.chop(1);
    // A caption without a letter or digit, such as "...", would leave the name empty.
    return out.isEmpty() ? QStringLiteral("tab") : out;
}

void TabCamera::tick()
{
    if (!form_) {
        forms::Form *top = forms::Form::activeModal();
        if (!top || !top->window() || !top->window()->isVisible()) return;
        form_ = top;
        settleTicks_ = 0;
    }
    if (!form_->window()) { // closed under us
        disarm();
        return;
    }
    // The tick that finds the form already counts as the first paint, so the pictures are taken on
    // the fourth tick, about 60 ms later.
    if (settleTicks_ < SettleTicks) {
        form_->window()->grab(); // a paint, as the screen would give it
        ++settleTicks_;
        return;
    }
    // Stopped first, because photograph() processes events and a further timeout would enter
    // tick() again.
    timer_.stop();
    // Nothing may escape into the dialog's event loop: a failure is noted and the dialog closed.
    try {
        photograph(*form_);
    } catch (const automation::AutomationError &e) {
        problems_ << QStringLiteral("%1: %2").arg(form_->name(), e.description());
        if (form_ && form_->window()) form_->window()->close();
        form_.clear();
    }
}

void TabCamera::photograph(forms::Form &form)
{
    const QString base = form.name().toLower();
    forms::Control *tabs = form.control(QStringLiteral("MainTab"));
    const int count = tabs ? tabs->tabs() : 1;
    // Files are named after the English captions, so that every language's set has the same names.
    const QStringList english = tabs ? tabs->definition().caption.split(QLatin1Char('|')) : QStringList();
    for (int i = 0; i < count; ++i) {
        QString caption = QStringLiteral("dialog");
        QString tabCaption;
        if (tabs) {
            tabs->setTab(i);
            tabCaption = tabs->tabCaption(i);
            caption = i < english.size() ? english.at(i) : tabCaption;
        }
        QCoreApplication::processEvents();
        const QString file = QDir(outDir_).filePath(QStringLiteral("%1-%2-%3.png").arg(base).arg(i).arg(slug(caption)));
        if (form.window()->grab().save(file, "PNG")) {
            written_ << file;
            shots_ << Shot{form.name(), form.caption(), tabCaption, file};
        } else
            problems_ << QStringLiteral("%1: could not write the picture").arg(file);
    }
    forms::Control *cancel = form.control(QStringLiteral("btnCancel"));
    auto *button = cancel ? qobject_cast<QAbstractButton *>(cancel->widget()) : nullptr;
    if (button) {
        button->click();
    } else {
        problems_ << QStringLiteral("%1: no Cancel button; closed with the close box").arg(form.name());
        form.window()->close();
    }
    form_.clear();
}

} // namespace cli
