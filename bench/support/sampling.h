#pragma once
// Library and twin measured alternately in one process, reported as medians and their ratio.
#include <QJsonArray>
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
    // A row of other figures (memory); library and twin are its figures as numbers.
    void addFigures(const QString &name, double library, double twin, const QString &unit,
                    const QString &goal = QString(), int met = -1);
    QString text() const;
    // Every row as {"section", "name", "library", "twin", "goal"} (ms, or kB for memory rows), for tools
    // that put several runs side by side.
    QJsonArray rows() const { return rows_; }

private:
    void append(const QString &line);
    bool markdown_;
    QStringList lines_;
    QString section_;
    QJsonArray rows_;
};

} // namespace bench
