#pragma once
// Export of a project's components as a Proteus XML file (DEXPI P&ID, schema 4.1.1): PlantInformation,
// the equipment with their nozzles, the piping network systems with their segments and the piping
// components on them, the instrumentation functions and their loops, off-page connectors, and every
// field of every component (DEXPI attributes where the mapping has one, our own set for the rest).
#include "hostkit/projectdb.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace hostkit::dexpi {

struct ExportOptions {
    QStringList tagTypes; // only these (with their nozzles and runs); all when empty
    QString application;  // PlantInformation's application name and version
    QString applicationVersion;
    QString date, time; // "" for now; fixed by tests and examples that compare files
};

struct ExportResult {
    bool ok = false;
    QString error;
    int components = 0;
};

ExportResult exportProject(ProjectDatabase &db, QIODevice &out, const ExportOptions &options);
// To a file, written whole or not at all.
ExportResult exportProjectFile(ProjectDatabase &db, const QString &path, const ExportOptions &options);

} // namespace hostkit::dexpi
