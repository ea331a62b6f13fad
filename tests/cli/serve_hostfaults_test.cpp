// serve on edits that cannot be saved: a project whose host has no tag-number object answers the edit
// with an error naming it and serves the next request; a message box the script has no answer for ends
// the session with an error that quotes the box. The process answers every request and ends.
#include "cli_fixture.h"

#include <QJsonDocument>
#include <QTextStream>

namespace {

using clitest::Outcome;

class ServeHostFaults : public clitest::CommandLineTool {
protected:
    // Runs serve on the requests, one JSON line each; the responses in order.
    QList<QJsonObject> serve(const QList<QJsonObject> &requests) const
    {
        const Outcome r = CommandLineTool::serve(requests);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QList<QJsonObject> responses = responsesOf(r.out);
        EXPECT_EQ(responses.size(), requests.size());
        return responses;
    }

    static QJsonObject init() { return {{"id", 1}, {"request", "init"}, {"project", "Sample"}}; }
    static QJsonObject edit(int id, const QJsonArray &list, const char *script)
    {
        return {{"id", id},
                {"request", "edit"},
                {"tagType", "QM_EQPMP"},
                {"dataList", list},
                {"script", QJsonDocument::fromJson(script).array()}};
    }
    QJsonArray pumpList() const
    {
        return driver::dataListToJson(*hostkit::buildDataList(*project_.open(), pump_.keytag));
    }
    static std::string text(const QJsonObject &o) { return QJsonDocument(o).toJson().toStdString(); }
};

TEST_F(ServeHostFaults, AProjectWithoutATagNumberObjectAnswersTheEditWithAnErrorAndServesTheNext)
{
    {
        QFile ini(QDir(project_.projectFolder()).filePath(QStringLiteral("project.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append | QIODevice::Text));
        QTextStream(&ini) << "\n[Services]\nTagNumberObject=none\n";
    }
    const QJsonArray pump = pumpList();
    ASSERT_NE(valueIn(pump, QStringLiteral("TAG_CODE")), QJsonValue::Undefined);
    const QString description = project_.field(pump_.keytag, QStringLiteral("Edesc"));

    const QJsonArray plain{QJsonArray{"TAG_NO", "P-101A"}, QJsonArray{"KEYTAG", pump_.keytag},
                           QJsonArray{"Edesc", "Spare"}};
    const QList<QJsonObject> r =
        serve({init(), edit(2, pump, R"([{"type": "Edesc", "text": "Never stored"}, {"click": "btnOk"}])"),
               edit(3, plain, R"([{"click": "btnOk"}])"), QJsonObject{{"id", 4}, {"request", "close"}}});
    ASSERT_EQ(r.size(), 4);
    EXPECT_FALSE(r[1].value("ok").toBool()) << text(r[1]);
    const QString error = r[1].value("error").toString();
    EXPECT_TRUE(error.contains(QStringLiteral("tag-number object (TagObject)"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("not saved"))) << error.toStdString();
    EXPECT_EQ(project_.field(pump_.keytag, QStringLiteral("Edesc")), description);
    // An edit that needs no tag-number object goes on as ever.
    EXPECT_TRUE(r[2].value("ok").toBool()) << text(r[2]);
    EXPECT_TRUE(r[2].value("result").toBool()) << text(r[2]);
}

TEST_F(ServeHostFaults, AMessageBoxTheScriptDoesNotAnswerEndsTheSessionWithAnErrorQuotingIt)
{
    const QJsonArray list{QJsonArray{"TAG_NO", "P-101A"}, QJsonArray{"KEYTAG", QJsonArray{}},
                          QJsonArray{"TAG_CODE", "QM_EQPMP|P|101|A"}};
    const QList<QJsonObject> r = serve({init(), edit(2, list, R"([{"click": "btnOk"}, {"click": "btnOk"}])")});
    ASSERT_EQ(r.size(), 2);
    EXPECT_FALSE(r[1].value("ok").toBool()) << text(r[1]);
    EXPECT_FALSE(r[1].value("result").toBool()) << text(r[1]);
    EXPECT_TRUE(r[1].value("error").toString().contains(QStringLiteral("did not run as written"))) << text(r[1]);
    const QJsonArray errors = r[1].value("transcript").toObject().value("errors").toArray();
    ASSERT_FALSE(errors.isEmpty()) << text(r[1]);
    const QString first = errors.first().toString();
    EXPECT_TRUE(first.startsWith(QStringLiteral("step 1: a message box the script has no answer for: \"")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("[KEYTAG]"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("nested data list"))) << first.toStdString();
}

} // namespace
