/*
 * Answers requests about the project's recorded changes and undoes one edit. A history request is
 * first turned into a filter, by keytag and earliest time, and the changes read with it are then
 * given as JSON or as lines of text. Both output forms keep numbers, texts and missing values
 * apart. Failures come back as an object with "ok" false or, from historyChanges, as false with an
 * error text that the caller prefixes.
 */
#include "historyrequests.h"

#include "hostrequests.h"

#include "hostkit/boundtext.h"
#include "hostkit/historyundo.h"

#include <QSqlQuery>

namespace cli {

namespace {

// Null and empty variants both become JSON null, and numbers stay numbers, so a reader can tell 12
// from "12".
QJsonValue valueJson(const automation::Variant &v)
{
    if (v.isNull() || v.isEmpty()) return QJsonValue::Null;
    if (v.isNumber()) return v.toDouble();
    return v.toTextOr();
}

// Control characters are written as escapes: a value's line break must not look like a line of its own.
QString shown(const QString &text)
{
    QString out;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (ch == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (ch.unicode() < 0x20 || ch.unicode() == 0x7f || ch.category() == QChar::Other_Format)
            out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

// The quotes separate a text from a number and from a missing value: "12" is a text and 12 a
// number, and a text that reads (none) appears within quotes.
QString valueText(const automation::Variant &v)
{
    if (v.isNull() || v.isEmpty()) return QStringLiteral("(none)");
    if (v.isNumber()) return v.toTextOr();
    return QLatin1Char('"') + shown(v.toTextOr()) + QLatin1Char('"');
}

QJsonObject failure(const QString &error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// The one tag register row of that number (a stream is no component of the browser's list).
QString registeredKeytag(hostkit::ProjectDatabase &db, const QJsonValue &tagNo)
{
    if (!tagNo.isString()) return {};
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT KEYTAG FROM tag_reg WHERE TAG_NO = ?"));
    hostkit::addBindText(q, tagNo.toString());
    if (!q.exec() || !q.next()) return {};
    const QString keytag = q.value(0).toString();
    // A second row means the number is not unique. The result is then empty, as for no row at all,
    // so that no component is picked by chance.
    return q.next() ? QString() : keytag;
}

} // namespace

QJsonObject changeJson(const hostkit::HistoryChange &c)
{
    return QJsonObject{{QStringLiteral("when"), c.when},
                       {QStringLiteral("who"), c.who},
                       {QStringLiteral("program"), c.program},
                       {QStringLiteral("edit"), c.edit},
                       {QStringLiteral("keytag"), c.keytag},
                       {QStringLiteral("tagNo"), c.tagNo},
                       {QStringLiteral("item"), c.item},
                       {QStringLiteral("old"), valueJson(c.oldValue)},
                       {QStringLiteral("new"), valueJson(c.newValue)}};
}

QJsonArray changesJson(const QList<hostkit::HistoryChange> &changes)
{
    QJsonArray out;
    for (const hostkit::HistoryChange &c : changes) out.append(changeJson(c));
    return out;
}

bool historyChanges(hostkit::ProjectDatabase &db, const QJsonObject &request, QList<hostkit::HistoryChange> *changes,
                    QString *error)
{
    hostkit::HistoryFilter filter;
    // A keytag is taken as it is: a removed component, or a stream, has its history too.
    const QJsonValue keytag = request.value(QStringLiteral("keytag"));
    // This branch needs a keytag that is not blank and no tag number. A request with both, or with
    // a blank keytag, goes to findComponent instead, which can refuse it.
    if (keytag.isString() && !keytag.toString().trimmed().isEmpty() && !request.contains(QStringLiteral("tagNo"))) {
        filter.keytag = keytag.toString().trimmed();
    } else if (request.contains(QStringLiteral("tagNo")) || request.contains(QStringLiteral("keytag"))) {
        // On failure findComponent leaves its reason in *error. The register is then tried by tag
        // number, and if that finds nothing either, the first reason is what the caller sees.
        filter.keytag = findComponent(db, request, error);
        if (filter.keytag.isEmpty()) filter.keytag = registeredKeytag(db, request.value(QStringLiteral("tagNo")));
        if (filter.keytag.isEmpty()) return false;
        // The register lookup may have succeeded after findComponent failed, so the old message
        // must not remain beside a successful result.
        error->clear();
    }
    const QJsonValue since = request.value(QStringLiteral("since"));
    // An absent key means no time limit. Any other value that is not a string, JSON null included,
    // ends up as an empty time and is refused.
    if (!since.isUndefined()) {
        filter.since = since.isString() ? hostkit::historyTimeOf(since.toString()) : QString();
        if (filter.since.isEmpty()) {
            *error = QStringLiteral("\"since\" must be a date such as \"2027-01-02\" or \"2027-01-02T10:30:00Z\"");
            return false;
        }
    }
    // Success is judged by this text and not by the list, because a project without matching
    // changes rightly gives an empty list.
    QString why;
    *changes = hostkit::readHistory(db.connection(), filter, &why);
    if (why.isEmpty()) return true;
    *error = QStringLiteral("the project's history cannot be read: ") + why;
    return false;
}

QJsonObject historyOf(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    QList<hostkit::HistoryChange> changes;
    QString error;
    if (!historyChanges(db, request, &changes, &error)) return failure(QStringLiteral("history: ") + error);
    return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("changes"), changesJson(changes)}};
}

QJsonObject undoOf(hostkit::ProjectDatabase &db, const QJsonObject &request)
{
    const QJsonValue edit = request.value(QStringLiteral("edit"));
    if (!edit.isString() || edit.toString().trimmed().isEmpty())
        return failure(QStringLiteral("undo: \"edit\" must be the edit id that history gives"));
    const hostkit::UndoResult result = hostkit::undoEdit(db, edit.toString());
    if (!result.ok) return failure(QStringLiteral("undo: ") + result.error);
    return QJsonObject{{QStringLiteral("ok"), true},
                       {QStringLiteral("edit"), result.edit},
                       {QStringLiteral("restored"), result.restored}};
}

QString historyText(const QList<hostkit::HistoryChange> &changes)
{
    QString out;
    QString edit;
    for (const hostkit::HistoryChange &c : changes) {
        // The test for empty output makes the first change write its heading even if its edit id
        // is empty and so equals the initial value. Changes of one edit must be adjacent, or its
        // heading is repeated.
        if (c.edit != edit || out.isEmpty()) {
            edit = c.edit;
            if (!out.isEmpty()) out += QLatin1Char('\n');
            out += QStringLiteral("edit %1, %2 by %3 with %4\n").arg(c.edit, c.when, shown(c.who), shown(c.program));
        }
        // A change without a tag number is shown under its keytag.
        const QString tag = c.tagNo.isEmpty() ? c.keytag : c.tagNo;
        // All values go into one arg() call, which fills the places in a single pass, so a %1
        // inside a value stays as text. A line reads, for example: 2027-01-02T10:30:00Z  P-101
        // Flow: 5 -> 7.
        out += QStringLiteral("  %1  %2  %3: %4 -> %5\n")
                   .arg(c.when, shown(tag), shown(c.item), valueText(c.oldValue), valueText(c.newValue));
    }
    if (out.isEmpty()) out = QStringLiteral("No changes recorded.\n");
    return out;
}

} // namespace cli
