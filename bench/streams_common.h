#pragma once
// A large project for the stream benchmarks: many streams in the tag register among other tags, and
// streams with many operating-mode records.
#include "hostkit/projectdb.h"
#include "support/syntheticproject.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace bench {

struct StreamProject {
    int streams = 10000;
    int otherTags = 50000;
    int recordsPerBigStream = 1000;
    int bigStreams = 2;       // streams "S-00000" and on carry recordsPerBigStream records each
    int recordsPerStream = 3; // every other stream

    // The project file in dir, opened.
    std::shared_ptr<hostkit::ProjectDatabase> create(const QTemporaryDir &dir) const
    {
        return syntheticProject(dir.filePath(QStringLiteral("streams.db")), [this](QSqlDatabase &c) {
            QSqlQuery q(c);
            q.prepare(QStringLiteral("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE) values (?, ?, ?)"));
            for (int i = 0; i < otherTags; ++i) {
                q.addBindValue(QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("P-%1").arg(i, 5, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("QM_EQPMP"));
                q.exec();
            }
            // Registered in reverse, so that the register's order is not the order of the numbers.
            for (int i = streams - 1; i >= 0; --i) {
                q.addBindValue(QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("S-%1").arg(i, 5, 10, QLatin1Char('0')));
                q.addBindValue(QStringLiteral("QM_STREAM"));
                q.exec();
            }
            QSqlQuery r(c);
            r.prepare(
                QStringLiteral("insert into stream (KEYTAG, STREAM_ID, OPER_MODE, MODE_DESC, FLUID_CODE, FLOW_NORM, "
                               "OPER_PRESS, OPER_TEMP, FLUID_PHAS) values (?, ?, ?, ?, 'HC', ?, 6.5, 45, 'L')"));
            int n = 0;
            for (int i = 0; i < streams; ++i) {
                const int records = i < bigStreams ? recordsPerBigStream : recordsPerStream;
                for (int m = 0; m < records; ++m) {
                    r.addBindValue(QStringLiteral("M%1").arg(++n, 8, 10, QLatin1Char('0')));
                    r.addBindValue(QStringLiteral("S%1").arg(i, 6, 10, QLatin1Char('0')));
                    r.addBindValue(QStringLiteral("Case %1").arg(m + 1));
                    r.addBindValue(QStringLiteral("Operating case %1 of stream %2").arg(m + 1).arg(i));
                    r.addBindValue(1000.0 + m);
                    r.exec();
                }
            }
        });
    }
};

} // namespace bench
