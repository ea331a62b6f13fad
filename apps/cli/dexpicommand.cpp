// export-dexpi and import-dexpi: the project's components as a DEXPI (Proteus XML) file, and back.
#include "arguments.h"
#include "commands.h"
#include "output.h"
#include "projectopen.h"

#include "hostkit/dexpi/dexpiexport.h"
#include "hostkit/dexpi/dexpiimport.h"

#include <QCoreApplication>
#include <QFile>

namespace cli {

// Usage errors and help are settled before the application object and the project exist. Stdout
// then carries either the XML alone, when OUT is "-", or the one-line summary of a file export.
int runExportDexpi(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption tagType(QStringLiteral("tag-type"),
                                     QStringLiteral("Only components of this tag type (repeatable)."),
                                     QStringLiteral("T"));
    parser.addOptions({project, tagType});
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The file to write (- for stdout)."));
    switch (parseArguments(parser, args, 1)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    const QString out = parser.positionalArguments().value(0);
    // value(0) is empty both when OUT is missing and when it is given as an empty text, so one
    // test covers the two.
    if (out.isEmpty()) {
        printError(QStringLiteral("export-dexpi: give the file to write (- for stdout)"));
        return ExitError;
    }
    QCoreApplication app(argc, argv);
    const auto db = openProjectOf(QStringLiteral("export-dexpi"), parser, project);
    if (!db) return ExitError;
    hostkit::dexpi::ExportOptions options;
    // A repeated option adds up: --tag-type A --tag-type B gives the list A, B. Without the option
    // the list is empty.
    options.tagTypes = parser.values(tagType);
    options.applicationVersion = QStringLiteral(COMPONENTDIALOGS_VERSION);
    hostkit::dexpi::ExportResult result;
    if (out == QLatin1String("-")) {
        QFile file;
        // Opened on the C handle, which QFile leaves open when it is destroyed.
        if (!file.open(stdout, QIODevice::WriteOnly)) {
            printError(QStringLiteral("export-dexpi: stdout cannot be written"));
            return ExitError;
        }
        result = hostkit::dexpi::exportProject(*db, file, options);
        // Text still in the buffer may fail to go out only at the flush, so a failed flush turns a
        // successful result into an error before result.ok is tested below.
        if (result.ok && !file.flush()) result = {false, QStringLiteral("stdout cannot be written"), 0};
    } else {
        result = hostkit::dexpi::exportProjectFile(*db, out, options);
    }
    if (!result.ok) {
        printError(QStringLiteral("export-dexpi: ") + result.error);
        return ExitError;
    }
    // With "-" a summary would end up inside the XML. The path is filled in last, so a path
    // containing "%1" is not taken for a placeholder.
    if (out != QLatin1String("-")
        && !printOut(QStringLiteral("exported %1 components to %2\n").arg(result.components).arg(out))) {
        printError(QStringLiteral("export-dexpi: the summary could not be written to stdout"));
        return ExitError;
    }
    return ExitOk;
}

// The import and its dry run take the same path and print the same plan; only the flag handed to
// importDexpiFile and the first words of the summary differ.
int runImportDexpi(int &argc, char **argv, const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption project(QStringLiteral("project"), QStringLiteral("The project."), QStringLiteral("P"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Say what the import would add, change and leave; write nothing."));
    parser.addOptions({project, dryRun});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The DEXPI file to import."));
    switch (parseArguments(parser, args, 1)) {
    case Parsed::Help: return ExitOk;
    case Parsed::Error: return ExitError;
    case Parsed::Run: break;
    }
    const QString file = parser.positionalArguments().value(0);
    if (file.isEmpty()) {
        printError(QStringLiteral("import-dexpi: give the DEXPI file to import"));
        return ExitError;
    }
    QCoreApplication app(argc, argv);
    const auto db = openProjectOf(QStringLiteral("import-dexpi"), parser, project);
    if (!db) return ExitError;
    const auto result = hostkit::dexpi::importDexpiFile(*db, file, parser.isSet(dryRun));
    if (!result.ok) {
        printError(QStringLiteral("import-dexpi: ") + result.error + QStringLiteral("; nothing was imported"));
        return ExitError;
    }
    using Action = hostkit::dexpi::PlanEntry::Action;
    // Two added, one changed, none left and three skipped read "imported: 2 added, 1 changed, 0
    // left, 3 skipped". The last part is dropped when nothing was skipped.
    const QString summary =
        QStringLiteral("%1: %2 added, %3 changed, %4 left%5\n")
            .arg(parser.isSet(dryRun) ? QStringLiteral("dry run, nothing written") : QStringLiteral("imported"))
            .arg(result.count(Action::Add))
            .arg(result.count(Action::Change))
            .arg(result.count(Action::Leave))
            .arg(result.skipped.isEmpty() ? QString() : QStringLiteral(", %1 skipped").arg(result.skipped.size()));
    // The import is already over here. An error from this point means that the plan was not shown,
    // not that the import failed, which is why the message lacks "nothing was imported".
    if (!printOut(result.text() + summary)) {
        printError(QStringLiteral("import-dexpi: the plan could not be written to stdout"));
        return ExitError;
    }
    return ExitOk;
}

} // namespace cli
