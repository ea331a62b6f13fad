#include "hostkit/application.h"

#include "forms/form.h"
#include "hostkit/diagnostics.h"
#include "hostkit/paths.h"
#include "hostkit/translator.h"

#include <QDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace hostkit {

host::TranslatorPtr HostApplication::Translate()
{
    return sharedTranslator();
}

void HostApplication::UpdateFonts(forms::Form &form)
{
    if (!form.isLoaded()) form.load();
    if (QDialog *w = form.window()) w->setFont(dialogFont());
}

QString HostApplication::getqmini(const QString &section, const QString &key)
{
    return hostSetting(section, key);
}

QString HostApplication::NetworkPath()
{
    QString path = hostSetting(QStringLiteral("General"), QStringLiteral("NetworkPath")).trimmed();
    if (path.isEmpty()) path = hostSettingsDir() + QStringLiteral("/shared/");
    if (!path.endsWith(u'/') && !path.endsWith(u'\\')) path += u'/';
    return path;
}

QFont dialogFont()
{
    // DejaVu Sans at 10 pixels is as wide as the 8-point face the layouts were drawn for; the fallbacks
    // are narrower still at the same pixel size.
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    return font;
}

static QString matchName(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
    return QString();
}

QString hostSetting(const QString &section, const QString &key)
{
    const QString file = hostSettingsFile();
    if (!QFileInfo::exists(file)) return QString();
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        diagnostics().add(QStringLiteral("The host settings file %1 is malformed (a section header without its "
                                         "closing bracket, or a line without '='); its settings are ignored.")
                              .arg(file));
        return QString();
    }
    // QSettings keeps the keys of [General] at the top level.
    if (section.compare(QStringLiteral("General"), Qt::CaseInsensitive) != 0) {
        const QString group = matchName(settings.childGroups(), section);
        if (group.isEmpty()) return QString();
        settings.beginGroup(group);
    }
    const QString name = matchName(settings.childKeys(), key);
    if (name.isEmpty()) return QString();
    const QVariant value = settings.value(name);
    // An unquoted comma makes QSettings read a list; the host means the text as written.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

host::ApplicationPtr newHostApplication()
{
    return std::make_shared<HostApplication>();
}

} // namespace hostkit
