// The motor's "..." button picks the driven equipment from the tag register of a fresh sample project:
// the tag number into Etag, its key into "EQUIP_ID", nothing after a cancelled pick.
#include "support/librarytest.h"
#include "support/projectcopy.h"

#include "automation/registry.h"
#include "core/state.h"
#include "host/progids.h"
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"

#include <QJsonObject>
#include <QTemporaryDir>

using namespace librarytest;
using automation::Variant;

namespace {

const QString MotorKeytag = QStringLiteral("K000011"); // PM-101A, driving P-101A (K000005)

class MotorPickTest : public ProjectCopyTest {
protected:
    // Picks with the answer, then presses OK; the Etag text the dialog showed after the pick.
    QString pickAndOk(const host::VariablesPtr &list, const QJsonObject &answer)
    {
        answers().queuePromptAnswer(answer);
        QString shown;
        Person person({[&](forms::Form &form) {
            click(form, QStringLiteral("cmdAssocEqp"));
            shown = form.at(QStringLiteral("Etag")).text();
            click(form, QStringLiteral("btnOk"));
        }});
        QString tagType = QStringLiteral("QM_MOTOR");
        host::VariablesPtr l = list;
        EXPECT_TRUE(dialogs().EditByTagType(tagType, l));
        return shown;
    }
};

struct PickCase {
    const char *what;
    const char *keyItem; // the name of the key item in the data list; nullptr: none
    QJsonObject answer;
    const char *etag; // Etag after OK
    const char *key;  // the key item after OK
};

TEST_F(MotorPickTest, APickWritesTheTextBoxAndTheKeyItem)
{
    const PickCase cases[] = {
        {"pick", "EQUIP_ID", {{"tagno", "P-101B"}}, "P-101B", "K000008"},
        {"key item in other case", "equip_id", {{"tagno", "V-101"}}, "V-101", "K000001"},
        {"number in other case", "EQUIP_ID", {{"tagno", "e-101"}}, "E-101", "K000013"},
        {"no key item", nullptr, {{"tagno", "P-101B"}}, "P-101B", "<none>"},
        {"cancel", "EQUIP_ID", {{"cancel", true}}, "P-101A", "K000005"},
        {"a motor is no equipment", "EQUIP_ID", {{"tagno", "PM-101B"}}, "P-101A", "K000005"},
    };
    for (const PickCase &c : cases) {
        SCOPED_TRACE(c.what);
        answers().clear();
        QVector<Pair> items{{"KEYTAG", MotorKeytag}, {"TAG_NO", "PM-101A"}, {"Etag", "P-101A"}};
        if (c.keyItem) items << Pair{QString::fromUtf8(c.keyItem), Variant("K000005")};
        host::VariablesPtr list = dataListOf(items);
        const QString shown = pickAndOk(list, c.answer);
        EXPECT_EQ(shown, QString::fromUtf8(c.etag));
        EXPECT_EQ(text(*list, QStringLiteral("Etag")), QString::fromUtf8(c.etag));
        EXPECT_EQ(text(*list, QString::fromUtf8(c.keyItem ? c.keyItem : "EQUIP_ID")), QString::fromUtf8(c.key));
        EXPECT_EQ(list->count(), items.size()); // nothing added

        // The service was asked with the project, the fixed arguments and the motor's filter.
        ASSERT_FALSE(answers().calls().isEmpty());
        const QJsonObject call = answers().calls().first().data;
        EXPECT_EQ(call.value("kind").toString(), QStringLiteral("tag-picker"));
        const QJsonObject request = call.value("request").toObject();
        EXPECT_EQ(request.value("filter").toString(), QStringLiteral("QM_EQ*"));
        EXPECT_EQ(request.value("projectId").toString(), db->ID());
        EXPECT_EQ(request.value("code").toString(), QStringLiteral("1038"));
        EXPECT_EQ(request.value("mode").toInt(), 0);
    }
}

TEST_F(MotorPickTest, TypingIntoTheFieldChangesOnlyItsText)
{
    host::VariablesPtr list = hostkit::buildDataList(*db, MotorKeytag);
    ASSERT_TRUE(list);
    Person person({[&](forms::Form &form) {
        typeInto(form, QStringLiteral("Etag"), QStringLiteral("P-999"));
        click(form, QStringLiteral("btnOk"));
    }});
    QString tagType = QStringLiteral("QM_MOTOR");
    EXPECT_TRUE(dialogs().EditByTagType(tagType, list));
    EXPECT_TRUE(text(*list, QStringLiteral("Etag")).endsWith(QStringLiteral("P-999")));
    EXPECT_EQ(text(*list, QStringLiteral("EQUIP_ID")), QStringLiteral("K000005"));
    EXPECT_TRUE(answers().calls().isEmpty());
}

TEST_F(MotorPickTest, WithoutATagServiceThePersonIsToldAndTheDialogStays)
{
    automation::Registry::instance().remove(host::progid::TagService);
    ZodeUtil::state().dispatch.TagService.reset();
    host::VariablesPtr list = dataList({{"Etag", "P-101A"}, {"EQUIP_ID", "K000005"}});
    bool stillOpen = false;
    Person person({[&](forms::Form &form) {
        click(form, QStringLiteral("cmdAssocEqp"));
        stillOpen = form.isVisible();
        click(form, QStringLiteral("btnOk"));
    }});
    QString tagType = QStringLiteral("QM_MOTOR");
    EXPECT_TRUE(dialogs().EditByTagType(tagType, list));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("48|")));
    EXPECT_EQ(text(*list, QStringLiteral("EQUIP_ID")), QStringLiteral("K000005"));
}

} // namespace
