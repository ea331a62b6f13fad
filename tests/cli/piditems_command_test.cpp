// The reducer from the command line: the tool reports its message, shows no dialog and hands the data
// list back as it went in.
#include "cli_fixture.h"

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

class PidItemsFromTheCommandLine : public CommandLineTool {
protected:
    // Edits the sample component of that tag type through --form with the script.
    Outcome editForm(const QString &dialogName, const QByteArray &script)
    {
        const hostkit::ComponentRow row = project_.first(dialogName);
        const QString list = project_.file(dialogName.toLower() + QStringLiteral(".json"));
        EXPECT_EQ(driver::writeDataListFile(list, *hostkit::buildDataList(*project_.open(), row.keytag)), QString());
        const QString scriptFile = writeFile(QStringLiteral("script.json"), script);
        return run(QStringLiteral("component-dialogs"),
                   {QStringLiteral("edit"), QStringLiteral("--project"), QStringLiteral("Sample"),
                    QStringLiteral("--form"), dialogName, QStringLiteral("--data-list"), list,
                    QStringLiteral("--script"), scriptFile});
    }
};

TEST_F(PidItemsFromTheCommandLine, TheReducerShowsItsMessageAndHandsTheListBack)
{
    const Outcome r = editForm(QStringLiteral("QM_PID_REDUCER"), R"([{"answer": "OK"}])");
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    EXPECT_EQ(transcript.value(QStringLiteral("result")), QJsonValue(false));
    EXPECT_EQ(transcript.value(QStringLiteral("errors")).toArray(), QJsonArray());
    EXPECT_TRUE(transcript.value(QStringLiteral("snapshots")).toObject().isEmpty());
    const QJsonArray messages = transcript.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 1);
    const QJsonObject box = messages.first().toObject();
    EXPECT_EQ(box.value(QStringLiteral("text")).toString(),
              QStringLiteral("This datatype does not include any editable data."));
    EXPECT_EQ(box.value(QStringLiteral("title")).toString(), QStringLiteral("Reducer Data"));
    EXPECT_EQ(box.value(QStringLiteral("style")).toInt(), 0);
    // The data list comes back as it went in, not emptied as by a cancel.
    const QJsonArray list = transcript.value(QStringLiteral("dataList")).toArray();
    const hostkit::ComponentRow reducer = project_.first(QStringLiteral("QM_PID_REDUCER"));
    EXPECT_EQ(list, driver::dataListToJson(*hostkit::buildDataList(*project_.open(), reducer.keytag)));
}

} // namespace
