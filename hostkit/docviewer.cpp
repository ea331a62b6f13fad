/*
 * Hands an existing document file to the desktop's application by way of the forms answerer, and
 * tells the user when the path is no file or the answer reports that the opening failed.
 */
#include "hostkit/docviewer.h"

#include "forms/answerer.h"
#include "forms/platform.h"
#include "hostkit/translator.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace hostkit {

static void cannotOpen(const QString &fileName)
{
    forms::MsgBox(sharedTranslator()->tr(QStringLiteral("Cannot open document [%1].")).arg(fileName),
                  forms::vbExclamation);
}

void DocumentViewer::View(const QString &fileName, const automation::Variant &, bool)
{
    if (fileName.trimmed().isEmpty() || !QFileInfo(fileName).isFile()) {
        cannotOpen(fileName);
        return;
    }
    // The desktop call is wrapped in the callback given to prompt, which decides the answer read
    // below.
    const QJsonObject answer = forms::answerer().prompt(
        QStringLiteral("document-viewer"), QJsonObject{{QStringLiteral("file"), fileName}}, [&] {
            const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
            return QJsonObject{{QStringLiteral("opened"), opened}};
        });
    // An answer that lacks "opened" brings no message, so a missing entry is not taken for a
    // failure.
    if (answer.contains(QStringLiteral("opened")) && !answer.value(QStringLiteral("opened")).toBool())
        cannotOpen(fileName);
}

host::DocViewerPtr newDocumentViewer() { return std::make_shared<DocumentViewer>(); }

} // namespace hostkit
