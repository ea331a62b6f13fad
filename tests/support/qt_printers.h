#pragma once
// Readable QString, QStringList and Variant values in test failure messages (forced into every test source).
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (int i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l.at(i).toStdString() << '"';
    *os << '}';
}

// A variant as its type and text, so that a failed comparison of data list values can be read.
#include "automation/variant.h"
namespace automation {
inline void PrintTo(const Variant &v, std::ostream *os)
{
    *os << v.typeName().toStdString();
    if (!v.isObject() && !v.isNull()) *os << " \"" << v.toTextOr(QString()).toStdString() << '"';
}
} // namespace automation
