/*
 * Turns timing samples into medians, reads the resident memory of the process and lays results out
 * as a table. alternate() passes both of its sample lists through median(), and the resulting pair
 * is what Report::add formats. Table lines go through append(), which prints them at once and
 * keeps them for text(). A section has to be started before its rows, since add and addFigures
 * stamp the latest title into the JSON rows.
 */
#include "sampling.h"

#include <QFile>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace bench {

// The list is taken by value, so sorting leaves the caller's samples in their order. {4, 1, 3, 2}
// sorts to 1, 2, 3, 4 and gives (2 + 3) / 2 = 2.5.
double median(QList<double> values)
{
    if (values.isEmpty()) return 0;
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

Medians alternate(int rounds, const std::function<double()> &library, const std::function<double()> &twin)
{
    QList<double> lib, tw;
    for (int round = 0; round < rounds; ++round) {
        // Four rounds run library, twin, twin, library, library, twin, twin, library. With no
        // rounds both lists stay empty and both medians are 0.
        if (round % 2) {
            tw.append(twin());
            lib.append(library());
        } else {
            lib.append(library());
            tw.append(twin());
        }
    }
    return {median(lib), median(tw)};
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2) return 0;
    // The second field of statm counts resident pages, not bytes. With 4096-byte pages the factor
    // is 4, so 2500 pages give 10000 KiB.
    return fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

namespace {

// Two decimals below 10 and one from there on: 3.14159 becomes 3.14 and 12.34 becomes 12.3.
QString ms(double value) { return QString::number(value, 'f', value < 10 ? 2 : 1); }
// A negative met means that no goal was judged, and the cell stays empty.
QString verdict(int met) { return met < 0 ? QString() : met ? QStringLiteral("met") : QStringLiteral("MISSED"); }

} // namespace

void Report::append(const QString &line)
{
    lines_ << line;
    std::fprintf(stdout, "%s\n", qPrintable(line));
    // Flushed after each line so that progress shows during a long run even when stdout is a pipe
    // or a file.
    std::fflush(stdout);
}

void Report::section(const QString &title)
{
    section_ = title;
    if (markdown_) {
        append(QString());
        append(QStringLiteral("| %1 | library | twin | ratio | goal | |").arg(title));
        append(QStringLiteral("|---|---:|---:|---:|---|---|"));
    } else {
        append(QString());
        append(QStringLiteral("%1  %2  %3  %4  %5")
                   .arg(title, -44)
                   .arg(QStringLiteral("library"), 10)
                   .arg(QStringLiteral("twin"), 10)
                   .arg(QStringLiteral("ratio"), 7)
                   .arg(QStringLiteral("goal")));
    }
}

namespace {

QString line(bool markdown, const QString &name, const QString &library, const QString &twin, const QString &ratio,
             const QString &goal, int met)
{
    if (markdown)
        return QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |").arg(name, library, twin, ratio, goal, verdict(met));
    return QStringLiteral("%1  %2  %3  %4  %5 %6")
        .arg(name, -44)
        .arg(library, 10)
        .arg(twin, 10)
        .arg(ratio, 7)
        .arg(goal, verdict(met));
}

} // namespace

void Report::add(const QString &name, const Medians &m, const QString &goal, int met)
{
    append(line(markdown_, name, ms(m.library) + QStringLiteral(" ms"), ms(m.twin) + QStringLiteral(" ms"),
                QString::number(m.ratio(), 'f', 2), goal, met));
    // The JSON row keeps the unrounded medians; the ratio and the verdict appear only in the
    // printed line.
    rows_.append(QJsonObject{{QStringLiteral("section"), section_},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("library"), m.library},
                             {QStringLiteral("twin"), m.twin},
                             {QStringLiteral("unit"), QStringLiteral("ms")},
                             {QStringLiteral("goal"), goal}});
}

void Report::addFigures(const QString &name, double library, double twin, const QString &unit, const QString &goal,
                        int met)
{
    append(line(markdown_, name, QStringLiteral("%1 %2").arg(library).arg(unit),
                QStringLiteral("%1 %2").arg(twin).arg(unit), QString(), goal, met));
    // The figures are stored as plain numbers with the unit beside them, while the printed row
    // leaves its ratio cell empty.
    rows_.append(QJsonObject{{QStringLiteral("section"), section_},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("library"), library},
                             {QStringLiteral("twin"), twin},
                             {QStringLiteral("unit"), unit},
                             {QStringLiteral("goal"), goal}});
}

QString Report::text() const { return lines_.join(QLatin1Char('\n')); }

} // namespace bench
