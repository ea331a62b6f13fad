// Reading, storing and listing components for a host, over the host kit's component store.
#include "hostrequests.h"

#include "driver/datalistjson.h"
#include "driver/jsontext.h"
#include "hostkit/itemvalues.h"

#include <ComponentDialogs/entry/componentdialogs.h>

#include <QJsonDocument>
#include <QRegularExpression>
#include <functional>

namespace cli {

namespace {

QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// A member that, when present, must be a text.
bool textOf(const QJsonObject &request, const QString &name, QString *value, QString *error)
{
    // An absent or null member leaves *value as the caller had it. The callers here pass empty
    // strings, so for them a missing member and an empty text mean the same.
    const QJsonValue v = request.value(name);
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) {
        *error = QStringLiteral("\"%1\" must be a text").arg(name);
        return false;
    }
    *value = v.toString();
    return true;
}

// The first item in list order under either spelling wins, in any letter case. A list with neither
// gives an empty text, which the answers pass on as an empty "tagNo" and not as a failure.
QString tagNoOf(const host::Variables &list)
{
    for (const host::ItemPtr &item : list.items()) {
        const QString name = item->name();
        if (name.compare(QLatin1String("TAG_NO"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("#TAG_NO"), Qt::CaseInsensitive) == 0)
            return item->value().toTextOr();
    }
    return {};
}

QString tagTypeOf(const host::Variables &list)
{
    for (const host::ItemPtr &item : list.items())
        if (item->name().compare(QLatin1String("^TAG_TYPE"), Qt::CaseInsensitive) == 0) return item->value().toTextOr();
    return {};
}

// The token's content: the keytag and the data list handed out. Null list with *error when it is no token.
host::VariablesPtr readToken(const QJsonValue &token, QString *keytag, QString *error)
{
    const QString bad = QStringLiteral("\"token\" is not a token that get handed out");
    // Only a missing member gets the hint to take a token from get; a null, a number or any other
    // type is told that it is no token.
    if (!token.isString()) {
        *error = token.isUndefined() ? QStringLiteral("\"token\" is required; take it from get") : bad;
        return nullptr;
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        token.toString().toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    QJsonParseError parse;
    // parse is filled only when there are bytes to parse, so after a failed decode it still
    // reports NoError. That is why the check below tests decoded as well.
    const QJsonDocument doc = decoded ? driver::parseJson(*decoded, &parse) : QJsonDocument();
    const QJsonObject o = doc.object();
    if (!decoded || parse.error != QJsonParseError::NoError || !o.value(QStringLiteral("keytag")).isString()
        || !o.value(QStringLiteral("dataList")).isArray()) {
        *error = bad;
        return nullptr;
    }
    // A list that cannot be read back is answered with the general token message, not with
    // read.error, since the caller sees the token as one opaque text and could do nothing with a
    // position inside it.
    const driver::DataListRead read = driver::dataListFromPairs(o.value(QStringLiteral("dataList")).toArray());
    if (!read.ok()) {
        *error = bad;
        return nullptr;
    }
    *keytag = o.value(QStringLiteral("keytag")).toString();
    return read.list;
}

// A dialog's fields as describe answers them: "choices" null where the entries were not read from a project.
QJsonArray describedFields(const QVector<ComponentDialogs::DescribedField> &fields)
{
    QJsonArray out;
    for (const ComponentDialogs::DescribedField &f : fields)
        out.append(QJsonObject{{QStringLiteral("item"), f.item},
                               {QStringLiteral("label"), f.label},
                               {QStringLiteral("kind"), f.kind},
                               {QStringLiteral("maxLength"), f.maxLength},
                               {QStringLiteral("choiceOnly"), f.choiceOnly},
                               {QStringLiteral("choices"),
                                f.hasChoices ? QJsonValue(QJsonArray::fromStringList(f.choices)) : QJsonValue()},
                               {QStringLiteral("readOnly"), f.readOnly}});
    return out;
}

} // namespace

QJsonObject describeDialog(const QString &dialogName, bool projectChoices)
{
    const ComponentDialogs::DialogDescription description = ComponentDialogs::describe(dialogName, projectChoices);
    // The object returned here has no "ok" or "error" member, unlike the refusals of the other
    // requests, so a caller has to test it for being empty.
    if (description.form.isEmpty()) return {};
    QJsonArray tabs;
    for (const ComponentDialogs::DescribedTab &tab : description.tabs)
        tabs.append(QJsonObject{{QStringLiteral("caption"), tab.caption},
                                {QStringLiteral("fields"), describedFields(tab.fields)}});
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("form"), description.form},
                       {QStringLiteral("caption"), description.caption},
                       {QStringLiteral("frameFields"), describedFields(description.frameFields)},
                       {QStringLiteral("tabs"), tabs}};
}

QString storeToken(const QString &keytag, const host::Variables &handedOut)
{
    // The token carries the whole handed-out list and its keytag, so nothing has to be remembered
    // between a get and its store. readToken reads these same two members, so a change of name or
    // encoding here has to be made there too. The URL alphabet without padding keeps +, / and =
    // out of the text.
    const QJsonObject content{{QStringLiteral("keytag"), keytag},
                              {QStringLiteral("dataList"), driver::dataListToJson(handedOut)}};
    return QString::fromLatin1(driver::jsonText(content, QJsonDocument::Compact)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString findComponent(hostkit::ProjectDatabase &db, const QJsonObject &request, QString *error)
{
    QString keytag, tagNo, tagType;
    if (!textOf(request, QStringLiteral("keytag"), &keytag, error)
        || !textOf(request, QStringLiteral("tagNo"), &tagNo, error)
        || !textOf(request, QStringLiteral("tagType"), &tagType, error))
        return {};
    // Comparing the two tests for emptiness refuses both wrong cases at once: neither given (true
    // == true) and both given (false == false). With only tagNo "P-101" it is true == false and
    // the search goes on. An empty text counts as not given.
    if (keytag.isEmpty() == tagNo.isEmpty()) {
        *error = QStringLiteral("give either \"tagNo\" or \"keytag\"");
        return {};
    }
    QString why;
    // Failure is told by the error text and not by an empty list, because a project without
    // components is readable and ends in the "no component" answers below.
    const QList<hostkit::ComponentRow> rows = hostkit::listComponents(db, &why);
    if (!why.isEmpty()) {
        *error = QStringLiteral("the project cannot be read: ") + why;
        return {};
    }
    QStringList found, types;
    for (const hostkit::ComponentRow &row : rows) {
        // A keytag is compared exactly and makes any given tagType irrelevant. A tag number is
        // also compared exactly, letter case included, and is not a pattern as it is in
        // listComponents; only the tag type ignores case.
        if (!keytag.isEmpty()
                ? row.keytag == keytag
                : row.tagNo == tagNo && (tagType.isEmpty() || row.tagType.compare(tagType, Qt::CaseInsensitive) == 0)) {
            found << row.keytag;
            types << row.tagType;
        }
    }
    if (found.isEmpty()) {
        *error = !keytag.isEmpty() ? QStringLiteral("the project has no component with keytag \"%1\"").arg(keytag)
                 : tagType.isEmpty()
                     ? QStringLiteral("the project has no component with tag number \"%1\"").arg(tagNo)
                     : QStringLiteral("the project has no %1 with tag number \"%2\"").arg(tagType, tagNo);
        return {};
    }
    // A tag number may stand in several rows, and picking one could lead a later store to the
    // wrong component. types runs parallel to found so that the message can name the tag types to
    // choose from.
    if (found.size() > 1) {
        *error = QStringLiteral("tag number \"%1\" is held by components of the tag types %2; give \"tagType\" too")
                     .arg(tagNo, types.join(QStringLiteral(", ")));
        return {};
    }
    return found.first();
}

QJsonObject getComponent(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    QString error;
    const QString keytag = findComponent(db, request, &error);
    if (keytag.isEmpty()) return failure(QStringLiteral("get: ") + error);
    const host::VariablesPtr list = hostkit::buildDataList(db, keytag, &error);
    if (!list) return failure(QStringLiteral("get: ") + error);
    // Both "dataList" and "token" are made from the same list, so a later store compares the edit
    // with exactly the values the caller was given.
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("keytag"), keytag},
                       {QStringLiteral("tagType"), tagTypeOf(*list)},
                       {QStringLiteral("tagNo"), tagNoOf(*list)},
                       {QStringLiteral("dataList"), driver::dataListToJson(*list)},
                       {QStringLiteral("token"), storeToken(keytag, *list)}};
}

QJsonObject storeEdited(hostkit::ProjectDatabase &db, const QString &keytag, const host::Variables &handedOut,
                        const host::Variables &edited)
{
    const hostkit::StoreResult result = hostkit::storeChanges(db, keytag, handedOut, edited);
    if (!result.ok) {
        QJsonObject refused = failure(QStringLiteral("store: ") + result.error);
        // Only the first conflict is reported, even when there are more. "tagNo" comes from the
        // handed-out list, so it is the number the caller knows and not one changed in the edit.
        if (result.conflicted())
            refused.insert(QStringLiteral("conflict"),
                           QJsonObject{{QStringLiteral("keytag"), keytag},
                                       {QStringLiteral("tagNo"), tagNoOf(handedOut)},
                                       {QStringLiteral("item"), result.conflicts.first().field},
                                       {QStringLiteral("stored"), result.conflicts.first().stored}});
        return refused;
    }
    QJsonObject stored{{QStringLiteral("ok"), true}, {QStringLiteral("keytag"), keytag}};
    // The list is built again from the project so that the new token holds what is stored now, not
    // what the caller sent. If that fails the store still stands: the answer is ok but lacks
    // "tagNo" and "token", and the caller needs a new get before storing again.
    if (const host::VariablesPtr now = hostkit::buildDataList(db, keytag)) {
        stored.insert(QStringLiteral("tagNo"), tagNoOf(*now));
        stored.insert(QStringLiteral("token"), storeToken(keytag, *now));
    }
    return stored;
}

QJsonObject storeManyEdited(hostkit::ProjectDatabase &db, const QStringList &keytags,
                            const QList<host::VariablesPtr> &handedOut, const QList<host::VariablesPtr> &edited)
{
    QList<hostkit::StoreEdit> edits;
    // The three lists are parallel: the same length, with position n meaning the same component
    // and no null pointers. The edits get raw pointers while handedOut and edited keep ownership,
    // so both must live until storeManyChanges returns.
    for (int n = 0; n < keytags.size(); ++n) edits.append({keytags[n], handedOut[n].get(), edited[n].get()});
    int failedAt = -1;
    const hostkit::StoreResult result = hostkit::storeManyChanges(db, edits, &failedAt);
    if (!result.ok) {
        QJsonObject refused = failure(QStringLiteral("store: ") + result.error);
        // failedAt stays -1 unless the store names the edit that failed, so it is tested before it
        // serves as an index into keytags and handedOut.
        if (result.conflicted() && failedAt >= 0)
            refused.insert(QStringLiteral("conflict"),
                           QJsonObject{{QStringLiteral("keytag"), keytags[failedAt]},
                                       {QStringLiteral("tagNo"), tagNoOf(*handedOut[failedAt])},
                                       {QStringLiteral("item"), result.conflicts.first().field},
                                       {QStringLiteral("stored"), result.conflicts.first().stored}});
        return refused;
    }
    QJsonArray tagNos, tokens;
    // Each keytag adds one entry to both arrays even when its list cannot be built again, so
    // positions keep matching "keytags". If the second of three fails, tagNos reads like ["P-101",
    // "", "P-103"], and the empty token beside it means that component needs a new get.
    for (const QString &keytag : keytags) {
        const host::VariablesPtr now = hostkit::buildDataList(db, keytag);
        tagNos.append(now ? tagNoOf(*now) : QString());
        tokens.append(now ? storeToken(keytag, *now) : QString());
    }
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("keytags"), QJsonArray::fromStringList(keytags)},
                       {QStringLiteral("tagNos"), tagNos},
                       {QStringLiteral("tokens"), tokens}};
}

QJsonObject storeComponents(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    const QJsonValue lists = request.value(QStringLiteral("dataLists"));
    const QJsonValue tokens = request.value(QStringLiteral("tokens"));
    if (!lists.isArray() || !tokens.isArray())
        return failure(QStringLiteral("store: \"dataLists\" and \"tokens\" must be arrays, one token a data list"));
    // Lists and tokens are paired by position alone, so unequal counts are refused before the loop
    // indexes one array by the size of the other.
    if (lists.toArray().size() != tokens.toArray().size())
        return failure(QStringLiteral("store: %1 data lists but %2 tokens; give one token a data list")
                           .arg(lists.toArray().size())
                           .arg(tokens.toArray().size()));
    if (lists.toArray().isEmpty()) return failure(QStringLiteral("store: \"dataLists\" is empty"));
    QStringList keytags;
    QList<host::VariablesPtr> handedOut, edited;
    // Every entry is read and checked before storeManyEdited is called, so a fault in the last one
    // is answered while nothing has been written.
    for (qsizetype n = 0; n < lists.toArray().size(); ++n) {
        const QString where = QStringLiteral("dataLists[%1]").arg(n);
        QString keytag, error;
        const host::VariablesPtr from = readToken(tokens.toArray().at(n), &keytag, &error);
        if (!from) return failure(QStringLiteral("store: tokens[%1]: %2").arg(n).arg(error));
        const QJsonValue list = lists.toArray().at(n);
        if (!list.isArray())
            return failure(QStringLiteral("store: \"%1\" must be an array of [name, value] pairs").arg(where));
        const driver::DataListRead read = driver::dataListFromPairs(list.toArray(), where);
        if (!read.ok()) return failure(QStringLiteral("store: ") + read.error);
        // Catches tokens given in the wrong order: a list whose KEYTAG is K2 paired with the token
        // of K1 is refused. A list without a KEYTAG item passes, and the token's keytag then
        // decides which component is written.
        for (const host::ItemPtr &item : read.list->items())
            if (item->name().compare(QLatin1String("KEYTAG"), Qt::CaseInsensitive) == 0
                && item->value().toTextOr() != keytag)
                return failure(QStringLiteral("store: %1 is of keytag \"%2\" but its token of \"%3\"")
                                   .arg(where, item->value().toTextOr(), keytag));
        // Two edits of one component would both be measured against lists handed out before either
        // was stored, so a keytag may come only once in a request.
        if (keytags.contains(keytag))
            return failure(QStringLiteral("store: two data lists are of keytag \"%1\"").arg(keytag));
        keytags << keytag;
        handedOut << from;
        edited << read.list;
    }
    return storeManyEdited(db, keytags, handedOut, edited);
}

QJsonObject storeComponent(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    // Either plural member is enough to choose the batch form, and storeComponents then reports
    // the other if it is missing. Mixing singular and plural members is refused, since it would be
    // unclear which edit is meant.
    if (request.contains(QStringLiteral("dataLists")) || request.contains(QStringLiteral("tokens"))) {
        if (request.contains(QStringLiteral("dataList")) || request.contains(QStringLiteral("token")))
            return failure(
                QStringLiteral("store: give \"dataList\" and \"token\" or \"dataLists\" and \"tokens\", not both"));
        return storeComponents(db, request);
    }
    QString keytag, error;
    const host::VariablesPtr handedOut = readToken(request.value(QStringLiteral("token")), &keytag, &error);
    if (!handedOut) return failure(QStringLiteral("store: ") + error);
    const QJsonValue listValue = request.value(QStringLiteral("dataList"));
    if (!listValue.isArray())
        return failure(QStringLiteral("store: \"dataList\" must be an array of [name, value] pairs"));
    const driver::DataListRead edited = driver::dataListFromPairs(listValue.toArray(), QStringLiteral("dataList"));
    if (!edited.ok()) return failure(QStringLiteral("store: ") + edited.error);
    // The token decides which component is written. A KEYTAG in the list is optional, but when
    // present it must agree, or values of one component would be stored over another.
    for (const host::ItemPtr &item : edited.list->items())
        if (item->name().compare(QLatin1String("KEYTAG"), Qt::CaseInsensitive) == 0
            && item->value().toTextOr() != keytag)
            return failure(QStringLiteral("store: the data list is of keytag \"%1\" but the token of \"%2\"")
                               .arg(item->value().toTextOr(), keytag));
    return storeEdited(db, keytag, *handedOut, *edited.list);
}

// Only the items of edited are walked, so one that was handed out but is missing from the edit is
// not reported. The result keeps the order of the list, with nested items at the place of their
// parent.
QJsonArray changedItems(const host::Variables &handedOut, const host::Variables &edited)
{
    const hostkit::ItemValues before = hostkit::itemValues(handedOut);
    QJsonArray changed;
    // The lambda calls itself for nested lists, so it needs a named std::function that it can
    // capture by reference; an auto variable could not be used in its own initializer.
    const std::function<void(const host::Variables &, const QString &, const QString &)> walk =
        [&](const host::Variables &list, const QString &prefix, const QString &shownPrefix) {
            hostkit::ItemPaths paths(prefix);
            for (const host::ItemPtr &item : list.items()) {
                const QString name = item->name();
                // The path is asked for before any item is skipped, so that paths sees each item
                // of the list in order.
                const QString path = paths.next(name);
                const automation::Variant v = item->value();
                if (v.isObject()) {
                    // Two prefixes go down. The path prefix grows with each level and finds the
                    // old value, while the shown prefix is just the nearest parent's name: Ndirect
                    // inside NOZKEY|K000006 shows as "NOZKEY|K000006 Ndirect", and one level
                    // deeper only the inner list's name would stand in front. Objects that are not
                    // variable lists are passed over.
                    if (const auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject()))
                        walk(*nested, path + QLatin1Char('/'), name + QLatin1Char(' '));
                    continue;
                }
                const QString upper = name.toUpper();
                // These items are left out even when their values differ. The named ones match in
                // any letter case, and ERRORMESSAGE as a beginning, so "ErrorMessage2" is skipped
                // too.
                if (name.startsWith(QLatin1Char('#')) || upper.startsWith(QLatin1String("ERRORMESSAGE"))
                    || upper == QLatin1String("^TAG_TYPE") || upper == QLatin1String("PREV_TAG"))
                    continue;
                if (hostkit::comparedText(v) != before.value(path)) changed.append(shownPrefix + name);
            }
        };
    walk(edited, QString(), QString());
    return changed;
}

QList<hostkit::ComponentRow> filteredRows(const QList<hostkit::ComponentRow> &rows, const QString &tagType,
                                          const QString &pattern)
{
    // A file-name pattern over the whole number: "P-1*", "?-101".
    if (tagType.isEmpty() && pattern.isEmpty()) return rows;
    // The expression is anchored at both ends, so "P-1*" fits "P-101" and "p-12" but not "XP-101".
    // As in file names, * does not run across a slash: "P-1*" does not fit "P-1/A". With an empty
    // pattern the expression is never asked, as it would fit only empty numbers.
    const QRegularExpression fits = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
    QList<hostkit::ComponentRow> kept;
    for (const hostkit::ComponentRow &row : rows)
        if ((tagType.isEmpty() || row.tagType.compare(tagType, Qt::CaseInsensitive) == 0)
            && (pattern.isEmpty() || fits.match(row.tagNo).hasMatch()))
            kept << row;
    return kept;
}

QJsonArray componentsJson(const QList<hostkit::ComponentRow> &rows)
{
    QJsonArray components;
    for (const hostkit::ComponentRow &row : rows)
        components.append(QJsonObject{{QStringLiteral("keytag"), row.keytag},
                                      {QStringLiteral("tagType"), row.tagType},
                                      {QStringLiteral("tagNo"), row.tagNo},
                                      {QStringLiteral("description"), row.description}});
    return components;
}

QJsonObject listComponents(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    QString tagType, pattern, error;
    if (!textOf(request, QStringLiteral("tagType"), &tagType, &error)
        || !textOf(request, QStringLiteral("tagNo"), &pattern, &error))
        return failure(QStringLiteral("list: ") + error);
    const QList<hostkit::ComponentRow> rows = hostkit::listComponents(db, &error);
    if (!error.isEmpty()) return failure(QStringLiteral("list: the project cannot be read: ") + error);
    // The filter works on rows already read, and when nothing fits the answer is ok with an empty
    // array, whereas findComponent treats no match as an error.
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("components"), componentsJson(filteredRows(rows, tagType, pattern))}};
}

} // namespace cli
