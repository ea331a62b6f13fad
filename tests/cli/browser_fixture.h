#pragma once
// The component browser's window, offscreen, on a fresh sample project opened by its name; edits run
// under a scripted session as a person would drive the dialogs.
#include "sampleproject_fixture.h"

#include "browserwindow.h"
#include "core/state.h"
#include "driver/session.h"
#include "forms/answerer.h"

#include <QFile>
#include <QJsonObject>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

namespace clitest {

class BrowserOnSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project_.created()) << project_.error().toStdString();
        qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(project_.home()));
        answerer_ = std::make_shared<forms::ScriptedAnswerer>();
        forms::setAnswerer(answerer_);
        window_ = std::make_unique<browser::BrowserWindow>();
        QString error;
        ASSERT_TRUE(window_->openProject(QStringLiteral("Sample"), &error)) << error.toStdString();
    }

    void TearDown() override
    {
        // The dialogs go before the next test, with the settings folder they were made for.
        window_.reset();
        ZodeUtil::resetState();
        qunsetenv("COMPONENTDIALOGS_HOME");
        forms::setAnswerer(std::make_shared<forms::ScriptedAnswerer>());
    }

    struct Edit {
        bool stored = false;    // the browser stored the edit in the project
        bool succeeded = false; // the session ran every step of its script
        QJsonObject transcript;
    };
    // Edits the selected component, the script's session driving its dialog.
    Edit editSelectedWith(const QByteArray &script)
    {
        driver::Session session;
        EXPECT_TRUE(session.start(script));
        Edit edit;
        edit.stored = window_->editSelected();
        session.stop();
        edit.succeeded = session.succeeded();
        edit.transcript = session.transcript();
        return edit;
    }

    QString keytagOf(const QString &tagNo) const
    {
        const auto db = project_.open();
        QSqlQuery q(db->connection());
        q.prepare(QStringLiteral("SELECT KEYTAG FROM tag_reg WHERE TAG_NO = ?"));
        q.addBindValue(tagNo);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }

    SampleProject project_;
    std::shared_ptr<forms::ScriptedAnswerer> answerer_;
    std::unique_ptr<browser::BrowserWindow> window_;
};

} // namespace clitest
