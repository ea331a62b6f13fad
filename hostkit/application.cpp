#include "hostkit/application.h"

#include <ComponentDialogs/forms/units.h>

#include "hostkit/diagnostics.h"
#include "hostkit/inifile.h"
#include "hostkit/paths.h"
#include "hostkit/translator.h"

#include <ComponentDialogs/forms/form.h>

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QFontInfo>

namespace hostkit {

host::TranslatorPtr HostApplication::Translate() { return sharedTranslator(); }

void HostApplication::UpdateFonts(forms::Form &form)
{
    // The person's font size, from the host settings, sizes the whole dialog before it is built.
    forms::setDialogScale(dialogScaleSetting());
    if (!form.isLoaded()) form.load();
    // The forms' font at the scale just set: the host's dialog font, without reading the settings again.
    if (QDialog *w = form.window()) w->setFont(forms::dialogFont());
}

QString HostApplication::getqmini(const QString &section, const QString &key) { return hostSetting(section, key); }

QString HostApplication::NetworkPath()
{
    QString path = hostSetting(QStringLiteral("General"), QStringLiteral("NetworkPath")).trimmed();
    if (path.isEmpty()) path = hostSettingsDir() + QStringLiteral("/shared/");
    if (!path.endsWith(u'/') && !path.endsWith(u'\\')) path += u'/';
    return path;
}

int defaultDialogScale()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) return forms::MinimumScale;
    // The message boxes are drawn in the application's font; the dialogs' text is made at least as large, in
    // steps of 5 %, so that a dialog never reads smaller than the questions it asks.
    // Resolving a font is dear, and the dialogs ask at every open: the answer is kept for the font it was
    // worked out for.
    const QFont box = QApplication::font("QMessageBox");
    static QFont measured;
    static int boxPixels = -1;
    if (boxPixels < 0 || !(box == measured)) {
        measured = box;
        boxPixels = QFontInfo(box).pixelSize();
    }
    constexpr int Step = 5;
    const int percent =
        (boxPixels * 100 + forms::DialogFontPixels * Step - 1) / (forms::DialogFontPixels * Step) * Step;
    return qBound(forms::MinimumScale, percent, forms::MaximumScale);
}

int dialogScaleSetting()
{
    QString text = hostSetting(QStringLiteral("General"), QStringLiteral("FontSize")).trimmed();
    if (text.endsWith(u'%')) text.chop(1);
    bool ok = false;
    const int percent = text.trimmed().toInt(&ok);
    if (text.isEmpty()) return defaultDialogScale();
    if (!ok || percent < forms::MinimumScale || percent > forms::MaximumScale) {
        const int fallback = defaultDialogScale();
        diagnostics().add(QStringLiteral("The host setting FontSize \"%1\" is not a size from %2 % to %3 %; the "
                                         "dialogs are shown at %4 %.")
                              .arg(text)
                              .arg(forms::MinimumScale)
                              .arg(forms::MaximumScale)
                              .arg(fallback));
        return fallback;
    }
    return percent;
}

QFont dialogFont()
{
    // The host's dialog font is the face the forms layer was sized for: it fits the 8-point layouts. Its
    // size is the host's, also for a prompt the host opens before any dialog has set the forms' scale.
    QFont font = forms::dialogFont();
    font.setPixelSize(qRound(forms::DialogFontPixels * dialogScaleSetting() / 100.0));
    return font;
}

QString hostSetting(const QString &section, const QString &key)
{
    const QString file = hostSettingsFile();
    if (!QFileInfo::exists(file)) return QString();
    IniFile ini;
    QString error;
    if (!ini.load(file, &error)) {
        diagnostics().add(
            QStringLiteral("The host settings file is malformed: %1; its settings are ignored.").arg(error));
        return QString();
    }
    return ini.value(section, key);
}

QStringList hostSettingsProblems()
{
    // The log may already hold older entries, so its size is kept: with 3 entries before and 4
    // after, mid(3) returns just the new one.
    const qsizetype logged = diagnostics().entries().size();
    hostSetting(QStringLiteral("General"), QStringLiteral("Language"));
    if (diagnostics().entries().size() == logged) {
        Translator probe;
        probe.Init(QString());
    }
    return diagnostics().entries().mid(logged);
}

host::ApplicationPtr newHostApplication() { return std::make_shared<HostApplication>(); }

} // namespace hostkit
