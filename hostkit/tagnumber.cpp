#include "hostkit/tagnumber.h"
#include "hostkit/sqlite.h"
#include "hostkit/transactions.h"

#include "hostkit/boundtext.h"
#include "hostkit/diagnostics.h"
#include "hostkit/projectdb.h"
#include "hostkit/queryrows.h"
#include "hostkit/statements.h"
#include "hostkit/tagnumberkey.h"
#include "hostkit/tagprompt.h"
#include "hostkit/translator.h"

#include <ComponentDialogs/data/sqltext.h>
#include <ComponentDialogs/forms/answerer.h>
#include <ComponentDialogs/forms/platform.h>
#include <ComponentDialogs/host/recordset.h>

#include <QApplication>
#include <QJsonArray>
#include <QSqlError>
#include <QSqlQuery>

namespace hostkit {

namespace {

QString hostText(const QString &text) { return sharedTranslator()->tr(text); }

// The rows of a query; a failure is noted in the host kit's log.
bool query(host::ProjectDB &db, const QString &sql, const QStringList &columns, QList<QStringList> *rows)
{
    // The caller learns only that the read failed, so each one decides what that means: free text
    // in definition(), an unreadable register in inUse(), no number in TagNoFromKeyTag().
    QString why;
    if (queryRows(db, sql, columns, rows, &why)) return true;
    diagnostics().add(QStringLiteral("%1 failed: %2").arg(sql, why));
    return false;
}

} // namespace

// The value set may be a tag type or a dialog name. The result carries the type of the chosen row,
// so later register queries ask for the real type even when a dialog name was set.
TagTypeDefinition TagNumber::definition() const
{
    TagTypeDefinition def;
    def.tagType = tagType_.trimmed().toUpper();
    const QString key = data::sqlText(def.tagType);
    QList<QStringList> rows;
    const QString sql = QStringLiteral("select TAG_TYPE, DLG_NAME, TAG_CAPTION, TAG_FORMAT from pid_tagdef where "
                                       "upper(TAG_TYPE) = %1 or upper(DLG_NAME) = %1")
                            .arg(key);
    if (!query(db_, sql,
               {QStringLiteral("TAG_TYPE"), QStringLiteral("DLG_NAME"), QStringLiteral("TAG_CAPTION"),
                QStringLiteral("TAG_FORMAT")},
               &rows)) {
        diagnostics().add(QStringLiteral("The tag type definitions (pid_tagdef) cannot be read; tag numbers of %1 "
                                         "are taken as free text.")
                              .arg(def.tagType));
        return def;
    }
    // A row of the tag type itself wins over one that only names it as its dialog.
    const QStringList *chosen = nullptr;
    // For a set value PUMP, a row with type PUMP beats a row of type VALVE whose dialog is PUMP,
    // wherever it stands in the result. The pointer leads into rows, which must stay unchanged
    // until the fields are copied.
    for (const QStringList &r : rows)
        if (r.at(0).toUpper() == def.tagType) chosen = &r;
    if (!chosen && !rows.isEmpty()) chosen = &rows.first();
    if (!chosen) return def;
    def.tagType = chosen->at(0).toUpper();
    def.caption = chosen->at(2);
    def.format.text = chosen->at(3);
    QString error;
    // Only the verdict is wanted here. A malformed format is cleared because parse() fails for it,
    // so refusal() would otherwise turn down every new number of the type.
    if (!def.format.isEmpty() && !def.format.segments(nullptr, &error)) {
        diagnostics().add(error + QStringLiteral("; tag numbers of %1 are taken as free text.").arg(def.tagType));
        def.format.text.clear();
    }
    return def;
}

bool TagNumber::inUse(const QString &tagType, const QString &number, bool *readable) const
{
    QSet<QString> keys;
    *readable = numbersInUse(tagType, &keys);
    return keys.contains(tagNumberKey(number));
}

bool TagNumber::numbersInUse(const QString &tagType, QSet<QString> *keys) const
{
    // Look-alikes are told apart only by their keys, which no back end's SQL can make: the type's numbers
    // are read and compared here.
    const QString sql =
        QStringLiteral("select TAG_NO from tag_reg where upper(TAG_TYPE) = %1").arg(data::sqlText(tagType.toUpper()));
    // Read untrimmed: a blank after a number is part of it.
    try {
        automation::Variant result;
        if (!db_.ExecuteSQL(sql, result) || !result.isObject() || result.isNothing()) {
            diagnostics().add(QStringLiteral("%1 failed").arg(sql));
            return false;
        }
        auto rs = result.as<host::Recordset>();
        while (!rs->eof()) {
            const automation::Variant v = rs->value(0);
            if (!v.isNull()) keys->insert(tagNumberKey(v.toText()));
            rs->MoveNext();
        }
        rs->Close();
        return true;
    } catch (const automation::AutomationError &e) {
        diagnostics().add(QStringLiteral("%1 failed: %2").arg(sql, e.description()));
        return false;
    }
}

// Looks the number up with a query of its own; proposal() supplies the answer from a chunk
// instead.
QString TagNumber::refusal(const TagTypeDefinition &def, const QString &number, const QString &ownNumber) const
{
    return refusal(def, number, ownNumber, [&](bool *readable) { return inUse(def.tagType, number, readable); });
}

QString TagNumber::refusal(const TagTypeDefinition &def, const QString &number, const QString &ownNumber,
                           const std::function<bool(bool *readable)> &taken) const
{
    if (number.isEmpty()) return hostText(QStringLiteral("Please enter a tag number."));
    // Not even the component's own number: what cannot be seen cannot be told apart on a drawing.
    if (const QString hidden = hiddenTagCharacter(number); !hidden.isEmpty())
        return hostText(QStringLiteral("Tag number [%1] holds the invisible or direction-changing character %2, "
                                       "which tag numbers may not hold."))
            .arg(visibleTagNumber(number), hidden);
    // The component may keep the number it has, also one from before its type's format.
    if (!ownNumber.isEmpty() && number.compare(ownNumber, Qt::CaseInsensitive) == 0) return QString();
    if (!def.format.isEmpty() && !def.format.parse(number, nullptr))
        return hostText(QStringLiteral("Tag number [%1] does not fit the tag numbers of this type; a fitting one "
                                       "looks like %2."))
            .arg(number, example(def));
    bool readable = false;
    const bool inRegister = taken(&readable);
    // A number that cannot be checked is not given out: it might be another component's.
    if (!readable)
        return hostText(QStringLiteral("The tag register cannot be read, so tag number [%1] cannot be checked."))
            .arg(number);
    if (inRegister) return hostText(QStringLiteral("Tag number [%1] is already in use.")).arg(number);
    return QString();
}

QString TagNumber::example(const TagTypeDefinition &def) const
{
    // A number of the register says most; the format's own example when none fits.
    QList<QStringList> rows;
    const QString sql = QStringLiteral("select TAG_NO from tag_reg where upper(TAG_TYPE) = %1 order by TAG_NO")
                            .arg(data::sqlText(def.tagType));
    // Register rows need not fit the format, so they are tried in order until one does. A failed
    // read also ends at the format's own example.
    if (query(db_, sql, {QStringLiteral("TAG_NO")}, &rows))
        for (const QStringList &r : rows)
            if (def.format.parse(r.first(), nullptr)) return r.first();
    return def.format.example();
}

QString TagNumber::proposal(const TagTypeDefinition &def, const QString &ownNumber) const
{
    const QString start = tagno_.trimmed();
    if (!advanceTagNo_ || def.format.isEmpty()) return start;
    QList<TagFormat::Segment> segs;
    QList<QPair<QString, QString>> parts;
    if (!def.format.segments(&segs) || !def.format.parse(start, &parts)) return start;
    // The first digits part counts up, keeping its width, to the first number nobody has.
    int digitsAt = -1, field = 0;
    for (const TagFormat::Segment &s : segs) {
        if (!s.isField) continue;
        if (s.kind == TagFormat::FieldKind::Digits && digitsAt < 0) digitsAt = field;
        ++field;
    }
    if (digitsAt < 0) return start;
    QStringList values;
    for (const auto &p : parts) values.append(p.second);
    // The register is read once; the candidates are checked against its numbers here. When it cannot be
    // read the starting number is proposed, and its own check says why it cannot be given.
    QSet<QString> used;
    if (!numbersInUse(def.tagType, &used)) return start;
    constexpr int Tries = 100000;
    for (int tries = 0; tries < Tries; ++tries) {
        values[digitsAt] = nextDigits(values.at(digitsAt));
        const QString candidate = def.format.compose(values);
        const QString why = refusal(def, candidate, ownNumber, [&](bool *readable) {
            *readable = true;
            return used.contains(tagNumberKey(candidate));
        });
        if (why.isEmpty()) return candidate;
    }
    return start;
}

// The keytag, the check that nobody has the number and the insert run in one write transaction, begun
// as the dialogs' save begins its own (waiting for another program's lock as long as the project waits):
// another program that asked for the same number meanwhile either committed first (and the check sees
// its row) or waits for this commit. Every failure is one of the project's failed writes.
TagNumber::Registration TagNumber::registerTag(const TagTypeDefinition &def, const QString &number,
                                               const QString &tagCode)
{
    auto *project = dynamic_cast<ProjectDatabase *>(&db_);
    if (!project || !project->isOpen()) return Registration::Failed;
    const QSqlDatabase c = project->connection();
    auto failed = [&](const QString &why, bool rollback) {
        if (rollback) rollbackWrite(c);
        const QString text = QStringLiteral("Tag number %1 was not registered: %2").arg(number, why);
        diagnostics().add(text);
        project->noteWriteFailure(text);
        return Registration::Failed;
    };
    if (transactionOpen(c)) return failed(QStringLiteral("a transaction is open on this connection"), false);
    QString why;
    if (!project->prepareWrite(&why)) return failed(why, false);
    if (!beginWrite(c, &why)) return failed(why, false);
    const QString keytag = project->nextKeytagInWrite(&why);
    if (keytag.isEmpty()) return failed(QStringLiteral("no new keytag: ") + why, true);
    // Compared by key, as refusal() compares: a look-alike registered meanwhile is the number in use.
    QSqlQuery q(c);
    q.prepare(QStringLiteral("select TAG_NO from tag_reg where upper(TAG_TYPE) = ?"));
    addBindText(q, def.tagType.toUpper());
    noteStatement(q.lastQuery());
    if (!q.exec()) return failed(q.lastError().text().trimmed(), true);
    const QString key = tagNumberKey(number);
    bool taken = false;
    while (!taken && q.next()) taken = !q.isNull(0) && tagNumberKey(q.value(0).toString()) == key;
    q.finish();
    if (taken) {
        rollbackWrite(c);
        return Registration::InUse;
    }
    q.prepare(
        QStringLiteral("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE, PROJ_ID) values (?, ?, ?, ?, ?)"));
    for (const QString &v : {keytag, number, def.tagType, tagCode, db_.ID()}) addBindText(q, v);
    noteStatement(q.lastQuery());
    if (!q.exec()) return failed(q.lastError().text().trimmed(), true);
    q.finish();
    if (!commitWrite(c, &why)) return failed(why, true);
    return Registration::Done;
}

void TagNumber::take(const TagTypeDefinition &def, const QString &number)
{
    QList<QPair<QString, QString>> parts;
    if (!def.format.isEmpty() && def.format.parse(number, &parts))
        for (const auto &p : parts) parts_.append(host::TagPart{p.first, automation::Variant(p.second)});
    const QString tagCode = def.format.tagCode(def.tagType, number);

    if (createRecord_) {
        const Registration result = registerTag(def, number, tagCode);
        if (result != Registration::Done) {
            forms::MsgBox(result == Registration::InUse
                              ? hostText(QStringLiteral("Tag number [%1] is already in use.")).arg(number)
                              : hostText(QStringLiteral("Tag number [%1] could not be registered.")).arg(number),
                          forms::vbExclamation);
            parts_.clear();
            return;
        }
        created_ = true;
        lastTagNumber_ = number;
    }
    tagno_ = number;
    tagCodes_ = tagCode;
}

void TagNumber::CreateTagNo()
{
    created_ = false;
    lastTagNumber_.clear();
    tagCodes_.clear();
    parts_.clear();

    const TagTypeDefinition def = definition();
    const QString ownNumber = existingTag_ ? tagno_.trimmed() : QString();
    const QString proposed = proposal(def, ownNumber);
    tagno_.clear();

    auto check = [&](const QString &number) { return refusal(def, number, ownNumber); };
    // A number that is registered here is checked against the register under the write lock, as it is
    // written (take); read before, a register held by another program would lose the number unwritten.
    auto finalCheck = [&](const QString &number) {
        if (!createRecord_) return check(number);
        return refusal(def, number, ownNumber, [](bool *readable) {
            *readable = true;
            return false;
        });
    };
    if (promptMode_ == 0 || (promptMode_ == 1 && !proposed.isEmpty() && check(proposed).isEmpty())) {
        const QString problem = finalCheck(proposed);
        if (!problem.isEmpty()) {
            forms::MsgBox(problem, forms::vbExclamation);
            return;
        }
        take(def, proposed);
        return;
    }

    const QString caption = !caption_.isEmpty()      ? caption_
                            : !def.caption.isEmpty() ? def.caption
                                                     : hostText(QStringLiteral("Tag Number"));
    QJsonArray partNames;
    for (const QString &n : def.format.fieldNames()) partNames.append(n);
    const QJsonObject request{
        {QStringLiteral("tagType"), def.tagType},
        {QStringLiteral("caption"), caption},
        {QStringLiteral("tagno"), proposed},
        {QStringLiteral("format"), def.format.text},
        {QStringLiteral("parts"), partNames},
        {QStringLiteral("promptMode"), promptMode_},
        {QStringLiteral("advanceTagNo"), advanceTagNo_},
        {QStringLiteral("createRecord"), createRecord_},
        {QStringLiteral("existingTag"), existingTag_},
        {QStringLiteral("createTagLink"), createTagLink_},
        {QStringLiteral("tagCode"), tagCode_},
    };
    const QJsonObject answer = forms::answerer().prompt(QStringLiteral("tag-number"), request, [&] {
        // Over the dialog that asked, so that it stays in front of it.
        const QString fitting = def.format.isEmpty() || def.format.parse(proposed, nullptr) ? QString() : example(def);
        TagNumberPrompt prompt(caption, def.format, proposed, check, QApplication::activeModalWidget(), fitting);
        return prompt.run();
    });
    if (answer.value(QStringLiteral("cancel")).toBool() || !answer.value(QStringLiteral("tagno")).isString()) return;

    // One spelling per number: a letter with an accent is stored composed however it was typed.
    const QString number =
        answer.value(QStringLiteral("tagno")).toString().trimmed().normalized(QString::NormalizationForm_C);
    if (number.isEmpty()) return;
    const QString problem = finalCheck(number);
    if (!problem.isEmpty()) {
        forms::MsgBox(problem, forms::vbExclamation);
        return;
    }
    take(def, number);
}

QString TagNumber::TagNoFromKeyTag(const QString &keytag)
{
    QList<QStringList> rows;
    const QString sql = QStringLiteral("select TAG_NO from tag_reg where KEYTAG = %1").arg(data::sqlText(keytag));
    // An unreadable register and an unknown keytag both give an empty string; only the first
    // leaves a note in the log.
    if (!query(db_, sql, {QStringLiteral("TAG_NO")}, &rows) || rows.isEmpty()) return QString();
    return rows.first().first();
}

host::TagNumberObjectPtr makeTagNumberObject(host::ProjectDB &db) { return std::make_shared<TagNumber>(db); }

} // namespace hostkit
