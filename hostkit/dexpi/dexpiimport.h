#pragma once
// Import of a Proteus XML file into a project: every component the file holds becomes a component of
// its tag type (nozzles under their equipment, segments under their line), or updates the component that
// an earlier import or export gave the same DEXPI id. The whole file goes in one transaction: a file that
// fails part-way changes nothing. A dry run says what would be added, changed and left, and writes nothing.
#include "hostkit/projectdb.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hostkit::dexpi {

struct PlanEntry {
    enum class Action { Add, Change, Leave };
    Action action = Action::Add;
    QString tagType;
    QString tagNo;
    QString dexpiId;
    QString keytag;
    QStringList changes; // "Edesc: \"old\" -> \"new\"", for a change
};

struct ImportResult {
    bool ok = false;
    QString error;
    QList<PlanEntry> entries;
    QStringList skipped; // what the file holds that became no component, and why
    bool written = false;
    int count(PlanEntry::Action a) const;
    // The plan as lines of text: "add QM_EQPMP P-101 [Pump-1]", "change ...: Edesc ...", "leave ...", "skip ...".
    QString text() const;
};

ImportResult importDexpi(ProjectDatabase &db, const QByteArray &data, const QString &fileName, bool dryRun);
ImportResult importDexpiFile(ProjectDatabase &db, const QString &path, bool dryRun);

} // namespace hostkit::dexpi
