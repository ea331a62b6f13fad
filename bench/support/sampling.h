#pragma once
// Library and twin measured alternately in one process, reported as medians and their ratio.
#include <QList>
#include <QString>
#include <functional>

namespace bench {

double median(QList<double> values);

struct Medians {
    double library = 0;
    double twin = 0;
    double ratio() const { return twin > 0 ? library / twin : 0; }
};

// rounds pairs of samples; which of the two goes first alternates from round to round, so that neither
// always runs on the other's warm caches.
Medians alternate(int rounds, const std::function<double()> &library, const std::function<double()> &twin);

// The resident set of this process in KiB (from /proc/self/statm), 0 where it cannot be read.
long residentKiB();

// The figures of a run as a table: a row per measurement, printed as it comes and again at the end.
class Report {
public:
    explicit Report(bool markdown) : markdown_(markdown) {}
    void section(const QString &title);
    // A timed row in ms; goal is a short text such as "<= 1.15x" and met says whether the figures meet it.
    void add(const QString &name, const Medians &m, const QString &goal = QString(), int met = -1);
    // A row of other figures (memory).
    void addText(const QString &name, const QString &library, const QString &twin, const QString &ratio,
                 const QString &goal = QString(), int met = -1);
    QString text() const;

private:
    void append(const QString &line);
    bool markdown_;
    QStringList lines_;
};

} // namespace bench
