// serve's DEXPI requests.
#include "dexpirequests.h"

#include "hostkit/dexpi/dexpiexport.h"
#include "hostkit/dexpi/dexpiimport.h"

#include <QBuffer>
#include <QJsonArray>

namespace cli {

namespace {

// The shape of each refusal in both requests. The caller puts the request's name in front of the
// text.
QJsonObject refused(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

} // namespace

// The request's shape is checked in full before the export starts, so a malformed request writes
// no file. Without "file" the XML is collected in memory and travels in the answer.
QJsonObject exportDexpi(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    hostkit::dexpi::ExportOptions options;
    const QJsonValue types = request.value(QStringLiteral("tagTypes"));
    if (!types.isUndefined() && !types.isArray())
        return refused(QStringLiteral("exportDexpi: \"tagTypes\" must be a list of tag types"));
    // A missing "tagTypes" is undefined and converts to an empty array, so the loop does not run
    // and the option stays an empty list.
    for (const QJsonValue &t : types.toArray()) {
        if (!t.isString()) return refused(QStringLiteral("exportDexpi: \"tagTypes\" must be a list of tag types"));
        options.tagTypes << t.toString();
    }
    options.applicationVersion = QStringLiteral(COMPONENTDIALOGS_VERSION);
    const QJsonValue file = request.value(QStringLiteral("file"));
    // Only leaving "file" out asks for the XML text. A JSON null counts as given, is not a string,
    // and is refused.
    if (!file.isUndefined() && (!file.isString() || file.toString().isEmpty()))
        return refused(QStringLiteral("exportDexpi: \"file\" must be the path of the file to write"));
    hostkit::dexpi::ExportResult result;
    // Declared outside the branch because the answer reads its bytes after the export has
    // returned.
    QBuffer buffer;
    if (file.isString()) {
        result = hostkit::dexpi::exportProjectFile(db, file.toString(), options);
    } else {
        buffer.open(QIODevice::WriteOnly);
        result = hostkit::dexpi::exportProject(db, buffer, options);
    }
    if (!result.ok) return refused(QStringLiteral("exportDexpi: ") + result.error);
    QJsonObject answer{{QStringLiteral("ok"), true}, {QStringLiteral("components"), result.components}};
    if (file.isString())
        answer.insert(QStringLiteral("file"), file);
    else
        answer.insert(QStringLiteral("xml"), QString::fromUtf8(buffer.data()));
    return answer;
}

// Both sources lead to the same kind of result, so the answer is built once for a file and for a
// text. The fields are checked first, and a refusal there leaves the project untouched.
QJsonObject importDexpi(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    const QJsonValue file = request.value(QStringLiteral("file")), xml = request.value(QStringLiteral("xml"));
    // The two sides are equal when both fields are given and when neither is, so exactly one gets
    // past this test. That lets file.isString() alone choose the source further down.
    if (file.isUndefined() == xml.isUndefined())
        return refused(QStringLiteral("importDexpi: give either \"file\" (a path) or \"xml\" (the file's text)"));
    if (!file.isUndefined() && !file.isString())
        return refused(QStringLiteral("importDexpi: \"file\" must be the path of the file to read"));
    if (!xml.isUndefined() && !xml.isString()) return refused(QStringLiteral("importDexpi: \"xml\" must be a text"));
    const QJsonValue dry = request.value(QStringLiteral("dryRun"));
    if (!dry.isUndefined() && !dry.isBool())
        return refused(QStringLiteral("importDexpi: \"dryRun\" must be true or false"));
    // An undefined "dryRun" converts to false, so leaving it out imports for real. The text is
    // handed over as UTF-8 bytes, with "xml" as its name where a file has its path.
    const auto result =
        file.isString() ? hostkit::dexpi::importDexpiFile(db, file.toString(), dry.toBool())
                        : hostkit::dexpi::importDexpi(db, xml.toString().toUtf8(), QStringLiteral("xml"), dry.toBool());
    if (!result.ok)
        return refused(QStringLiteral("importDexpi: ") + result.error + QStringLiteral("; nothing was imported"));
    using Action = hostkit::dexpi::PlanEntry::Action;
    QJsonArray entries;
    // The entries keep the order of the result. An action that is neither Add nor Change is
    // reported as "leave".
    for (const auto &e : result.entries)
        entries.append(QJsonObject{{QStringLiteral("action"), e.action == Action::Add      ? QStringLiteral("add")
                                                              : e.action == Action::Change ? QStringLiteral("change")
                                                                                           : QStringLiteral("leave")},
                                   {QStringLiteral("tagType"), e.tagType},
                                   {QStringLiteral("tagNo"), e.tagNo},
                                   {QStringLiteral("id"), e.dexpiId},
                                   {QStringLiteral("keytag"), e.keytag},
                                   {QStringLiteral("changes"), QJsonArray::fromStringList(e.changes)}});
    // In a dry run the counts and entries are filled from the plan in the same way; "written" is
    // passed on from the result.
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("written"), result.written},
                       {QStringLiteral("added"), result.count(Action::Add)},
                       {QStringLiteral("changed"), result.count(Action::Change)},
                       {QStringLiteral("left"), result.count(Action::Leave)},
                       {QStringLiteral("entries"), entries},
                       {QStringLiteral("skipped"), QJsonArray::fromStringList(result.skipped)}};
}

} // namespace cli
