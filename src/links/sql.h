#pragma once
// Every text value reaches SQL through SqlText: single quotes, inner quotes doubled.
#include <QString>

namespace ZodeUtil {

QString SqlText(const QString &value);
// Whether a name taken from data can stand in a statement as a plain identifier.
bool IsPlainIdentifier(const QString &name);

} // namespace ZodeUtil
