// A text that starts with U+FEFF comes back as it went in: in a data list file, a script, the transcript
// and the file the edit writes, which the tool then reads again as it wrote it.
#include "cli_fixture.h"

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

class ByteOrderMark : public CommandLineTool {
protected:
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    Outcome editPump(const QString &listFile, const QByteArray &script, const QString &outFile) const
    {
        return run(QStringLiteral("component-dialogs"),
                   {"edit", "--project", "Sample", "--tag-type", "QM_EQPMP", "--data-list", listFile, "--script",
                    writeFile(QStringLiteral("script.json"), script), "--out", outFile});
    }
};

TEST_F(ByteOrderMark, EditKeepsALeadingByteOrderMarkInEveryText)
{
    const QString bom(QChar(0xFEFF));
    const QByteArray tag = pump_.tagNo.toUtf8();
    // A mark before the document, as an editor may save it, is no part of any text; the ones inside are.
    const QString list = writeFile(QStringLiteral("marked.json"),
                                   "\xEF\xBB\xBF[[\"TAG_NO\", \"" + tag
                                       + "\"], [\"Edesc\", \"\xEF\xBB\xBFraw\"], [\"Remarks\", \"\\ufeffescaped\"], "
                                         "[\"\xEF\xBB\xBFNOTE\", \"\\ufeff\"]]");
    const QString out = project_.file(QStringLiteral("out.json"));

    const Outcome first = editPump(list, "[{\"snapshot\": \"\xEF\xBB\xBFopened\"}, {\"click\": \"btnOk\"}]", out);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_FALSE(first.out.contains("\xEF\xBB\xBF")) << "the transcript writes U+FEFF escaped";
    const QJsonObject transcript = transcriptOf(first);
    EXPECT_TRUE(transcript.value("snapshots").toObject().contains(bom + "opened"));
    const QByteArray written = readAll(out);
    EXPECT_FALSE(written.contains("\xEF\xBB\xBF")) << written.toStdString();
    EXPECT_TRUE(written.contains("[\"Edesc\", \"\\ufeffraw\"]")) << written.toStdString();

    // What the tool wrote reads back with every mark, in the tool and in any JSON reader.
    const Outcome second =
        editPump(out, "[{\"type\": \"Edesc\", \"text\": \"\xEF\xBB\xBFtyped\"}, {\"click\": \"btnOk\"}]",
                 project_.file(QStringLiteral("again.json")));
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    struct Expected {
        QString name;
        QJsonValue first, second;
    };
    const Expected items[] = {
        {"TAG_NO", pump_.tagNo, pump_.tagNo},
        {"Edesc", bom + "raw", bom + "typed"},
        {"Remarks", bom + "escaped", bom + "escaped"},
        {bom + "NOTE", bom, bom},
    };
    const QJsonArray afterFirst = QJsonDocument::fromJson(written).array();
    const QJsonArray afterSecond = transcriptOf(second).value("dataList").toArray();
    for (const Expected &e : items) {
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(valueIn(transcript.value("dataList").toArray(), e.name), e.first);
        EXPECT_EQ(valueIn(afterFirst, e.name), e.first);
        EXPECT_EQ(valueIn(afterSecond, e.name), e.second);
    }
}

} // namespace
