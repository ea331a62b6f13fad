#pragma once
// The subcommands of component-dialogs. Each parses its own arguments (args[0] is its name), creates the
// application object it needs and returns an exit code (output.h).
#include <QStringList>

namespace cli {

int runSampleProject(int &argc, char **argv, const QStringList &args);
int runList(int &argc, char **argv, const QStringList &args);
int runEdit(int &argc, char **argv, const QStringList &args);
int runEditMany(int &argc, char **argv, const QStringList &args);
int runScreenshots(int &argc, char **argv, const QStringList &args);
int runStreams(int &argc, char **argv, const QStringList &args);
int runServe(int &argc, char **argv, const QStringList &args);
int runGet(int &argc, char **argv, const QStringList &args);
int runStore(int &argc, char **argv, const QStringList &args);
int runDescribe(int &argc, char **argv, const QStringList &args);
int runExport(int &argc, char **argv, const QStringList &args);
int runImport(int &argc, char **argv, const QStringList &args);
int runExportDexpi(int &argc, char **argv, const QStringList &args);
int runImportDexpi(int &argc, char **argv, const QStringList &args);
int runHistory(int &argc, char **argv, const QStringList &args);
int runUndo(int &argc, char **argv, const QStringList &args);

QString usageText();

} // namespace cli
