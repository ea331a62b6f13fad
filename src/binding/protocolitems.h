#pragma once
// Data list items the binding engine treats apart from the fields it shows, named once here for the
// engine and the subsystems and dialogs that read or write them too.
#include <QString>

namespace ZodeUtil::items {

// The component's key, by which its rows are found.
inline const QString KEYTAG = QStringLiteral("KEYTAG");
// The tag codes of the component's number, written to its tag register row.
inline const QString TAG_CODE = QStringLiteral("TAG_CODE");
// A process line's runs are nested entries of this field; selecting one empties the to/from list.
inline const QString RUN_ID = QStringLiteral("RUN_ID");

} // namespace ZodeUtil::items
