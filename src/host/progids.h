/*
 * Strings for automation::createObject; the help and document-link code casts what it returns to a
 * host interface, and a mismatch gives null.
 */
#pragma once
// ProgIDs under which the host registers its components.
#include <QString>

namespace host::progid {
inline const QString ProjectDB = QStringLiteral("KelProjectDB.ProjectDB");
// Also created for each document entry nested in the data list.
inline const QString Variables = QStringLiteral("KelVariables.Variables");
inline const QString Application = QStringLiteral("KelApplication.OrvelApp");
inline const QString TagService = QStringLiteral("KelTagDisplay3.TagDlg");
inline const QString DocViewer = QStringLiteral("KelDocViewer.Viewer");
inline const QString SpecServer = QStringLiteral("KelSpecEng.KelSpecServer");
} // namespace host::progid
