// The tag-number object over a real project: the edit a dialog makes, refusals, stream creation.
#include "services_fixture.h"

#include "hostkit/statements.h"
#include "hostkit/tagnumber.h"
#include "hostkit/tagprompt.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

using namespace services_test;

namespace {

// Drives the tag-number object as a dialog does: configure it, queue the answer the scripted
// prompt will give, call CreateTagNo, then read the number, codes and parts from the object and
// the rows from the register. Answers must be queued before the call, because the prompt is
// answered while it runs, and an empty queue counts as a cancel. The first tests cover editing,
// refusal and creation through that prompt, later ones the advance to a free number without a
// prompt. The last two operate the real prompt window with simulated keys.
QJsonObject tagnoAnswer(const QString &number) { return QJsonObject{{QStringLiteral("tagno"), number}}; }

// The text expected for a refusal; arg() puts the number in as it was typed.
const QString InUse = QStringLiteral("Tag number [%1] is already in use.");

class TagNumberTest : public ServicesTest {
protected:
    // The settings the pump dialog makes before it asks for a new number of P-101A.
    host::TagNumberObjectPtr editPump(const QString &current = QStringLiteral("P-101A"), bool existing = true)
    {
        auto tag = db->TagObject();
        tag->setAdvanceTagNo(false);
        tag->setCreateRecord(false);
        tag->setTagCaption(QStringLiteral("Edit Tag Number"));
        tag->setTagType(QStringLiteral("Qm_EqPmp"));
        tag->setTagno(current);
        tag->setCreateTagLink(0);
        tag->setPromptMode(2);
        tag->setExistingTag(existing);
        tag->setTagCode(QStringLiteral("QM_EQPMP|P|101|A"));
        return tag;
    }
    // P-101A advanced to the next free pump number without a prompt, the register row made when asked.
    host::TagNumberObjectPtr advancePump(bool createRecord)
    {
        auto tag = db->TagObject();
        tag->setTagType(QStringLiteral("QM_EQPMP"));
        tag->setTagno(QStringLiteral("P-101A"));
        tag->setAdvanceTagNo(true);
        tag->setCreateRecord(createRecord);
        tag->setExistingTag(false);
        tag->setPromptMode(0);
        return tag;
    }
    host::TagNumberObjectPtr newStream()
    {
        auto tag = db->TagObject();
        tag->setTagType(QStringLiteral("QM_STREAM"));
        tag->setTagno(QStringLiteral("StartUp"));
        tag->setCreateRecord(true);
        tag->setCreateTagLink(1);
        tag->setPromptMode(2);
        return tag;
    }
    int tagRows() { return column(QStringLiteral("select count(*) from tag_reg")).value(0).toInt(); }
};

TEST_F(TagNumberTest, EditGivesTheNumberItsCodesAndPartsAndWritesNothing)
{
    const int before = tagRows();
    auto tag = editPump();
    // P-102C splits into prefix P, digits 102 and suffix C, which the codes and the part list
    // below must both show.
    answers->queuePromptAnswer(tagnoAnswer(QStringLiteral("P-102C")));
    tag->CreateTagNo();

    EXPECT_EQ(tag->tagno(), QStringLiteral("P-102C"));
    EXPECT_EQ(tag->Tag_Codes(), QStringLiteral("QM_EQPMP|P|102|C"));
    const QList<host::TagPart> parts = tag->ParseTagNoList();
    // Fatal on a mismatch, because the loop below indexes three parts.
    ASSERT_EQ(parts.size(), 3);
    const QStringList names{QStringLiteral("TAG_PREFIX"), QStringLiteral("TAG_SEQ"), QStringLiteral("TAG_SUFFIX")};
    const QStringList values{QStringLiteral("P"), QStringLiteral("102"), QStringLiteral("C")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i].Name, names[i]);
        EXPECT_EQ(parts[i].Value.toText(), values[i]);
    }
    EXPECT_FALSE(tag->TagCreated());
    EXPECT_EQ(tagRows(), before);
    EXPECT_TRUE(column(QStringLiteral("select KEYTAG from tag_reg where TAG_NO = 'P-102C'")).isEmpty());

    // The prompt was asked with the dialog's settings, the tag type resolved from the dialog name.
    ASSERT_EQ(answers->calls().size(), 1);
    const QJsonObject call = answers->calls().first().data;
    EXPECT_EQ(call.value("kind").toString(), QStringLiteral("tag-number"));
    const QJsonObject request = call.value("request").toObject();
    EXPECT_EQ(request.value("tagType").toString(), QStringLiteral("QM_EQPMP"));
    EXPECT_EQ(request.value("caption").toString(), QStringLiteral("Edit Tag Number"));
    EXPECT_EQ(request.value("tagno").toString(), QStringLiteral("P-101A"));
    EXPECT_EQ(request.value("promptMode").toInt(), 2);
    EXPECT_FALSE(request.value("createRecord").toBool());
    EXPECT_TRUE(request.value("existingTag").toBool());
}

TEST_F(TagNumberTest, CancelLeavesNoNumberAndNoResults)
{
    // Two ways to give no number: an explicit cancel, and an answer of blanks, which is empty once
    // trimmed.
    for (const QJsonObject &answer : {QJsonObject{{"cancel", true}}, tagnoAnswer(QStringLiteral("  "))}) {
        auto tag = editPump();
        answers->queuePromptAnswer(answer);
        tag->CreateTagNo();
        // The number set beforehand, P-101A, must be cleared too, so that a caller can tell a
        // cancel by the empty number.
        EXPECT_EQ(tag->tagno(), QString());
        EXPECT_EQ(tag->Tag_Codes(), QString());
        EXPECT_TRUE(tag->ParseTagNoList().isEmpty());
        EXPECT_FALSE(tag->TagCreated());
    }
    EXPECT_TRUE(messages().isEmpty());
}

// One answer to the prompt and its outcome. existing is passed to setExistingTag, and each case
// starts from the current number P-101A.
struct RefusalCase {
    const char *answer;
    bool existing;
    const char *expectedTagno; // "" when refused
    const char *message;       // "" when none
};

// An accepted number passes two checks: it fits the format of its type, and no other tag of that
// type has it. V-201 passes because the register holds it for a vessel, while p-101b fails because
// letter case is ignored.
TEST_F(TagNumberTest, NumbersAreCheckedAgainstFormatAndRegister)
{
    const RefusalCase cases[] = {
        {"P-101B", true, "", "Tag number [P-101B] is already in use."}, // another pump has it
        {"p-101b", true, "", "Tag number [p-101b] is already in use."}, // letter case does not tell tags apart
        {"P101", true, "",
         "Tag number [P101] does not fit the tag numbers of this type; a fitting one looks like P-101A."},
        {"P-101A", true, "P-101A", ""},                                  // the component's own number
        {"P-101A", false, "", "Tag number [P-101A] is already in use."}, // ... unless it is a new tag
        {"V-201", true, "V-201", ""},                                    // a vessel's number, not a pump's
        {" P-105 ", true, "P-105", ""},                                  // blanks around are not part of it
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.answer);
        // Drops the calls of the previous case, so messages() holds just what this answer caused.
        answers->clear();
        auto tag = editPump(QStringLiteral("P-101A"), c.existing);
        answers->queuePromptAnswer(tagnoAnswer(QString::fromUtf8(c.answer)));
        tag->CreateTagNo();
        EXPECT_EQ(tag->tagno(), QString::fromUtf8(c.expectedTagno));
        if (*c.message) {
            ASSERT_EQ(messages(), QStringList{QString::fromUtf8(c.message)});
            // The message comes after the prompt, so it is the last recorded call.
            EXPECT_EQ(answers->calls().last().data.value("style").toInt(), 48);
            // A refusal also clears the codes set by editPump; the old ones must not be taken for
            // a result.
            EXPECT_EQ(tag->Tag_Codes(), QString());
        } else {
            EXPECT_TRUE(messages().isEmpty());
        }
    }
}

// Numbers that look alike are one number: full-width letters and other compatibility forms, letter case and
// characters that show nothing do not tell numbers apart, and a number that hides a character or turns the
// text around is refused with the character named, also when it is the component's own.
TEST_F(TagNumberTest, LookAlikeNumbersAreOneNumber)
{
    // Written by another program: look-alikes of P-102A and P-103A.
    exec(QString::fromUtf8("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE) values "
                           "('K000060', 'P\u200B-102A', 'QM_EQPMP'), ('K000061', '\uFF30-103A', 'QM_EQPMP')"));
    const QString Hidden = QStringLiteral(
        "Tag number [%1] holds the invisible or direction-changing character %2, which tag numbers may not hold.");
    const struct {
        const char *answer;
        bool existing;
        const char *taken;     // "" when refused
        const char *shown;     // the refused number as the message shows it; "" when it is refused as in use
        const char *character; // the character named
    } cases[] = {
        {"\uFF30-101B", true, "", "", ""},                       // a full-width P
        {"p-101\uFF42", true, "", "", ""},                       // ... a full-width small b
        {"\uFF30-101A", false, "", "", ""},                      // a new pump's
        {"P-102A", true, "", "", ""},                            // stored with a zero-width space
        {"P-103A", true, "", "", ""},                            // stored full-width
        {"P\u200B-101A", false, "", "P<U+200B>-101A", "U+200B"}, // zero-width space
        {"\u2060P-101A", false, "", "<U+2060>P-101A", "U+2060"}, // word joiner
        {"\u202EP-105", true, "", "<U+202E>P-105", "U+202E"},    // right-to-left override
        {"P\u2066-105", true, "", "P<U+2066>-105", "U+2066"},    // left-to-right isolate
        {"P\uFEFF-105", true, "", "P<U+FEFF>-105", "U+FEFF"},    // zero-width no-break space
        {"P\u00AD-105", true, "", "P<U+00AD>-105", "U+00AD"},    // soft hyphen
        {"P\u200E-101A", true, "", "P<U+200E>-101A", "U+200E"},  // the own number, marked
        {"P-105", true, "P-105", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        answers->clear();
        auto tag = editPump(QStringLiteral("P-101A"), c.existing);
        const QString answer = QString::fromUtf8(c.answer);
        answers->queuePromptAnswer(tagnoAnswer(answer));
        tag->CreateTagNo();
        EXPECT_EQ(tag->tagno(), QString::fromUtf8(c.taken));
        const QString message = *c.character ? Hidden.arg(QString::fromUtf8(c.shown), QString::fromUtf8(c.character))
                                : *c.taken   ? QString()
                                             : InUse.arg(answer);
        EXPECT_EQ(messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    }
}

// The advanced number steps over the look-alikes of the numbers it passes, and registers the first free one.
TEST_F(TagNumberTest, TheAdvancedNumberStepsOverLookAlikesInUse)
{
    exec(QString::fromUtf8("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE) values ('K000050', 'P-102A', 'QM_EQPMP'), "
                           "('K000051', '\uFF30-103A', 'QM_EQPMP'), ('K000052', 'P-104A\u200B', 'QM_EQPMP')"));
    auto tag = advancePump(true);
    tag->CreateTagNo();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
    EXPECT_TRUE(tag->TagCreated());
    EXPECT_EQ(tag->LastTagNumber(), QStringLiteral("P-105A"));
}

TEST_F(TagNumberTest, RefusedScriptedAnswerDoesNotTakeTheNextOne)
{
    auto tag = editPump();
    answers->queuePromptAnswer(tagnoAnswer(QStringLiteral("P-101B")));
    answers->queuePromptAnswer(tagnoAnswer(QStringLiteral("P-103")));
    tag->CreateTagNo();
    EXPECT_EQ(tag->tagno(), QString());
    // The refusal ended the call instead of prompting again, so P-103 is still queued. A scripted
    // run thus keeps one answer for each CreateTagNo.
    EXPECT_EQ(answers->pendingPromptAnswers(), 1);
    EXPECT_EQ(messages(), QStringList{InUse.arg(QStringLiteral("P-101B"))});
}

TEST_F(TagNumberTest, StreamCreationRegistersTheNewTag)
{
    // Taken before the insert, to show below that the new row got a key no earlier row had.
    const QStringList keytagsBefore = column(QStringLiteral("select KEYTAG from tag_reg"));
    auto tag = newStream();
    answers->queuePromptAnswer(tagnoAnswer(QStringLiteral("200")));
    tag->CreateTagNo();

    EXPECT_TRUE(tag->TagCreated());
    EXPECT_EQ(tag->LastTagNumber(), QStringLiteral("200"));
    EXPECT_EQ(tag->tagno(), QStringLiteral("200"));
    const QJsonObject request = answers->calls().first().data.value("request").toObject();
    EXPECT_EQ(request.value("tagno").toString(), QStringLiteral("StartUp"));
    EXPECT_TRUE(request.value("createRecord").toBool());

    const QStringList keytags = column(QStringLiteral("select KEYTAG from tag_reg where TAG_NO = '200'"));
    ASSERT_EQ(keytags.size(), 1);
    EXPECT_FALSE(keytagsBefore.contains(keytags.first()));
    // Joins three columns into one text, since column() returns only the first. In SQL a null in
    // any of them would make the whole text null and fail the comparison.
    EXPECT_EQ(
        column(QStringLiteral("select TAG_TYPE || ',' || TAG_CODE || ',' || PROJ_ID from tag_reg where KEYTAG = '%1'")
                   .arg(keytags.first())),
        QStringList{QStringLiteral("QM_STREAM,QM_STREAM|200,PRJ1")});
    // The reverse lookup, from the new key back to the number, must find the row just written.
    EXPECT_EQ(tag->TagNoFromKeyTag(keytags.first()), QStringLiteral("200"));
}

TEST_F(TagNumberTest, StreamCreationRefusedOrCancelledCreatesNothing)
{
    const int before = tagRows();
    auto tag = newStream();
    answers->queuePromptAnswer(tagnoAnswer(QStringLiteral("100"))); // the feed stream's number
    tag->CreateTagNo();
    EXPECT_FALSE(tag->TagCreated());
    EXPECT_EQ(tag->LastTagNumber(), QString());
    EXPECT_EQ(messages(), QStringList{InUse.arg(QStringLiteral("100"))});

    // A fresh object, so the cancel is tested without anything left over from the refusal.
    tag = newStream();
    tag->CreateTagNo(); // nothing queued: the prompt is cancelled
    EXPECT_FALSE(tag->TagCreated());
    // Compared once at the end, so it covers both the refused and the cancelled attempt.
    EXPECT_EQ(tagRows(), before);
}

TEST_F(TagNumberTest, QuotesInNumbersAndKeytagsStayData)
{
    auto tag = newStream();
    // Pasted into a statement, the quote would end the literal and the rest would run as SQL. As
    // data it is just an unusual number, and the register must still exist for the count below.
    answers->queuePromptAnswer(tagnoAnswer(QStringLiteral("O'Neil'); drop table tag_reg; --")));
    tag->CreateTagNo();
    ASSERT_TRUE(tag->TagCreated());
    EXPECT_EQ(column(QStringLiteral("select count(*) from tag_reg where TAG_NO like 'O''Neil%'")), QStringList{"1"});
    // Pasted in, this key would make the condition true for every row and return some number; as
    // data it matches no key, and the result is empty.
    EXPECT_EQ(tag->TagNoFromKeyTag(QStringLiteral("K' or '1'='1")), QString());
    EXPECT_EQ(tag->TagNoFromKeyTag(QStringLiteral("K000004")), QStringLiteral("V-201"));
    EXPECT_EQ(tag->tagreg_tab(), QStringLiteral("tag_reg"));
}

TEST_F(TagNumberTest, WithoutPromptTheAdvancedNumberIsTaken)
{
    exec(QStringLiteral("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE) values ('K000050', 'P-102A', 'QM_EQPMP')"));
    auto tag = advancePump(true);
    tag->CreateTagNo();
    EXPECT_TRUE(answers->calls().isEmpty());
    EXPECT_TRUE(tag->TagCreated());
    EXPECT_EQ(tag->LastTagNumber(), QStringLiteral("P-103A"));
}

// A long run of numbers in use is stepped over a few hundred numbers to a query; the test for each is the
// register's own, so a number stored in other letters counts as used and one with a blank after it does not.
TEST_F(TagNumberTest, TheAdvancedNumberStepsOverALongRunInUseInAFewQueries)
{
    QStringList rows;
    for (int n = 102; n <= 801; ++n) rows << QStringLiteral("('KR%1', 'P-%1A', 'QM_EQPMP')").arg(n);
    rows << QStringLiteral("('KR802', 'p-802a', 'QM_EQPMP')") << QStringLiteral("('KR803', 'P-803A ', 'QM_EQPMP')");
    exec(QStringLiteral("insert into tag_reg (KEYTAG, TAG_NO, TAG_TYPE) values ") + rows.join(QLatin1Char(',')));
    auto tag = advancePump(false);
    hostkit::StatementLog log;
    tag->CreateTagNo();
    EXPECT_EQ(tag->tagno(), QStringLiteral("P-803A"));
    int registerReads = 0;
    for (const QString &t : log.texts())
        if (t.contains(QLatin1String("from tag_reg"), Qt::CaseInsensitive)) ++registerReads;
    // 702 numbers in use: three chunks, and the number taken checked once more on its own.
    EXPECT_LE(registerReads, 4) << log.texts().join(QLatin1Char('\n')).left(2000).toStdString();
}

// The real prompt window: one field per part, OK refused while the number is taken.
TEST_F(TagNumberTest, PromptWindowComposesThePartsAndStaysOpenOnARefusal)
{
    // The cast reaches definition() and refusal(), which the prompt needs and the test calls on
    // the concrete class.
    auto object = std::static_pointer_cast<hostkit::TagNumber>(editPump());
    const hostkit::TagTypeDefinition def = object->definition();
    // The last argument checks a number when the user confirms: a text it returns is the reason to
    // refuse, an empty text accepts. It captures object and def by reference, so both are declared
    // before the prompt and outlive it.
    hostkit::TagNumberPrompt prompt(
        QStringLiteral("Edit Tag Number"), def.format, QStringLiteral("P-101A"),
        [&](const QString &n) { return object->refusal(def, n, QStringLiteral("P-101A")); });
    // show() returns at once, whereas exec() would block in its own event loop and the keys below
    // would never be sent.
    prompt.show();
    ASSERT_EQ(prompt.fields().size(), 3);
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Edit Tag Number"));
    EXPECT_EQ(prompt.fields()[0]->objectName(), QStringLiteral("TagPart_TAG_PREFIX"));
    EXPECT_EQ(prompt.fields()[1]->text(), QStringLiteral("101"));

    QLineEdit *suffix = prompt.fields()[2];
    suffix->setFocus();
    // Selected text is replaced by typing, so the suffix A becomes B; without this the letter
    // would be added to the old suffix.
    suffix->selectAll();
    QTest::keyClicks(suffix, QStringLiteral("B"));
    // Return confirms the dialog. P-101B belongs to another pump, so the reason is shown and the
    // window stays open with its entries.
    QTest::keyClick(suffix, Qt::Key_Return);
    EXPECT_EQ(messages(), QStringList{InUse.arg(QStringLiteral("P-101B"))});
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_NE(prompt.result(), QDialog::Accepted);

    // The digits part takes no letters.
    QTest::keyClicks(prompt.fields()[1], QStringLiteral("x"));
    EXPECT_EQ(prompt.fields()[1]->text(), QStringLiteral("101"));

    // The same window is used for a second try, which shows that a refusal leaves it working.
    // P-101C is free, so Return now accepts it.
    suffix->selectAll();
    QTest::keyClicks(suffix, QStringLiteral("C"));
    QTest::keyClick(suffix, Qt::Key_Return);
    EXPECT_EQ(prompt.result(), QDialog::Accepted);
    EXPECT_EQ(prompt.number(), QStringLiteral("P-101C"));
}

TEST_F(TagNumberTest, PromptWindowWithoutFormatHasOneFieldAndEscCancels)
{
    // An empty format has no parts to split by, so the whole number goes into one field, and
    // StartUp is kept as it stands. The check returns an empty text and so accepts any number.
    hostkit::TagNumberPrompt prompt(QString(), hostkit::TagFormat{}, QStringLiteral("StartUp"),
                                    [](const QString &) { return QString(); });
    prompt.show();
    ASSERT_EQ(prompt.fields().size(), 1);
    EXPECT_EQ(prompt.fields()[0]->objectName(), QStringLiteral("TagNumber"));
    EXPECT_EQ(prompt.number(), QStringLiteral("StartUp"));
    // Escape rejects and hides a QDialog without running into the number check.
    QTest::keyClick(prompt.fields()[0], Qt::Key_Escape);
    EXPECT_EQ(prompt.result(), QDialog::Rejected);
    EXPECT_FALSE(prompt.isVisible());
}

} // namespace
