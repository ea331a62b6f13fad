#include "hostkit/docviewer.h"

#include "hostkit/translator.h"

#include <ComponentDialogs/forms/answerer.h>
#include <ComponentDialogs/forms/platform.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

namespace hostkit {

namespace {

QString hostText(const QString &text) { return sharedTranslator()->tr(text); }

void cannotOpen(const QString &fileName)
{
    forms::MsgBox(hostText(QStringLiteral("Cannot open document [%1].")).arg(fileName), forms::vbExclamation);
}

// Types that the desktop runs rather than shows, whatever the file holds: desktop entries, shell scripts,
// self-running images, and the program and script types of other systems, which a compatibility layer
// may run.
bool isLauncherName(const QString &fileName)
{
    static const QStringList suffixes{
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"),     QStringLiteral("ksh"), QStringLiteral("run"),  QStringLiteral("appimage"),
        QStringLiteral("exe"),     QStringLiteral("msi"), QStringLiteral("bat"),  QStringLiteral("cmd"),
        QStringLiteral("com"),     QStringLiteral("scr"), QStringLiteral("pif"),  QStringLiteral("ps1"),
        QStringLiteral("vbs"),     QStringLiteral("vbe"), QStringLiteral("wsf"),  QStringLiteral("hta"),
        QStringLiteral("cpl"),     QStringLiteral("jar"), QStringLiteral("jnlp"),
    };
    return suffixes.contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

// A program by its content: an ELF or a Windows executable, a script that names its interpreter, or a
// desktop entry under another name.
bool holdsAProgram(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false; // what cannot be read cannot be run as a script either
    const QByteArray head = file.read(4096);
    if (head.startsWith("\x7f"
                        "ELF")
        || head.startsWith("#!"))
        return true;
    // A Windows program: the MZ header points at the PE signature (a text that merely begins "MZ" is not).
    if (head.startsWith("MZ") && head.size() >= 0x40) {
        const auto at = qFromLittleEndian<quint32>(head.constData() + 0x3c);
        if (at <= quint32(head.size() - 4) && head.mid(at, 4) == QByteArray("PE\0\0", 4)) return true;
    }
    QByteArray text = head;
    if (text.startsWith("\xef\xbb\xbf")) text.remove(0, 3);
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
        return trimmed == "[Desktop Entry]";
    }
    return false;
}

// A file that would start a program when handed to the desktop: by its name, its content, or
// its execute bits when it has no type. A link is judged by its own name and by the file it leads to.
bool wouldRunAProgram(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString target = info.canonicalFilePath();
    if (isLauncherName(fileName) || isLauncherName(target)) return true;
    // Shared folders often mark every file executable, so the bits speak only for a file with no type.
    const bool executable =
        info.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    if (executable && QFileInfo(target).suffix().isEmpty()) return true;
    return holdsAProgram(target);
}

} // namespace

void DocumentViewer::View(const QString &fileName, const automation::Variant &, bool)
{
    if (fileName.trimmed().isEmpty() || !QFileInfo(fileName).isFile()) {
        cannotOpen(fileName);
        return;
    }
    // A document's file may come from anyone who can write to the project's folders: the desktop would run
    // a program as readily as it shows a drawing.
    if (wouldRunAProgram(fileName)) {
        forms::MsgBox(hostText(QStringLiteral("Document [%1] was not opened: it would run a program.")).arg(fileName),
                      forms::vbExclamation);
        return;
    }
    const QJsonObject answer = forms::answerer().prompt(
        QStringLiteral("document-viewer"), QJsonObject{{QStringLiteral("file"), fileName}}, [&] {
            const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
            return QJsonObject{{QStringLiteral("opened"), opened}};
        });
    if (answer.contains(QStringLiteral("opened")) && !answer.value(QStringLiteral("opened")).toBool())
        cannotOpen(fileName);
}

host::DocViewerPtr newDocumentViewer() { return std::make_shared<DocumentViewer>(); }

} // namespace hostkit
