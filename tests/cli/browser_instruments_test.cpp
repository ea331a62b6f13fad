// The component browser edits the sample's instruments and valves through their dialogs: what the
// person typed and picked is stored in the project, the picked tag's key with it.
#include "sampleproject_fixture.h"

#include "browserwindow.h"
#include "core/state.h"
#include "driver/session.h"
#include "forms/answerer.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class BrowserInstruments : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.created()) << project_.error().toStdString();
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(project_.home()));
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
        window_ = std::make_unique<browser::BrowserWindow>();
        QString error;
        ASSERT_TRUE(window_->openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        window_.reset();
        ZodeUtil::resetState();
        qunsetenv("COMPONENTDIALOGS_HOME");
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
    }
    QString keytagOf(const QString &tagNo) const
    {
        const auto db = project_.open();
        QSqlQuery q(db->connection());
        q.prepare(QStringLiteral("SELECT KEYTAG FROM tag_reg WHERE TAG_NO = ?"));
        q.addBindValue(tagNo);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    // Edits the component with the script; whether the browser stored the edit.
    bool editWith(const QString &tagNo, const QByteArray &script)
    {
        EXPECT_TRUE(window_->selectComponent(keytagOf(tagNo)));
        driver::Session session;
        EXPECT_TRUE(session.start(script));
        const bool stored = window_->editSelected();
        session.stop();
        EXPECT_TRUE(session.succeeded()) << QJsonDocument(session.transcript()).toJson().toStdString();
        return stored;
    }

    clitest::SampleProject project_;
    std::unique_ptr<browser::BrowserWindow> window_;
};

TEST_F(BrowserInstruments, TypedAndPickedValuesAreStored)
{
    const struct {
        const char *tagNo;
        QByteArray script;
        QVector<QPair<QString, QString>> stored; // field, value; "key:TAG" is the keytag of that tag
    } cases[] = {
        {"FV-101",
         R"([{"type": "Fail_mode", "text": "Fail open"}, {"tab": "Loop Data"},
                {"prompt": {"tagno": "FT-101"}}, {"click": "cmdCtrl"},
                {"type": "Signaltype", "text": "HART"}, {"tab": "Associated Pipe Runs"},
                {"choose": "Run_name", "row": 0}, {"click": "btnOk"}])",
         {{"Fail_mode", "Fail open"},
          {"Outtag", "FT-101"},
          {"IOUTPUT", "key:FT-101"},
          {"Signaltype", "HART"},
          {"Intag", "FIC-101"}}},
        {"PSV-101",
         R"([{"tab": "PSV Settings"}, {"type": "Isetpoint", "text": "10.0 barg"},
                {"tab": "Loop Data"}, {"prompt": {"tagno": "T-101"}}, {"click": "cmdPlant"}, {"click": "btnOk"}])",
         {{"Isetpoint", "10.0 barg"}, {"Ipsv", "Conventional"}, {"Ctag", "T-101"}, {"PLANT_KEY", "key:T-101"}}},
        {"HV-101",
         R"([{"type": "Vclass", "text": "300#"}, {"type": "Model", "text": "GV-300"}, {"click": "btnOk"}])",
         {{"Vclass", "300#"}, {"Model", "GV-300"}, {"Vtyp", "Gate"}}},
        {"CS-101",
         R"([{"type": "Iserv", "text": "Stabilizer top pressure"}, {"click": "btnOk"}])",
         {{"Iserv", "Stabilizer top pressure"}, {"Cvsize", "1\""}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tagNo);
        const QString keytag = keytagOf(QString::fromLatin1(c.tagNo));
        ASSERT_TRUE(editWith(QString::fromLatin1(c.tagNo), c.script));
        for (const auto &[field, value] : c.stored) {
            const QString expected = value.startsWith(QLatin1String("key:")) ? keytagOf(value.mid(4)) : value;
            EXPECT_EQ(project_.field(keytag, field), expected) << field.toStdString();
        }
    }
}

} // namespace
