// The tag-number prompt as a person meets it: numbers from before the format, parts that hold only what
// fits them, letters typed either way, counting on past any width.
#include "services_fixture.h"
#include "support/screenreader.h"

#include "hostkit/tagnumber.h"
#include "hostkit/tagprompt.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace services_test;

namespace {

// Types text a key at a time, as a keyboard with any layout sends it (letters beyond ASCII too).
void typeInto(QLineEdit *field, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &release);
    }
}

class TagPromptTest : public ServicesTest {
protected:
    std::shared_ptr<hostkit::TagNumber> pumpObject(const QString &current, bool existing = true)
    {
        auto tag = std::static_pointer_cast<hostkit::TagNumber>(db->TagObject());
        tag->setTagType(QStringLiteral("QM_EQPMP"));
        tag->setTagno(current);
        tag->setExistingTag(existing);
        tag->setPromptMode(2);
        return tag;
    }
    // A prompt for the pump's number, checked as the tag-number object checks it.
    std::unique_ptr<hostkit::TagNumberPrompt> promptFor(const QString &current, bool registerExample = false)
    {
        object_ = pumpObject(current);
        def_ = object_->definition();
        auto prompt = std::make_unique<hostkit::TagNumberPrompt>(
            QStringLiteral("Edit Tag Number"), def_.format, current,
            [this, current](const QString &n) { return object_->refusal(def_, n, current); }, nullptr,
            registerExample ? object_->example(def_) : QString());
        prompt->show();
        return prompt;
    }
    std::shared_ptr<hostkit::TagNumber> object_;
    hostkit::TagTypeDefinition def_;
};

TEST_F(TagPromptTest, ANumberFromBeforeTheFormatIsShownWholeAndMayBeKept)
{
    auto prompt = promptFor(QStringLiteral("PUMP 7"));
    ASSERT_EQ(prompt->fields().size(), 1);
    EXPECT_EQ(prompt->fields().first()->text(), QStringLiteral("PUMP 7"));
    auto *note = prompt->findChild<QLabel *>(QStringLiteral("TagNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().contains(QStringLiteral("[PUMP 7]"))) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QStringLiteral("A-101A"))) << note->text().toStdString();
    QTest::keyClick(prompt->fields().first(), Qt::Key_Return);
    EXPECT_EQ(prompt->result(), QDialog::Accepted);
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
    // With the register at hand, the example is one of its numbers.
    auto withRegister = promptFor(QStringLiteral("PUMP 7"), true);
    auto *registerNote = withRegister->findChild<QLabel *>(QStringLiteral("TagNote"));
    ASSERT_TRUE(registerNote);
    EXPECT_TRUE(registerNote->text().contains(QStringLiteral("P-101A"))) << registerNote->text().toStdString();

    // Through the object: kept as it is, or replaced by one that fits; another unfit one is refused
    // with an example from the register.
    const std::pair<const char *, const char *> answersAndResults[] = {
        {"PUMP 7", "PUMP 7"}, {"P-120", "P-120"}, {"PUMP 8", ""}};
    for (const auto &[answer, result] : answersAndResults) {
        SCOPED_TRACE(answer);
        answers->clear();
        auto tag = pumpObject(QStringLiteral("PUMP 7"));
        answers->queuePromptAnswer(QJsonObject{{QStringLiteral("tagno"), QString::fromUtf8(answer)}});
        tag->CreateTagNo();
        EXPECT_EQ(tag->tagno(), QString::fromUtf8(result));
        if (!*result) {
            EXPECT_EQ(messages(), QStringList{QStringLiteral("Tag number [PUMP 8] does not fit the tag numbers of this "
                                                             "type; a fitting one looks like P-101A.")});
        }
    }
}

TEST_F(TagPromptTest, EachPartTakesOnlyWhatFitsIt)
{
    auto prompt = promptFor(QStringLiteral("P-101A"));
    ASSERT_EQ(prompt->fields().size(), 3);
    QLineEdit *prefix = prompt->fields()[0], *seq = prompt->fields()[1], *suffix = prompt->fields()[2];
    struct Case {
        QLineEdit *field;
        QString typed;
        QString kept;
    };
    const Case cases[] = {
        {prefix, "X-Y", "XY"}, // the literal that ends a free part
        {prefix, "FIC", "FIC"},         {seq, "1a2", "12"}, {suffix, "B2", "B"}, {suffix, "\u00C9", "\u00C9"},
        {suffix, "E\u0301", "E\u0301"}, // a letter and its accent, typed one after the other
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        c.field->clear();
        typeInto(c.field, c.typed);
        EXPECT_EQ(c.field->text(), c.kept);
    }
    // The number is given with the accented letter composed, however it was typed.
    prefix->setText(QStringLiteral("P"));
    seq->setText(QStringLiteral("130"));
    EXPECT_EQ(prompt->number(), QStringLiteral("P-130\u00C9"));
    QTest::keyClick(suffix, Qt::Key_Return);
    EXPECT_EQ(prompt->result(), QDialog::Accepted);
}

TEST_F(TagPromptTest, AdvancingAVeryLongNumberCountsOn)
{
    const QString nines(25, u'9');
    auto tag = pumpObject(QStringLiteral("P-") + nines, false);
    tag->setAdvanceTagNo(true);
    tag->setPromptMode(0);
    tag->CreateTagNo();
    EXPECT_EQ(tag->tagno(), QStringLiteral("P-1") + QString(25, u'0'));
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

} // namespace

namespace {

// A screen reader names each part field (by its caption) and every button of the prompt, for a number
// in the format and one from before it.
TEST_F(TagPromptTest, AScreenReaderNamesEveryFieldAndButton)
{
    for (const char *current : {"P-101A", "OLD NUMBER 7"}) {
        SCOPED_TRACE(current);
        auto prompt = promptFor(QString::fromLatin1(current));
        EXPECT_FALSE(prompt->fields().isEmpty());
        EXPECT_EQ(testsupport::unreadControls(prompt.get()), QStringList());
    }
}

} // namespace
