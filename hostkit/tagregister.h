#pragma once
// The tag register as the tag picker offers it: the rows of the tag types a filter names, read with the
// filter in SQL, and kept for each project and filter until the project changes. A change is seen through
// a stamp: on a file SQLite's data version (another connection's commit) with this connection's own count
// of changes, on a server the register's change counter that a trigger keeps.
#include "hostkit/transactions.h"

#include <ComponentDialogs/host/projectdb.h>

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace hostkit {

class ProjectDatabase;

struct TagRow {
    QString keytag, tagNo, tagType, description;
};

// Comma-separated tag-type patterns ("QM_EQ*,QM_PSV*"): "*" stands for any text, everything else is
// literal, case is ignored; an empty filter matches every type. Compiled once for a whole register.
class TagFilter {
public:
    explicit TagFilter(const QString &filter);
    bool matches(const QString &tagType) const;

private:
    QList<QRegularExpression> patterns_;
};

bool matchesTagFilter(const QString &tagType, const QString &filter);

// A WHERE condition on tag_reg that keeps every row the filter matches (and perhaps a few more, which
// TagFilter then drops): each pattern as a LIKE on the upper-cased type. Empty when the filter matches
// everything or is not plain ASCII, which SQL's upper() would not fold as the filter does.
QString tagFilterCondition(const QString &filter);

// The tags a filter offers, by tag number, with what the picker's search and its request need of them.
struct OfferedTags {
    QList<TagRow> rows;
    QList<QString> folded; // each row's shown columns, case-folded, for the search
    QJsonArray tagNumbers; // the rows' tag numbers, as the picker's request lists them
};
using OfferedTagsPtr = std::shared_ptr<const OfferedTags>;
OfferedTagsPtr makeOfferedTags(QList<TagRow> rows);

// The tag register ordered by tag number; false with a reason when it cannot be read.
bool readTagRegister(host::ProjectDB &db, QList<TagRow> *rows, QString *error);
// The rows whose type the filter matches, the filter applied in SQL first.
bool readTagRegister(host::ProjectDB &db, const QString &filter, QList<TagRow> *rows, QString *error);

// The stamp of a project's register: changes whenever the register may have changed; empty when the
// project gives none (a server project without its counter), and then nothing is kept.
QString tagRegisterStamp(const QSqlDatabase &db);
// The server's change counter and its trigger, for a project made without them; a project that cannot take
// them (a role without the right) opens all the same and its picker reads the register every time.
void addTagRegisterStamp(const QSqlDatabase &db);

// What one open project keeps of its register: the offered tags per filter, valid while the stamp holds.
class TagRegisterCache {
public:
    OfferedTagsPtr offered(ProjectDatabase &db, const QString &filter, QString *error);
    void clear();

private:
    QString stamp_;
    QHash<QString, OfferedTagsPtr> byFilter_;
};

// The offered tags of any project database: kept on the host kit's own, read afresh on any other.
OfferedTagsPtr offeredTags(host::ProjectDB &db, const QString &filter, QString *error);

} // namespace hostkit
