#include "hostkit/tagnumber.h"
#include "hostkit/sqlite.h"
#include "hostkit/transactions.h"

#include "data/sqltext.h"
#include "forms/answerer.h"
#include "forms/platform.h"
#include "host/recordset.h"
#include "hostkit/diagnostics.h"
#include "hostkit/projectdb.h"
#include "hostkit/queryrows.h"
#include "hostkit/statements.h"
#include "hostkit/tagprompt.h"
#include "hostkit/translator.h"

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
    QString why;
    if (queryRows(db, sql, columns, rows, &why)) return true;
    diagnostics().add(QStringLiteral("%1 failed: %2").arg(sql, why));
    return false;
}

} // namespace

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
    for (const QStringList &r : rows)
        if (r.at(0).toUpper() == def.tagType) chosen = &r;
    if (!chosen && !rows.isEmpty()) chosen = &rows.first();
    if (!chosen) return def;
    def.tagType = chosen->at(0).toUpper();
    def.caption = chosen->at(2);
    def.format.text = chosen->at(3);
    QString error;
    if (!def.format.isEmpty() && !def.format.segments(nullptr, &error)) {
        diagnostics().add(error + QStringLiteral("; tag numbers of %1 are taken as free text.").arg(def.tagType));
        def.format.text.clear();
    }
    return def;
}

bool TagNumber::inUse(const QString &tagType, const QString &number, bool *readable) const
{
    QList<QStringList> rows;
    const QString sql = QStringLiteral("select KEYTAG from tag_reg where upper(TAG_TYPE) = %1 and upper(TAG_NO) = %2")
                            .arg(data::sqlText(tagType.toUpper()), data::sqlText(number.toUpper()));
    *readable = query(db_, sql, {QStringLiteral("KEYTAG")}, &rows);
    return !rows.isEmpty();
}

bool TagNumber::inUse(const QString &tagType, const QStringList &numbers, QSet<QString> *used) const
{
    QStringList literals;
    QSet<QString> asked;
    for (const QString &n : numbers) {
        literals << data::sqlText(n.toUpper());
        asked.insert(n.toUpper());
    }
    const QString sql =
        QStringLiteral("select upper(TAG_NO) as NUMBER_IN_USE from tag_reg where upper(TAG_TYPE) = %1 and "
                       "upper(TAG_NO) in (%2)")
            .arg(data::sqlText(tagType.toUpper()), literals.join(QLatin1Char(',')));
    // Read untrimmed: the number must be the very text that matched.
    try {
        automation::Variant result;
        if (!db_.ExecuteSQL(sql, result) || !result.isObject() || result.isNothing()) return false;
        auto rs = result.as<host::Recordset>();
        bool placed = true;
        while (placed && !rs->eof()) {
            const automation::Variant v = rs->value(0);
            const QString number = v.isNull() ? QString() : v.toText();
            placed = asked.contains(number);
            used->insert(number);
            rs->MoveNext();
        }
        rs->Close();
        return placed;
    } catch (const automation::AutomationError &e) {
        diagnostics().add(QStringLiteral("%1 failed: %2").arg(sql, e.description()));
        return false;
    }
}

QString TagNumber::refusal(const TagTypeDefinition &def, const QString &number, const QString &ownNumber) const
{
    return refusal(def, number, ownNumber, [&](bool *readable) { return inUse(def.tagType, number, readable); });
}

QString TagNumber::refusal(const TagTypeDefinition &def, const QString &number, const QString &ownNumber,
                           const std::function<bool(bool *readable)> &taken) const
{
    if (number.isEmpty()) return hostText(QStringLiteral("Please enter a tag number."));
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
    // The candidates are checked against the register a few hundred to a query, so that a long run of
    // numbers in use costs a query per chunk, not one per number. A chunk whose answer cannot be read is
    // checked one number at a time, as the person's own number is.
    constexpr int Tries = 100000, ChunkSize = 300;
    for (int tries = 0; tries < Tries;) {
        QStringList chunk;
        for (; chunk.size() < ChunkSize && tries < Tries; ++tries) {
            values[digitsAt] = nextDigits(values.at(digitsAt));
            chunk << def.format.compose(values);
        }
        QSet<QString> used;
        const bool answered = inUse(def.tagType, chunk, &used);
        for (const QString &candidate : std::as_const(chunk)) {
            const QString why = answered ? refusal(def, candidate, ownNumber,
                                                   [&](bool *readable) {
                                                       *readable = true;
                                                       return used.contains(candidate.toUpper());
                                                   })
                                         : refusal(def, candidate, ownNumber);
            if (why.isEmpty()) return candidate;
        }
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
    if (!beginWrite(c, &why)) return failed(why, false);
    const QString keytag = project->nextKeytagInWrite(&why);
    if (keytag.isEmpty()) return failed(QStringLiteral("no new keytag: ") + why, true);
    QSqlQuery q(c);
    q.prepare(QStringLiteral("select 1 from tag_reg where upper(TAG_TYPE) = ? and upper(TAG_NO) = ? limit 1"));
    q.addBindValue(def.tagType.toUpper());
    q.addBindValue(number.toUpper());
    noteStatement(q.lastQuery());
    if (!q.exec()) return failed(q.lastError().text().trimmed(), true);
    if (q.next()) {
        q.finish();
        rollbackWrite(c);
        return Registration::InUse;
    }
    q.finish();
    q.prepare(
        QStringLiteral("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE, TAG_CODE, PROJ_ID) values (?, ?, ?, ?, ?)"));
    for (const QString &v : {keytag, number, def.tagType, tagCode, db_.ID()}) q.addBindValue(v);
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
    if (!query(db_, sql, {QStringLiteral("TAG_NO")}, &rows) || rows.isEmpty()) return QString();
    return rows.first().first();
}

host::TagNumberObjectPtr makeTagNumberObject(host::ProjectDB &db) { return std::make_shared<TagNumber>(db); }

} // namespace hostkit
