#include "hostkit/diagnostics.h"

#include <QtDebug>

namespace hostkit {

void DiagnosticLog::add(const QString &message)
{
    // A long-running host must not grow without bound.
    constexpr int Keep = 1000;
    if (entries_.size() >= Keep) entries_.removeFirst();
    entries_.append(message);
    if (echo_) qWarning().noquote() << message;
}

DiagnosticLog &diagnostics()
{
    static DiagnosticLog log;
    return log;
}

} // namespace hostkit
