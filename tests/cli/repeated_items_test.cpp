// Several items of one bound field, as a host may hand them over: what the dialog shows and hands back.
#include "cli_fixture.h"

namespace {

using clitest::CommandLineTool;
using clitest::Outcome;

TEST_F(CommandLineTool, SeveralItemsOfOneFieldShowTheLastAndTakeTheTypedText)
{
    struct Case {
        const char *what;
        QByteArray script;
        QStringList handedBack; // the Edesc items after OK, in order
    };
    // Both runs show Second, but only the second one types. Left alone, First must survive OK
    // although the snapshot showed Second; typed into, both items take the new text, so the list
    // still holds two.
    const Case cases[] = {
        {"left alone", R"([{"snapshot": "s"}, {"click": "btnOk"}])", {"First", "Second"}},
        {"typed into",
         R"([{"snapshot": "s"}, {"type": "Edesc", "text": "Typed"}, {"click": "btnOk"}])",
         {"Typed", "Typed"}},
    };
    {
        // The list is written once for both cases, in a block of its own so that the file is
        // flushed and closed before the tool starts.
        QFile f(pumpList_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral(R"([["KEYTAG", "%1"], ["TAG_NO", "%2"], ["Edesc", "First"], ["Edesc", "Second"],
                                   ["^TAG_TYPE", "QM_EQPMP"]])")
                    .arg(pump_.keytag, pump_.tagNo)
                    .toUtf8());
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome r = edit(c.script);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QJsonObject transcript = transcriptOf(r);
        // Stays empty when the snapshot or the control is missing, since value() on an absent key
        // gives an undefined value; the comparison below then fails.
        QString shown;
        for (const QJsonValue &control :
             transcript.value("snapshots").toObject().value("s").toObject().value("controls").toArray())
            if (control.toObject().value("name").toString() == QLatin1String("Edesc"))
                shown = control.toObject().value("text").toString();
        EXPECT_EQ(shown, QStringLiteral("Second"));
        // Comparing the whole list checks number and order too: a merged duplicate would give one
        // entry instead of two.
        QStringList handedBack;
        for (const QJsonValue &pair : transcript.value("dataList").toArray())
            if (pair.toArray().at(0).toString() == QLatin1String("Edesc"))
                handedBack << pair.toArray().at(1).toString();
        EXPECT_EQ(handedBack, c.handedBack);
    }
}

} // namespace
