// The component browser edits the sample's instruments and valves through their dialogs: what the
// person typed and picked is stored in the project, the picked tag's key with it.
#include "browser_fixture.h"

#include "browserwindow.h"
#include "core/state.h"
#include "driver/session.h"
#include "forms/answerer.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class BrowserInstruments : public clitest::BrowserOnSample {
protected:
    // Edits the component with the script; whether the browser stored the edit.
    bool editWith(const QString &tagNo, const QByteArray &script)
    {
        EXPECT_TRUE(window_->selectComponent(keytagOf(tagNo)));
        const Edit edit = editSelectedWith(script);
        EXPECT_TRUE(edit.succeeded) << QJsonDocument(edit.transcript).toJson().toStdString();
        return edit.stored;
    }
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
