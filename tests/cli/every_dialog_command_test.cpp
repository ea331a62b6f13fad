// From the command line, every dialog the library has opens for its dialog name with the sample's data
// list, under its own caption and with its tabs in order; a dialog without tabs only tells its message.
#include "cli_fixture.h"

#include "dialogs/dialogtable.h"
#include "forms/form.h"
#include "support/dialognames.h"

namespace {

using clitest::Outcome;

// What the library declares for the dialog: its caption and, when it has a tab control, the tabs.
struct Declared {
    QString caption;
    QStringList tabs;
};

Declared declared(const QString &dialogName)
{
    const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(dialogName);
    if (!entry) return {};
    const std::shared_ptr<forms::Form> form = entry->create();
    Declared d{form->definition().caption, {}};
    for (const forms::ControlDef &c : form->table())
        if (c.kind == forms::Kind::TabControl && c.name == QLatin1String("MainTab"))
            d.tabs = c.caption.split(QLatin1Char('|'));
    return d;
}

class EveryDialogCommand : public clitest::CommandLineTool, public ::testing::WithParamInterface<QString> {};

TEST_P(EveryDialogCommand, OpensWithItsCaptionAndTabs)
{
    const QString name = GetParam();
    ASSERT_NE(ZodeUtil::findDialog(name), nullptr) << "not in the dialog table";
    const Declared expected = declared(name);
    ASSERT_FALSE(expected.caption.isEmpty());

    const hostkit::ComponentRow component = project_.first(name);
    const QString listFile = project_.file(QStringLiteral("list.json"));
    ASSERT_EQ(driver::writeDataListFile(listFile, *hostkit::buildDataList(*project_.open(), component.keytag)),
              QString());
    const QString scriptFile = project_.file(QStringLiteral("look.json"));
    {
        QFile f(scriptFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A dialog that is never shown gets no steps to wait for, only the answer to its message.
        f.write(expected.tabs.isEmpty() ? R"([{"answer": "OK"}])" : R"([{"snapshot": "open"}, {"key": "Esc"}])");
    }
    const Outcome r =
        run(QStringLiteral("component-dialogs"),
            {QStringLiteral("edit"), QStringLiteral("--project"), QStringLiteral("Sample"), QStringLiteral("--form"),
             name, QStringLiteral("--data-list"), listFile, QStringLiteral("--script"), scriptFile});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    const QJsonObject transcript = transcriptOf(r);
    EXPECT_EQ(transcript.value(QStringLiteral("result")), QJsonValue(false));
    EXPECT_TRUE(transcript.value(QStringLiteral("errors")).toArray().isEmpty()) << r.out.toStdString();

    if (expected.tabs.isEmpty()) {
        const QJsonArray messages = transcript.value(QStringLiteral("messages")).toArray();
        ASSERT_EQ(messages.size(), 1) << r.out.toStdString();
        EXPECT_EQ(messages.first().toObject().value(QStringLiteral("title")).toString(), expected.caption);
        EXPECT_TRUE(transcript.value(QStringLiteral("snapshots")).toObject().isEmpty());
        return;
    }
    const QJsonObject snapshot =
        transcript.value(QStringLiteral("snapshots")).toObject().value(QStringLiteral("open")).toObject();
    EXPECT_EQ(snapshot.value(QStringLiteral("caption")).toString(), expected.caption);
    QStringList tabs;
    for (const QJsonValue &c : snapshot.value(QStringLiteral("controls")).toArray())
        if (c.toObject().value(QStringLiteral("name")).toString() == QLatin1String("MainTab"))
            for (const QJsonValue &t : c.toObject().value(QStringLiteral("tabs")).toArray()) tabs << t.toString();
    EXPECT_EQ(tabs, expected.tabs);
}

INSTANTIATE_TEST_SUITE_P(DialogTable, EveryDialogCommand, ::testing::ValuesIn(testsupport::dialogNames()),
                         [](const auto &test) { return test.param.toStdString(); });

} // namespace
