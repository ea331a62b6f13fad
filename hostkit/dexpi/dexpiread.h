#pragma once
// Reading a Proteus XML file into component records, before anything touches a project. The file is read
// as it streams (memory grows with the file, never more); a document type declaration is refused, so no
// entity is ever expanded and nothing outside the file is fetched.
#include "hostkit/dexpi/dexpirecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace hostkit::dexpi {

// A component the file holds: the record with DEXPI ids where keytags go.
struct Incoming {
    Record record;
    qint64 line = 0;
    qint64 order = 0; // placing order in the project it came from; 0 when the file does not say
    QString element;
    QString dexpiClass;
    bool tagCodeGiven = false;
    bool descriptionGiven = false;
    bool linksGiven = false;
    bool ownFile = false; // carries our own attribute set: its fields are the whole record
};

struct ReadResult {
    bool ok = false;
    QString error; // "FILE:LINE: <Element>: why"
    QList<Incoming> items;
    QStringList skipped; // what the file holds that becomes no component, and why
    QString project;     // the project a file of ours was exported from ("" for another tool's)
};

ReadResult readDexpi(const QByteArray &data, const QString &fileName);

} // namespace hostkit::dexpi
