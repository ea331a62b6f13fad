#pragma once
// The sample project: a small plant covering every tag type that has a dialog.
// createSampleProject(DIR) writes
//   DIR/projects.ini            [Projects] Sample=DIR/Sample
//   DIR/host.ini                [General] Language=ENG, NetworkPath=DIR/shared/ (kept when it exists)
//   DIR/shared/Help/
//   DIR/Sample/project.db       schema and data
//   DIR/Sample/project.ini      [General] NoEditOfZodePullDownList=0, SpecFieldsInSyncInZode=1; [Database] ConnectType=SQLITE
//   DIR/Sample/docs/            the registered documents' files
// so that COMPONENTDIALOGS_HOME=DIR makes "Sample" a known project.
#include <QString>

namespace hostkit {

inline const QString SampleProjectName = QStringLiteral("Sample");

// Refuses (false, *error) when DIR/Sample exists and is not empty; nothing half-made is left behind.
bool createSampleProject(const QString &dir, QString *error);

} // namespace hostkit
