// Export and import in the browser.
#include "tableexchange.h"

#include "browserwindow.h"
#include "importpreview.h"
#include "uitext.h"

#include <ComponentDialogs/entry/componentdialogs.h>
#include <ComponentDialogs/forms/platform.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QProgressDialog>

namespace browser {

namespace {

// Carries over just what a table needs to know of a dialog field; tableColumnsOf hands the results
// to the host kit, which settles the final columns.
hostkit::TableColumn columnOf(const ComponentDialogs::DescribedField &f)
{
    hostkit::TableColumn c;
    c.item = f.item;
    c.caption = f.label;
    c.kind = f.kind;
    c.maxLength = f.maxLength;
    c.choiceOnly = f.choiceOnly;
    c.readOnly = f.readOnly;
    return c;
}

// The returned function keeps a reference to the window, so it must not be used after the window
// is gone. Both menu functions use it only within their own call.
DialogNameOf dialogNamesOf(const BrowserWindow &window)
{
    return [&window](const QString &tagType) { return window.dialogNameFor(tagType); };
}

void prepare(QProgressDialog &progress, const QString &title)
{
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    // One dialog serves reading and then writing. With the automatic reset and close left on,
    // reaching the maximum in the first phase would already hide it.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // Shows the dialog without Qt's usual delay, so Cancel is within reach from the start.
    progress.setMinimumDuration(0);
    progress.setValue(0);
}

QString fileFilter() { return uiText(QStringLiteral("Tables (*.csv *.xlsx);;CSV files (*.csv);;Workbooks (*.xlsx)")); }

} // namespace

// The callback borrows the dialog, which must outlive it. A false result asks the running work to
// stop.
hostkit::TableProgress progressOf(QProgressDialog &progress)
{
    return [&progress](qsizetype done, qsizetype total) {
        // A total of 0 means no count is known yet: the bar stays as it is, but events are still
        // handled and a cancel is still noticed.
        if (total > 0) {
            // The bar counts in int, so larger figures are capped: a total of 3,000,000,000
            // becomes 2,147,483,647.
            progress.setMaximum(int(qMin<qsizetype>(total, INT_MAX)));
            progress.setValue(int(qMin<qsizetype>(done, INT_MAX)));
        }
        // Delivers a waiting click on Cancel before the flag is read; the work runs on this same
        // thread, so the click would otherwise go unseen.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
}

QList<hostkit::TableColumn> tableColumnsOf(hostkit::ProjectDatabase &db, const DialogNameOf &dialogNameOf,
                                           const QString &tagType)
{
    const ComponentDialogs::DialogDescription d = ComponentDialogs::describe(dialogNameOf(tagType));
    // No dialog form gives an empty list, which exportTableTo turns into its error text.
    if (d.form.isEmpty()) return {};
    QList<hostkit::TableColumn> described;
    // Fields of the frame go first, then those of each tab in tab order.
    for (const auto &f : d.frameFields) described << columnOf(f);
    for (const auto &tab : d.tabs)
        for (const auto &f : tab.fields) described << columnOf(f);
    return hostkit::tableColumns(db, tagType, described);
}

bool exportTableTo(hostkit::ProjectDatabase &db, const DialogNameOf &dialogNameOf, const QString &tagType,
                   const QStringList &keytags, const QString &path, QProgressDialog &progress, QString *error)
{
    prepare(progress, uiText(QStringLiteral("Export %1")).arg(tagType));
    progress.setLabelText(uiText(QStringLiteral("Reading the components...")));
    const QList<hostkit::TableColumn> columns = tableColumnsOf(db, dialogNameOf, tagType);
    if (columns.isEmpty()) {
        *error = uiText(QStringLiteral("The tag type %1 has no dialog whose fields a table shows.")).arg(tagType);
        return false;
    }
    const hostkit::TableProgress step = progressOf(progress);
    hostkit::ComponentTable table;
    // The opening step(0, 0) lets the dialog paint and catches an early cancel before anything is
    // read. In that case nothing has filled *error, so the branch below does.
    if (!step(0, 0) || !hostkit::readComponentTable(db, tagType, columns, keytags, &table, error, step)) {
        if (progress.wasCanceled()) *error = uiText(QStringLiteral("The export was cancelled; nothing was written."));
        return false;
    }
    progress.setLabelText(uiText(QStringLiteral("Writing %1...")).arg(path));
    if (!hostkit::writeComponentTable(table, path, error, step)) {
        if (progress.wasCanceled()) *error = uiText(QStringLiteral("The export was cancelled; nothing was written."));
        return false;
    }
    return true;
}

std::unique_ptr<ImportPreviewWindow> previewTableImport(hostkit::ProjectDatabase &db, const DialogNameOf &dialogNameOf,
                                                        const QString &path, QProgressDialog &progress, QWidget *parent,
                                                        QString *error)
{
    prepare(progress, uiText(QStringLiteral("Import")));
    progress.setLabelText(uiText(QStringLiteral("Comparing %1 with the project...")).arg(path));
    const hostkit::TableProgress step = progressOf(progress);
    hostkit::ImportPreview preview;
    // Holds references to this call's arguments, so it is good only until the function returns.
    // The tag type comes from previewImport, not from the caller.
    const auto columnsOf = [&](const QString &type) { return tableColumnsOf(db, dialogNameOf, type); };
    if (!step(0, 0) || !hostkit::previewImport(db, path, QString(), columnsOf, &preview, error, step)) {
        if (progress.wasCanceled()) *error = uiText(QStringLiteral("The import was cancelled; nothing was stored."));
        return nullptr;
    }
    return std::make_unique<ImportPreviewWindow>(db, std::move(preview), parent);
}

void exportFromMenu(BrowserWindow &window)
{
    const hostkit::ProjectDatabasePtr db = window.project();
    if (!db) return;
    QString tagType = window.kindBox()->currentData().toString();
    // With no single kind chosen, the selected component decides, provided it is among those
    // shown.
    if (tagType.isEmpty()) {
        for (const hostkit::ComponentRow &row : window.shownComponents())
            if (row.keytag == window.selectedKeytag()) tagType = row.tagType;
    }
    if (tagType.isEmpty()) {
        forms::MsgBox(uiText(QStringLiteral("Choose a kind of component, or select a component, to export.")),
                      forms::vbExclamation, window.windowTitle());
        return;
    }
    QStringList keytags;
    // The listing may mix kinds: with 5 components of the selected one's type and 3 of another
    // shown, 5 are exported.
    for (const hostkit::ComponentRow &row : window.shownComponents())
        if (row.tagType == tagType) keytags << row.keytag;
    // Stops here because exportTableTo takes an empty list as no restriction and would export the
    // whole type.
    if (keytags.isEmpty()) return;
    const QString path = QFileDialog::getSaveFileName(&window, uiText(QStringLiteral("Export %1")).arg(tagType),
                                                      tagType.toLower() + QStringLiteral(".xlsx"), fileFilter());
    if (path.isEmpty()) return;
    QProgressDialog progress(&window);
    QString error;
    const bool written = exportTableTo(*db, dialogNamesOf(window), tagType, keytags, path, progress, &error);
    // Automatic closing is off, so the dialog is closed by hand, before any message box. Closing
    // counts as a cancel in Qt, hence only after the result is known.
    progress.close();
    if (!written) forms::MsgBox(error, forms::vbCritical, window.windowTitle());
}

void importFromMenu(BrowserWindow &window)
{
    const hostkit::ProjectDatabasePtr db = window.project();
    if (!db) return;
    const QString path =
        QFileDialog::getOpenFileName(&window, uiText(QStringLiteral("Import Table")), QString(), fileFilter());
    if (path.isEmpty()) return;
    QProgressDialog progress(&window);
    QString error;
    std::unique_ptr<ImportPreviewWindow> preview =
        previewTableImport(*db, dialogNamesOf(window), path, progress, &window, &error);
    progress.close();
    if (!preview) {
        forms::MsgBox(error, forms::vbCritical, window.windowTitle());
        return;
    }
    // Anything but acceptance leaves the listing and the selection as they were.
    if (preview->exec() != QDialog::Accepted) return;
    // The listing and the data list show what was stored.
    const QString selected = window.selectedKeytag();
    // Reopening under the same name reloads the window; the selection, noted beforehand, is put
    // back only if that succeeds.
    if (window.openProject(window.projectName(), &error)) window.selectComponent(selected);
}

} // namespace browser
