#include "checks.h"

#include "sampleplant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace monkey {

namespace {

// Texts of errors that mean a fault reached the person as it was raised, not a message of the dialogs.
const QStringList RawErrors{QStringLiteral("Type mismatch"),
                            QStringLiteral("unrecognized token"),
                            QStringLiteral("Invalid use of Null"),
                            QStringLiteral("Subscript out of range"),
                            QStringLiteral("Object variable"),
                            QStringLiteral("Invalid procedure call"),
                            QStringLiteral("Overflow"),
                            QStringLiteral("syntax error"),
                            QStringLiteral("no such column"),
                            QStringLiteral("no such table"),
                            QStringLiteral("Object doesn't support"),
                            QStringLiteral("Parameter count mismatch")};
// Errors of SQL that was built from the values as text: a value broke the statement. A write that failed
// for a lock is reported with the driver's text, which is no fault.
const QStringList BrokenSql{QStringLiteral("unrecognized token"), QStringLiteral("syntax error"),
                            QStringLiteral("no such column"), QStringLiteral("no such table"),
                            QStringLiteral("Parameter count mismatch")};
// A message that tells of a failure; the answer must not then say all went well.
// A write that failed: the answer must not say ok after it.
const QStringList FailureMessages{QStringLiteral("could not be")};
// A save that did not happen: the edit must not end as if it had (a refusal before anything is written,
// followed by Cancel, is a cancelled edit and answered so).
const QStringList UnsavedMessages{QStringLiteral("were not saved"), QStringLiteral("was not saved")};

QString shown(const QJsonValue &value)
{
    QString text =
        value.isString() ? QStringLiteral("\"%1\"").arg(value.toString())
        : value.isArray()
            ? QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact))
            : QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    if (text.size() > 90) text = text.left(87) + QStringLiteral("...");
    text.replace(QChar(0), QStringLiteral("\\u0000"));
    return text;
}

QString asText(const QJsonValue &v)
{
    if (v.isString()) return v.toString();
    if (v.isNull() || v.isUndefined()) return QString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool()) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return QStringLiteral("\x01list");
}

QString baseName(QString name)
{
    if (name.startsWith(QLatin1Char('#'))) name.remove(0, 1);
    const qsizetype bar = name.indexOf(QLatin1Char('|'));
    if (bar >= 0) name.truncate(bar);
    return name.toLower();
}

struct Explanations {
    QSet<QString> touched; // controls typed into or chosen in, lower case
    bool renumbered = false;
    QSet<QString> picked; // tag numbers and keys a prompt handed over
    bool linked = false;
    bool streams = false;
    QSet<QString> chosenEntries;
    QStringList comboTexts;     // typed into the combo boxes of a lookup family, which show a hidden field
    QSet<QString> shownTags;    // tag numbers of the keys the data list holds, which reference fields show
    bool spaced = false;        // Space pressed: a space typed into whatever had the focus
    QSet<QString> keyedEntries; // Up or Down pressed: any list entry may have become the current one

    bool explains(const QString &name, const QJsonValue *old, const QJsonValue &now) const
    {
        const QString base = baseName(name);
        if (touched.contains(base)) return true;
        if (renumbered
            && (base == QLatin1String("tag_no") || base == QLatin1String("tag_code")
                || base == QLatin1String("prev_tag") || base == QLatin1String("proj_stat")))
            return true;
        // The dialog hands back the component's document links as entries of their own.
        if (base == QLatin1String("doc_id")) return true;
        if (now.isString())
            for (const QString &typed : comboTexts)
                if (typed == now.toString() || typed.trimmed() == now.toString()
                    || (!now.toString().isEmpty() && typed.startsWith(now.toString())))
                    return true;
        if (now.isString() && (picked.contains(now.toString()) || chosenEntries.contains(now.toString()))) return true;
        if (linked && base.startsWith(QLatin1String("doc"))) return true;
        if (streams && (base.startsWith(QLatin1String("stream")) || base.startsWith(QLatin1String("strcond"))))
            return true;
        if (now.isString() && (shownTags.contains(now.toString()) || keyedEntries.contains(now.toString())))
            return true;
        // Space types a space into the focused box, over its text when Tab selected it.
        if (spaced && old
            && (asText(*old).remove(QLatin1Char(' ')) == asText(now).remove(QLatin1Char(' '))
                || asText(now).trimmed().isEmpty()))
            return true;
        // ... or after an entry chosen in a box that takes typing.
        if (spaced && now.isString() && chosenEntries.contains(now.toString().trimmed())) return true;
        if (old && !old->isArray() && !now.isArray() && asText(*old) == asText(now)) return true;
        return false;
    }
};

void compareLists(const QJsonArray &given, const QJsonArray &back, const QString &where, const Explanations &why,
                  QStringList *problems)
{
    QList<QJsonArray> left;
    for (const QJsonValue &v : given) left << v.toArray();
    QList<QJsonArray> changed;
    for (const QJsonValue &v : back) {
        const QJsonArray pair = v.toArray();
        bool same = false;
        for (qsizetype i = 0; i < left.size() && !same; ++i)
            if (left.at(i) == pair) {
                left.removeAt(i);
                same = true;
            }
        if (!same) changed << pair;
    }
    for (const QJsonArray &pair : changed) {
        const QString name = pair.at(0).toString();
        const QJsonValue now = pair.at(1);
        qsizetype match = -1;
        for (qsizetype i = 0; i < left.size() && match < 0; ++i)
            if (left.at(i).at(0).toString().compare(name, Qt::CaseInsensitive) == 0) match = i;
        if (match < 0) {
            if (!why.explains(name, nullptr, now))
                *problems << QStringLiteral("OK handed back an item %1%2 = %3 that the data list did not hold and the "
                                            "person did not type or choose")
                                 .arg(where, name, shown(now));
            continue;
        }
        const QJsonValue old = left.at(match).at(1);
        left.removeAt(match);
        if (old.isArray() && now.isArray() && !why.touched.contains(baseName(name))) {
            compareLists(old.toArray(), now.toArray(), where + name + QStringLiteral(" > "), why, problems);
        } else if (!why.explains(name, &old, now)) {
            *problems << QStringLiteral("OK changed %1%2 from %3 to %4, which the person did not type or choose")
                             .arg(where, name, shown(old), shown(now));
        }
    }
    for (const QJsonArray &pair : left) {
        const QString name = pair.at(0).toString();
        if (why.linked && baseName(name).startsWith(QLatin1String("doc"))) continue;
        *problems << QStringLiteral("OK lost the item %1%2 = %3").arg(where, name, shown(pair.at(1)));
    }
}

Explanations explanationsOf(const CheckInput &in, const QJsonObject &transcript)
{
    Explanations why;
    QSet<QString> chosen;
    bool keyed = false;
    QHash<QString, QString> tagNoOf;
    for (auto it = in.keytagsByTagNo.begin(); it != in.keytagsByTagNo.end(); ++it) tagNoOf.insert(it.value(), it.key());
    for (const QJsonValue &v : in.request.value(QStringLiteral("dataList")).toArray()) {
        const QJsonValue value = v.toArray().at(1);
        if (value.isString() && tagNoOf.contains(value.toString()))
            why.shownTags.insert(tagNoOf.value(value.toString()));
    }
    for (const QJsonValue &v : in.request.value(QStringLiteral("script")).toArray()) {
        const QJsonObject step = v.toObject();
        for (const char *key : {"type", "choose", "doubleClick"})
            if (step.contains(QLatin1String(key))) {
                const QString control = step.value(QLatin1String(key)).toString();
                why.touched.insert(control.toLower());
                if (QLatin1String(key) != QLatin1String("type"))
                    chosen.insert(control);
                else if (control.startsWith(QLatin1String("cmb"), Qt::CaseInsensitive))
                    why.comboTexts << step.value(QStringLiteral("text")).toString();
            }
        for (const char *key : {"type", "choose", "doubleClick", "click"}) {
            const QString control = step.value(QLatin1String(key)).toString().toLower();
            if (control.contains(QLatin1String("link"))) why.linked = true;
            if (control.contains(QLatin1String("stream")) || control.contains(QLatin1String("cond"))
                || control.contains(QLatin1String("oper_mode")))
                why.streams = true;
        }
        const QString key = step.value(QStringLiteral("key")).toString();
        if (key == QLatin1String("Space")) why.spaced = true;
        // Up and Down move the selection of the focused list, a stream list's too.
        if (key == QLatin1String("Up") || key == QLatin1String("Down")) keyed = why.streams = true;
    }
    for (const QJsonValue &v : transcript.value(QStringLiteral("messages")).toArray()) {
        const QJsonObject m = v.toObject();
        const QJsonObject answer = m.value(QStringLiteral("answer")).toObject();
        if (m.value(QStringLiteral("what")).toString() != QLatin1String("prompt")
            || answer.contains(QStringLiteral("cancel")))
            continue;
        if (m.value(QStringLiteral("kind")).toString() == QLatin1String("tag-number")) why.renumbered = true;
        const QString tagNo = answer.value(QStringLiteral("tagno")).toString();
        if (!tagNo.isEmpty()) {
            why.picked.insert(tagNo);
            why.picked.insert(tagNo.trimmed());
            why.picked.insert(in.keytagsByTagNo.value(tagNo.trimmed()));
        }
    }
    if (in.dialog) {
        QList<const FormMap *> forms{&in.dialog->main};
        for (const FormMap &f : in.dialog->subForms) forms << &f;
        for (const FormMap *f : forms)
            for (const ControlInfo &c : f->controls)
                if (chosen.contains(c.name) || keyed)
                    for (const QString &entry : c.list) {
                        QSet<QString> &into = chosen.contains(c.name) ? why.chosenEntries : why.keyedEntries;
                        into.insert(entry);
                        into.insert(entry.section(QLatin1Char(' '), 0, 0));
                    }
    }
    return why;
}

} // namespace

QStringList checkSession(const CheckInput &in)
{
    QStringList problems;
    switch (in.answer.outcome) {
    case Answer::Outcome::Crashed: return {QStringLiteral("crash: ") + in.answer.problem};
    case Answer::Outcome::Hung: return {QStringLiteral("hang: ") + in.answer.problem};
    case Answer::Outcome::Garbled: return {QStringLiteral("garbled answer: ") + in.answer.problem};
    case Answer::Outcome::Answered: break;
    }
    const QJsonObject &r = in.answer.response;
    const QJsonValue ok = r.value(QStringLiteral("ok"));
    if (!ok.isBool()) problems << QStringLiteral("the answer has no \"ok\"");
    const QString error = r.value(QStringLiteral("error")).toString();
    if (ok.isBool() && !ok.toBool() && error.trimmed().isEmpty())
        problems << QStringLiteral("a failure without an error text");
    if (error.startsWith(QLatin1String("error ")))
        problems << QStringLiteral("an error of the library escaped the edit: ") + error.left(300);
    for (const QString &raw : BrokenSql)
        if (error.contains(raw)) {
            problems << QStringLiteral("the answer reports a raw error: \"%1\"").arg(error.left(300));
            break;
        }
    const QJsonObject transcript = r.value(QStringLiteral("transcript")).toObject();
    for (const QJsonValue &v : transcript.value(QStringLiteral("messages")).toArray()) {
        const QString text = v.toObject().value(QStringLiteral("text")).toString();
        for (const QString &raw : RawErrors)
            if (text.contains(raw)) {
                problems << QStringLiteral("a message box shows a raw error: \"%1\"").arg(text.left(300));
                break;
            }
        for (const QString &failed : FailureMessages)
            if (text.contains(failed) && ok.toBool()) {
                problems << QStringLiteral("the answer says ok after the message \"%1\"").arg(text.left(300));
                break;
            }
        // The person may try OK again after a refused save: only the last save of an edit counts.
        for (const QString &unsaved : UnsavedMessages)
            if (text.contains(unsaved) && ok.toBool() && r.value(QStringLiteral("result")).toBool()
                && v == transcript.value(QStringLiteral("messages")).toArray().last()) {
                problems << QStringLiteral("the edit ended with OK after the message \"%1\"").arg(text.left(300));
                break;
            }
    }
    if (r.contains(QStringLiteral("result"))) {
        const QJsonValue list = r.value(QStringLiteral("dataList"));
        if (!list.isArray()) {
            problems << QStringLiteral("the answer has no data list");
        } else if (!r.value(QStringLiteral("result")).toBool()) {
            // Cancel empties the list; a dialog that did not show leaves it as it was given.
            if (!list.toArray().isEmpty() && list.toArray() != in.request.value(QStringLiteral("dataList")).toArray())
                problems
                    << QStringLiteral("Cancel handed back a changed data list of %1 items").arg(list.toArray().size());
        } else {
            compareLists(in.request.value(QStringLiteral("dataList")).toArray(), list.toArray(), QString(),
                         explanationsOf(in, transcript), &problems);
        }
    }
    for (const QString &p : projectProblems(in.projectFolder)) problems << QStringLiteral("project: ") + p;
    return problems;
}

} // namespace monkey
