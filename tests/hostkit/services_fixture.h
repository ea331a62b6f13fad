#pragma once
// A small project on a real SQLite file for the host kit's services: a few tag types with formats and a
// tag register of pumps, a motor, a vessel, instruments, valves and a stream; the host settings folder
// in a temporary directory; a fresh scripted answerer per test.
#include "forms/answerer.h"
#include "hostkit/projectdb.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace services_test {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the host settings file (host.ini in the host settings folder).
    void writeHostIni(const QByteArray &content);
    // Writes a file below the host settings folder.
    QString writeHomeFile(const QString &relative, const QByteArray &content);
    // A statement on the project through its own connection; fails the test when it fails.
    void exec(const QString &sql);
    // The first column of a query's rows.
    QStringList column(const QString &sql);
    // The messages the answerer was asked to show, in order.
    QStringList messages() const;

    QTemporaryDir home;
    QString dbFile;
    std::shared_ptr<hostkit::ProjectDatabase> db;
    std::shared_ptr<forms::ScriptedAnswerer> answers;

private:
    std::shared_ptr<forms::Answerer> previousAnswerer_;
    QByteArray previousHome_;
};

} // namespace services_test
