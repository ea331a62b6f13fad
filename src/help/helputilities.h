#pragma once
// Opening the library's help file, which lies in the Help folder of the host's shared folder.
#include <QString>

namespace HelpUtilities {

inline const QString HelpFileName = QStringLiteral("dovcom.chm");

// Opens the help file at a context; context 0 opens it at its default topic.
void ShowHelpContext(quintptr window, int context);
void ShowHelpFile(quintptr window);

} // namespace HelpUtilities
