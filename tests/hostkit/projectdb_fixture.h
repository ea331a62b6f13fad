#pragma once
// The sample project written into a temporary host settings folder, the project database opened on it
// by name, and direct connections to its file for checking what was written and for playing another user.
#include "hostkit/projectdb.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace projectdb_test {

// Writes a file whole, as a person saves it.
void writeFile(const QString &path, const QByteArray &content);

class ProjectDbTest : public ::testing::Test {
protected:
    ~ProjectDbTest() override;
    void SetUp() override;
    void TearDown() override;

    // A new project database object opened on "Sample" (short lock waits, so locked cases end soon).
    std::shared_ptr<hostkit::ProjectDatabase> open();
    // A connection of its own to the project file, as another program would have.
    QSqlDatabase other();
    void exec(const QString &sql);
    QVariant scalar(const QString &sql);
    QString keytagOf(const QString &tagNo);
    // The diagnostics logged since the test began, in one text.
    QString logged() const;

    QTemporaryDir home;
    QString projectDir;
    QString dbFile;
    std::shared_ptr<hostkit::ProjectDatabase> db;

private:
    QSqlDatabase checker();
    QStringList connections_;
    QString checker_;
    QByteArray previousHome_;
    QByteArray previousProjects_;
};

} // namespace projectdb_test
