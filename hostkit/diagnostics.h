#pragma once
// The host's diagnostic log: what a host component could not do, in words a developer can act on.
// Kept in memory (tests and the demo read it) and passed to qWarning.
#include <QString>
#include <QStringList>

namespace hostkit {

class DiagnosticLog {
public:
    void add(const QString &message);
    QStringList entries() const { return entries_; }
    QString last() const { return entries_.isEmpty() ? QString() : entries_.last(); }
    void clear() { entries_.clear(); }

private:
    QStringList entries_;
};

DiagnosticLog &diagnostics();

} // namespace hostkit
