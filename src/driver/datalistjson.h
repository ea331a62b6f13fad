#pragma once
// Data lists as JSON: an ordered array of [name, value] pairs, a value being a string, a number,
// true/false, null or a nested array of pairs (a nested data list). Names repeat freely; order is kept.
//
// Reading takes outside input, so it never throws: it returns the list or an error text that names the
// source, and the line and column or the item that is wrong. Writing throws AutomationError for a value
// that has no JSON form (an object other than a data list, a number that is not finite).
#include "host/variables.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

namespace driver {

// Limits of what is read (docs/data-list-json.md): the top-level list is level 1.
constexpr int MaxDataListDepth = 64;
constexpr qint64 MaxJsonFileSize = qint64(64) << 20;

struct DataListRead {
    host::VariablesPtr list; // null when reading failed
    QString error;           // "pump.json: line 3, column 7: ..." or "pump.json: item 2: ..."
    bool ok() const { return list != nullptr; }
};

// source names the input in error texts (a file name); empty gives "data list". Text that is not valid
// Unicode (bytes that are not UTF-8, an escaped lone surrogate) is refused with its line and column.
DataListRead dataListFromJson(const QByteArray &json, const QString &source = QString());
DataListRead readDataListFile(const QString &path);
// The same from pairs already parsed (a member of a larger document); only the shape is left to check.
DataListRead dataListFromPairs(const QJsonArray &pairs, const QString &source = QString());
// The list read straight from its text when that is plain, well-formed pairs (names and values that are
// texts, small integers, true, false, null or nested lists); null for anything else, which
// dataListFromJson then reads and, where it is wrong, says why.
host::VariablesPtr plainDataList(QByteArrayView json);

QJsonArray dataListToJson(const host::Variables &list);
// One pair per line, nested lists indented; U+FEFF is written as \ufeff, which every JSON reader keeps.
QByteArray dataListToJsonText(const host::Variables &list);
// As jsonText(dataListToJson(list), Compact), written straight from the list without a JSON array between.
QByteArray dataListToCompactJson(const host::Variables &list);
// Writes through a temporary file, so a failure leaves an existing file as it was.
// Returns an error text, empty on success.
QString writeDataListFile(const QString &path, const host::Variables &list);

} // namespace driver
