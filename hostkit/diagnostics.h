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
    // Whether entries also go to qWarning (on by default). A program that reports the errors it meets
    // itself turns it off, so that no error is printed twice.
    void setEcho(bool on) { echo_ = on; }

private:
    QStringList entries_;
    bool echo_ = true;
};

DiagnosticLog &diagnostics();

} // namespace hostkit
