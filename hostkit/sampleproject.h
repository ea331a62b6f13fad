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

#include <functional>

namespace hostkit {

inline const QString SampleProjectName = QStringLiteral("Sample");

struct ServerConnection;

// Refuses (false, *error) when DIR/Sample exists and is not empty; nothing half-made is left behind.
bool createSampleProject(const QString &dir, QString *error);
// With a server: the data go into the server's database (existing and empty: it is not created here),
// DIR/Sample/project.ini names the server instead of a project.db, and no password is written anywhere.
bool createSampleProject(const QString &dir, const ServerConnection *server, QString *error);

// Told before each step of the writing: step counts from 1 up to steps, text says what is being written.
using SampleProgress = std::function<void(int step, int steps, const QString &text)>;
bool createSampleProject(const QString &dir, const ServerConnection *server, const SampleProgress &progress,
                         QString *error);
// Without components: the sample's tag types and lookup lists only, a fresh project to import into.
bool createSampleProject(const QString &dir, const ServerConnection *server, const SampleProgress &progress,
                         bool withComponents, QString *error);

} // namespace hostkit
