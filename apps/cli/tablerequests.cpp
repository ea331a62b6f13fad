// Export and import requests over the host kit's table exchange.
#include "tablerequests.h"

#include <ComponentDialogs/entry/componentdialogs.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace cli {

namespace {

// The same "ok" member that a successful answer has, so a caller tests one name in both cases.
QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// A cell without a value becomes JSON null, which keeps it apart from an empty text.
QJsonValue cellJson(const hostkit::TableCell &cell) { return cell ? QJsonValue(*cell) : QJsonValue(QJsonValue::Null); }

// A member that is absent, or a text / an array of texts.
bool textsOf(const QJsonObject &request, const QString &name, QStringList *out, QString *error)
{
    // An absent or null member succeeds and leaves *out as it was, so the caller's empty list
    // stands for "not given".
    const QJsonValue v = request.value(name);
    if (v.isUndefined() || v.isNull()) return true;
    if (v.isString()) {
        *out << v.toString();
        return true;
    }
    if (!v.isArray()) {
        *error = QStringLiteral("\"%1\" must be a text or an array of texts").arg(name);
        return false;
    }
    for (const QJsonValue &e : v.toArray()) {
        // Whole numbers are taken inside an array, so [101, "102"] gives "101" and "102". A number
        // on its own, outside an array, is refused above.
        if (!e.isString() && !e.isDouble()) {
            *error = QStringLiteral("\"%1\" must be an array of texts").arg(name);
            return false;
        }
        *out << (e.isString() ? e.toString() : QString::number(e.toInteger()));
    }
    return true;
}

// Absent and null both return true with *value untouched. A caller that requires the member must
// therefore test for an empty text itself, as exportTable does for "tagType" and "path".
bool textOf(const QJsonObject &request, const QString &name, QString *value, QString *error)
{
    const QJsonValue v = request.value(name);
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) {
        *error = QStringLiteral("\"%1\" must be a text").arg(name);
        return false;
    }
    *value = v.toString();
    return true;
}

// Carries a dialog's field over to a table column together with its limits, so the table exchange
// gets the same length, choice and read-only settings as the dialog describes.
hostkit::TableColumn columnOf(const ComponentDialogs::DescribedField &f)
{
    hostkit::TableColumn c;
    c.item = f.item;
    c.caption = f.label;
    c.kind = f.kind;
    c.maxLength = f.maxLength;
    c.choiceOnly = f.choiceOnly;
    c.readOnly = f.readOnly;
    return c;
}

// Starts from "ok" true; importTable overwrites that member if storing fails later. Each change
// carries three values: the one in the project now, the one at the time of the export, and the one
// the file asks for.
QJsonObject previewJson(const hostkit::ImportPreview &p)
{
    QJsonArray changes, refused;
    for (const hostkit::ImportChange &c : p.changes)
        changes.append(QJsonObject{{QStringLiteral("id"), c.id},
                                   {QStringLiteral("line"), c.line},
                                   {QStringLiteral("keytag"), c.keytag},
                                   {QStringLiteral("tagNo"), c.tagNo},
                                   {QStringLiteral("item"), c.item},
                                   {QStringLiteral("caption"), c.caption},
                                   {QStringLiteral("current"), cellJson(c.current)},
                                   {QStringLiteral("exported"), cellJson(c.exported)},
                                   {QStringLiteral("value"), cellJson(c.value)},
                                   {QStringLiteral("conflict"), c.conflict}});
    for (const hostkit::ImportRefusal &r : p.refused)
        refused.append(QJsonObject{{QStringLiteral("line"), r.line},
                                   {QStringLiteral("keytag"), r.keytag},
                                   {QStringLiteral("tagNo"), r.tagNo},
                                   {QStringLiteral("item"), r.item},
                                   {QStringLiteral("value"), cellJson(r.value)},
                                   {QStringLiteral("reason"), r.reason}});
    // The casts give the counts one fixed integer type that QJsonValue takes.
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("path"), p.path},
                       {QStringLiteral("tagType"), p.tagType},
                       {QStringLiteral("rows"), qint64(p.rows)},
                       {QStringLiteral("changes"), changes},
                       {QStringLiteral("refused"), refused},
                       {QStringLiteral("keptFromProject"), qint64(p.keptFromProject)}};
}

} // namespace

// Gathers the fields outside the tabs first, then those of each tab in turn, and hands them to the
// host kit, which makes the final list for this project and tag type. Export and import both come
// through here, so they work from the same columns.
QList<hostkit::TableColumn> tableColumnsFor(hostkit::ProjectDatabase &db, const QString &tagType,
                                            const QString &dialogName)
{
    const ComponentDialogs::DialogDescription d = ComponentDialogs::describe(dialogName);
    // A description without a form ends in an empty list; exportTable reports that as a tag type
    // with no dialog to show.
    if (d.form.isEmpty()) return {};
    QList<hostkit::TableColumn> described;
    for (const auto &f : d.frameFields) described << columnOf(f);
    for (const auto &tab : d.tabs)
        for (const auto &f : tab.fields) described << columnOf(f);
    return hostkit::tableColumns(db, tagType, described);
}

// Checks the request, finds the columns, turns tag numbers into keytags, reads the table and then
// writes the file. Each failure returns at once with a text that begins with "export: ".
QJsonObject exportTable(hostkit::ProjectDatabase &db, const QJsonObject &request,
                        const std::function<QString(const QString &)> &dialogNameOf)
{
    QString tagType, path, error;
    QStringList keytags, tagNos;
    // The checks stop at the first member of the wrong type, so error holds the message for that
    // one.
    if (!textOf(request, QStringLiteral("tagType"), &tagType, &error)
        || !textOf(request, QStringLiteral("path"), &path, &error)
        || !textsOf(request, QStringLiteral("keytags"), &keytags, &error)
        || !textsOf(request, QStringLiteral("tagNos"), &tagNos, &error))
        return failure(QStringLiteral("export: ") + error);
    if (tagType.trimmed().isEmpty()) return failure(QStringLiteral("export: \"tagType\" is required"));
    if (path.isEmpty()) return failure(QStringLiteral("export: \"path\" is required"));
    // From here on one spelling is used for the dialog lookup, the read and the answer: " pump "
    // becomes "PUMP".
    tagType = tagType.trimmed().toUpper();
    const QList<hostkit::TableColumn> columns = tableColumnsFor(db, tagType, dialogNameOf(tagType));
    if (columns.isEmpty())
        return failure(QStringLiteral("export: the tag type %1 has no dialog whose fields a table shows").arg(tagType));
    // The table is read by keytag, so tag numbers are looked up first and added to the keytags
    // already given; a request may use both.
    if (!tagNos.isEmpty()) {
        const QList<hostkit::ComponentRow> rows = hostkit::listComponents(db, &error);
        if (!error.isEmpty()) return failure(QStringLiteral("export: ") + error);
        for (const QString &number : tagNos) {
            QString found;
            // The tag number must match exactly, the tag type in either case. The same number
            // under another tag type does not count.
            for (const hostkit::ComponentRow &row : rows)
                if (row.tagNo == number && row.tagType.compare(tagType, Qt::CaseInsensitive) == 0) found = row.keytag;
            // One unknown number refuses the whole export before the file is written, so a
            // mistyped number cannot pass as a shorter table.
            if (found.isEmpty())
                return failure(
                    QStringLiteral("export: the project has no %1 with tag number \"%2\"").arg(tagType, number));
            keytags << found;
        }
    }
    hostkit::ComponentTable table;
    // The table is read completely before writing starts, so a failed read leaves the output path
    // alone.
    if (!hostkit::readComponentTable(db, tagType, columns, keytags, &table, &error))
        return failure(QStringLiteral("export: ") + error);
    if (!hostkit::writeComponentTable(table, path, &error)) return failure(QStringLiteral("export: ") + error);
    QJsonArray items;
    for (const hostkit::TableColumn &c : columns) items.append(c.item);
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("tagType"), tagType},
                       {QStringLiteral("rows"), qint64(table.rows.size())},
                       {QStringLiteral("columns"), items}};
}

// Turns the accept list into change ids. An entry is "all", an id, a row (tag number or keytag) or
// ROW:ITEM. The set removes duplicates, so "4" and a row that contains change 4 select it once.
bool acceptedChanges(const hostkit::ImportPreview &preview, const QStringList &accept, QList<int> *ids, QString *error)
{
    QSet<int> chosen;
    for (const QString &entry : accept) {
        const QString e = entry.trimmed();
        if (e.isEmpty()) continue;
        bool any = false;
        if (e.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
            // "all" leaves conflicts out; a conflicting change is stored only when an entry names
            // it by id, row or cell. It also skips the check for a match, so "all" on an import
            // without changes is no error.
            for (const hostkit::ImportChange &c : preview.changes)
                if (!c.conflict) chosen.insert(c.id);
            continue;
        }
        bool isId = false;
        // A number is tried both as an id and as a row. "12" selects change 12 and also every
        // change of the row with tag number 12.
        const int id = e.toInt(&isId);
        // Split at the last colon, so "A:B:FLOW" is item FLOW of row "A:B". An entry without a
        // colon, or with its only colon in front, is taken whole as a row; one that ends in a
        // colon has an empty item and selects the whole row.
        const int colon = e.lastIndexOf(QLatin1Char(':'));
        const QString row = colon > 0 ? e.left(colon) : e;
        const QString item = colon > 0 ? e.mid(colon + 1) : QString();
        for (const hostkit::ImportChange &c : preview.changes) {
            const bool rowFits = c.tagNo == row || c.keytag == row;
            const bool fits =
                (isId && c.id == id) || (rowFits && (item.isEmpty() || c.item.compare(item, Qt::CaseInsensitive) == 0));
            if (fits) {
                chosen.insert(c.id);
                any = true;
            }
        }
        // One entry that fits nothing refuses the list; *ids is then left unset.
        if (!any) {
            *error = QStringLiteral("\"%1\" names no change of the import").arg(e);
            return false;
        }
    }
    *ids = QList<int>(chosen.cbegin(), chosen.cend());
    // A QSet has no fixed order; sorting makes the ids ascending and the answer the same from run
    // to run.
    std::sort(ids->begin(), ids->end());
    return true;
}

// Previews the file, settles which changes are accepted, and stores them unless it is a dry run. A
// failure up to the accept list gives a bare error; a failure to store gives the error together
// with the preview.
QJsonObject importTable(hostkit::ProjectDatabase &db, const QJsonObject &request,
                        const std::function<QString(const QString &)> &dialogNameOf)
{
    QString path, tagType, error;
    QStringList accept;
    if (!textOf(request, QStringLiteral("path"), &path, &error)
        || !textOf(request, QStringLiteral("tagType"), &tagType, &error)
        || !textsOf(request, QStringLiteral("accept"), &accept, &error))
        return failure(QStringLiteral("import: ") + error);
    // Any other type is refused, because toBool would read a text such as "true" as false and the
    // changes would be stored.
    const QJsonValue dry = request.value(QStringLiteral("dryRun"));
    if (!dry.isUndefined() && !dry.isNull() && !dry.isBool())
        return failure(QStringLiteral("import: \"dryRun\" must be true or false"));
    if (path.isEmpty()) return failure(QStringLiteral("import: \"path\" is required"));
    hostkit::ImportPreview preview;
    // The tag type is known only from the preview's side, so the columns are passed as a function
    // of it. It captures by reference and is used just within this call.
    const auto columnsOf = [&](const QString &type) { return tableColumnsFor(db, type, dialogNameOf(type)); };
    if (!hostkit::previewImport(db, path, tagType, columnsOf, &preview, &error))
        return failure(QStringLiteral("import: ") + error);
    QList<int> ids;
    // Settled before anything is stored, so a wrong entry leaves the project as it was.
    if (!acceptedChanges(preview, accept, &ids, &error)) return failure(QStringLiteral("import: ") + error);
    QJsonObject answer = previewJson(preview);
    if (request.value(QStringLiteral("withText")).toBool())
        answer.insert(QStringLiteral("previewText"), previewText(preview));
    QJsonArray accepted;
    for (int id : ids) accepted.append(id);
    answer.insert(QStringLiteral("accepted"), accepted);
    const bool dryRun = dry.toBool(false);
    answer.insert(QStringLiteral("dryRun"), dryRun);
    // Both cases are successes with an empty "stored"; "accepted" still tells what a real run
    // would store.
    if (dryRun || ids.isEmpty()) {
        answer.insert(QStringLiteral("stored"), QJsonArray());
        return answer;
    }
    const hostkit::StoreResult stored = hostkit::applyImport(db, preview, ids);
    // The answer keeps its preview and accepted ids; only "ok" is turned to false, with the error
    // and an empty "stored" added.
    if (!stored.ok) {
        answer.insert(QStringLiteral("ok"), false);
        answer.insert(QStringLiteral("error"), QStringLiteral("import: ") + stored.error);
        answer.insert(QStringLiteral("stored"), QJsonArray());
        return answer;
    }
    answer.insert(QStringLiteral("stored"), accepted);
    return answer;
}

// QJsonDocument takes an array or an object at the top, so the value is wrapped in an array and
// the two brackets are cut off again: [12.5] gives 12.5, and ["a"] gives "a" with its quotes. The
// quotes keep a text "Null" apart from a missing value.
QString shownCell(const hostkit::TableCell &cell)
{
    if (!cell) return QStringLiteral("Null");
    const QByteArray json = QJsonDocument(QJsonArray{*cell}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

QString previewText(const hostkit::ImportPreview &p)
{
    int conflicts = 0;
    for (const hostkit::ImportChange &c : p.changes) conflicts += c.conflict ? 1 : 0;
    const auto count = [](qsizetype n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    // A first line reads like "PUMP from pumps.csv: 12 rows, 3 changes (1 conflict), 0 refused".
    QString out = QStringLiteral("%1 from %2: %3, %4 (%5), %6 refused\n")
                      .arg(p.tagType, p.path, count(p.rows, "row", "rows"),
                           count(p.changes.size(), "change", "changes"), count(conflicts, "conflict", "conflicts"))
                      .arg(p.refused.size());
    // The leading number is the id that an accept list can name. A row is shown by its tag number,
    // or by its keytag when it has none; both are accepted as row names.
    for (const hostkit::ImportChange &c : p.changes) {
        out += QStringLiteral("  %1  line %2  %3 %4: %5 -> %6")
                   .arg(c.id)
                   .arg(c.line)
                   .arg(c.tagNo.isEmpty() ? c.keytag : c.tagNo, c.item, shownCell(c.current), shownCell(c.value));
        if (c.conflict)
            out += QStringLiteral("  CONFLICT: changed in the project since the export (exported %1)")
                       .arg(shownCell(c.exported));
        out += QLatin1Char('\n');
    }
    if (!p.refused.isEmpty()) out += QStringLiteral("Refused:\n");
    for (const hostkit::ImportRefusal &r : p.refused) {
        QString where = QStringLiteral("line %1").arg(r.line);
        if (!r.keytag.isEmpty()) where += QLatin1Char(' ') + (r.tagNo.isEmpty() ? r.keytag : r.tagNo);
        if (!r.item.isEmpty()) where += QLatin1Char(' ') + r.item;
        if (r.value) where += QStringLiteral(" ") + shownCell(r.value);
        out += QStringLiteral("  %1: %2\n").arg(where, r.reason);
    }
    if (p.keptFromProject > 0)
        out += QStringLiteral("%1 cells changed in the project since the export and not in the file are kept.\n")
                   .arg(p.keptFromProject);
    return out;
}

} // namespace cli
