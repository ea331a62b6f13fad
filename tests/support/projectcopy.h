#pragma once
// A private copy of the sample project for a test that writes to it: its database file and its document
// files in a temporary folder, opened by the host kit and handed to the public object.
#include "librarytest.h"

#include "hostkit/projectdb.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace librarytest {

class ProjectCopyTest : public LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a statement on the project's own connection; the test fails when it does not run.
    void exec(const QString &sql);
    QVariant scalar(const QString &sql);
    // The document ids linked to a keytag, in the order the rows were written.
    QStringList linkedDocs(const QString &keytag);
    QString keytagOf(const QString &tagNo);
    // The text of the first item of that name: "<null>" for a Null, "<none>" when there is no such item.
    static QString text(const host::Variables &list, const QString &name);
    // A connection of its own to the project file, as another program would have.
    QSqlDatabase other();

    QTemporaryDir dir;
    QString dbFile; // the database file; on a server the project folder
    hostkit::ProjectDatabasePtr db;

private:
    QStringList connections_;
};

} // namespace librarytest
