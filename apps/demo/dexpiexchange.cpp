// Importing and exporting DEXPI files from the browser.
#include "dexpiexchange.h"

#include "dexpipreview.h"
#include "uitext.h"

#include "hostkit/dexpi/dexpiexport.h"
#include "hostkit/dexpi/dexpiimport.h"
#include <ComponentDialogs/forms/platform.h>

#include <QFileDialog>

namespace browser {

// Runs importDexpiFile twice on the same path, first with true for a plan and then with false to
// write, with the preview between them. Every way out sets *message first, so message must not be
// null.
bool importDexpiWithPreview(QWidget *parent, hostkit::ProjectDatabase &db, const QString &path, QString *message,
                            const std::function<bool(DexpiPreview &)> &decide)
{
    const auto plan = hostkit::dexpi::importDexpiFile(db, path, true);
    if (!plan.ok) {
        *message = uiText(QStringLiteral("The file cannot be imported: %1")).arg(plan.error);
        return false;
    }
    DexpiPreview preview(plan, path, parent);
    // An empty function tests false, and then the window's own exec() decides. A given decide gets
    // the preview without it being opened here.
    const bool accepted = decide ? decide(preview) : preview.exec() == QDialog::Accepted;
    if (!accepted) {
        *message = uiText(QStringLiteral("Nothing was imported."));
        return false;
    }
    // The project may have changed since the preview; the import says what it did then.
    const auto done = hostkit::dexpi::importDexpiFile(db, path, false);
    if (!done.ok) {
        *message = uiText(QStringLiteral("The file cannot be imported: %1")).arg(done.error);
        return false;
    }
    using Action = hostkit::dexpi::PlanEntry::Action;
    *message = uiText(QStringLiteral("Imported: %1 added, %2 changed, %3 left as they were."))
                   .arg(done.count(Action::Add))
                   .arg(done.count(Action::Change))
                   .arg(done.count(Action::Leave));
    // The result is the written flag, not ok, so askAndImportDexpi picks its icon by whether the
    // project was written.
    return done.written;
}

// Sets *message on success and on failure alike, so the caller can show it without looking at the
// result.
bool exportDexpiTo(hostkit::ProjectDatabase &db, const QString &path, QString *message)
{
    hostkit::dexpi::ExportOptions options;
    options.application = QStringLiteral("component-browser");
    const auto result = hostkit::dexpi::exportProjectFile(db, path, options);
    *message = result.ok ? uiText(QStringLiteral("Exported %1 components to %2.")).arg(result.components).arg(path)
                         : uiText(QStringLiteral("The project cannot be exported: %1")).arg(result.error);
    return result.ok;
}

bool askAndImportDexpi(QWidget *parent, hostkit::ProjectDatabase &db)
{
    const QString path = QFileDialog::getOpenFileName(parent, uiText(QStringLiteral("Import DEXPI")), QString(),
                                                      uiText(QStringLiteral("DEXPI files (*.xml);;All files (*)")));
    // A cancelled file dialog gives an empty path, which ends the command without a message box.
    if (path.isEmpty()) return false;
    QString message;
    const bool written = importDexpiWithPreview(parent, db, path, &message);
    // A preview that was turned down also arrives here as false, so "Nothing was imported." is
    // shown with the exclamation icon.
    forms::MsgBox(message, written ? forms::vbInformation : forms::vbExclamation,
                  uiText(QStringLiteral("Import DEXPI")));
    return written;
}

void askAndExportDexpi(QWidget *parent, hostkit::ProjectDatabase &db)
{
    const QString path = QFileDialog::getSaveFileName(parent, uiText(QStringLiteral("Export DEXPI")), QString(),
                                                      uiText(QStringLiteral("DEXPI files (*.xml)")));
    // Cancelled, as in the import: nothing is written and nothing is said.
    if (path.isEmpty()) return;
    QString message;
    const bool ok = exportDexpiTo(db, path, &message);
    forms::MsgBox(message, ok ? forms::vbInformation : forms::vbCritical, uiText(QStringLiteral("Export DEXPI")));
}

} // namespace browser
