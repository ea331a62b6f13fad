#pragma once
// A fresh sample project in a temporary folder, for the command-line tool and the browser.
#include "hostkit/componentstore.h"
#include "hostkit/projectdb.h"
#include "hostkit/sampleproject.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace clitest {

class SampleProject {
public:
    SampleProject()
    {
        QString error;
        created_ = dir_.isValid() && hostkit::createSampleProject(dir_.path(), &error);
        error_ = error;
    }
    bool created() const { return created_; }
    QString error() const { return error_; }
    // The folder that holds projects.ini and host.ini: COMPONENTDIALOGS_HOME for the host kit.
    QString home() const { return dir_.path(); }
    QString projectFolder() const { return QDir(dir_.path()).filePath(QStringLiteral("Sample")); }
    QString databaseFile() const { return QDir(projectFolder()).filePath(QStringLiteral("project.db")); }
    QString file(const QString &name) const { return QDir(dir_.path()).filePath(name); }

    // A connection of its own, as a second program on the project would have.
    std::shared_ptr<hostkit::ProjectDatabase> open() const
    {
        auto db = std::make_shared<hostkit::ProjectDatabase>();
        EXPECT_TRUE(db->Init(databaseFile(), 0)) << databaseFile().toStdString();
        return db;
    }

    // The first component of a tag type in the sample.
    hostkit::ComponentRow first(const QString &tagType) const
    {
        const auto db = open();
        for (const auto &row : hostkit::listComponents(*db))
            if (row.tagType == tagType) return row;
        ADD_FAILURE() << "the sample project has no " << tagType.toStdString();
        return {};
    }

    // A stored field of a component, as the host reads it back into a data list.
    QString field(const QString &keytag, const QString &name) const
    {
        const auto db = open();
        const host::VariablesPtr list = hostkit::buildDataList(*db, keytag);
        for (const auto &item : list->items())
            if (item->name().compare(name, Qt::CaseInsensitive) == 0
                || item->name().compare(QLatin1Char('#') + name, Qt::CaseInsensitive) == 0)
                return item->value().toTextOr();
        ADD_FAILURE() << "no item " << name.toStdString() << " in the data list of " << keytag.toStdString();
        return {};
    }

private:
    QTemporaryDir dir_;
    bool created_ = false;
    QString error_;
};

} // namespace clitest
