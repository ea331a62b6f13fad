#pragma once
// The sample plant the benchmarks edit: the project, one component per dialog, and data lists built from
// it (copied afresh for every edit, since Cancel empties the list it was given).
#include "host/variables.h"
#include "hostkit/projectdb.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace bench {

class Plant {
public:
    // Creates the sample project in a temporary folder, or opens the one already made in home.
    explicit Plant(const QString &home = QString());
    QString home() const { return home_; }
    hostkit::ProjectDatabase &db() { return *db_; }
    std::shared_ptr<hostkit::ProjectDatabase> dbPtr() { return db_; }

    bool hasComponent(const QString &tagType) const { return keytagOf_.contains(tagType); }
    // The data list of the sample component of that tag type, as the host builds it.
    host::VariablesPtr dataList(const QString &tagType);
    // Replaces the documents linked to the sample component of that tag type by count registered documents
    // of its own, named "Document 1" and on.
    void linkDocuments(const QString &tagType, int count);

private:
    QTemporaryDir dir_;
    QString home_;
    std::shared_ptr<hostkit::ProjectDatabase> db_;
    QHash<QString, QString> keytagOf_;
};

// A deep copy: nested entries are copied too, so an edit of the copy leaves the original as it was.
host::VariablesPtr copyList(const host::VariablesPtr &list);
// The list with its nozzle entries replaced by count entries modelled on its first nozzle entry, each with
// its own tag, so that the nozzle list shows count rows.
host::VariablesPtr withNozzles(const host::VariablesPtr &list, int count);

} // namespace bench
