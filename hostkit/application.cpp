#include "hostkit/application.h"

#include "forms/units.h"

#include "forms/form.h"
#include "hostkit/diagnostics.h"
#include "hostkit/paths.h"
#include "hostkit/translator.h"

#include <QDialog>
#include <QFileInfo>
#include <QFile>
#include <QStringDecoder>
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
    // The host's dialog font is the face the forms layer was sized for: it fits the 8-point layouts.
    return forms::dialogFont();
}

namespace {

// The host settings as written: sections and keys without regard to case, values taken literally (a
// backslash or a comma is part of the value, as in "\\server\share\"), the last of a repeated key wins.
// Keys before the first section belong to [General].
struct IniReader {
    QString file;
    QString error;   // "line N: reason" when malformed

    bool value(const QString &section, const QString &key, QString *out)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            error = f.errorString();
            return false;
        }
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(f.readAll());
        if (utf8.hasError()) {
            error = QStringLiteral("it is not UTF-8 text");
            return false;
        }
        QString current = QStringLiteral("General");
        bool found = false;
        const QStringList lines = text.split(u'\n');
        for (qsizetype n = 0; n < lines.size(); ++n) {
            const QString line = lines.at(n).trimmed();
            if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
            if (line.startsWith(u'[')) {
                if (!line.endsWith(u']') || line.size() < 3) {
                    error = QStringLiteral("line %1: a section header needs a name and its closing bracket").arg(n + 1);
                    return false;
                }
                current = line.mid(1, line.size() - 2).trimmed();
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (eq <= 0) {
                error = QStringLiteral("line %1: \"key=value\" was expected").arg(n + 1);
                return false;
            }
            if (current.compare(section, Qt::CaseInsensitive) != 0) continue;
            if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
            QString v = line.mid(eq + 1).trimmed();
            if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
            *out = v;
            found = true;
        }
        return found;
    }
};

} // namespace

QString hostSetting(const QString &section, const QString &key)
{
    IniReader ini{hostSettingsFile(), QString()};
    if (!QFileInfo::exists(ini.file)) return QString();
    QString value;
    if (ini.value(section.trimmed(), key.trimmed(), &value)) return value;
    if (!ini.error.isEmpty())
        diagnostics().add(QStringLiteral("The host settings file %1 is malformed, %2; its settings are ignored.")
                              .arg(ini.file, ini.error));
    return QString();
}

host::ApplicationPtr newHostApplication()
{
    return std::make_shared<HostApplication>();
}

} // namespace hostkit
