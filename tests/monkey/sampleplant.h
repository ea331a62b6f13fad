#pragma once
// The sample project the random sessions work on: made once per test program, copied fresh for each
// session, its data lists per tag type, and the checks every session leaves it to pass.
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace monkey {

class SamplePlant {
public:
    // The pristine sample project and its data lists; *error when it could not be made.
    static const SamplePlant *instance(QString *error);

    // COMPONENTDIALOGS_HOME of the pristine project (host.ini, projects.ini).
    QString home() const { return dir_.path(); }
    // A fresh copy of the project folder under a new folder of its own; the path to pass to "init".
    QString freshCopy(QString *error) const;
    // Every tag type that has a dialog, in table order.
    QStringList tagTypes() const { return tagTypes_; }
    // The sample's data lists of that tag type, as serve takes them.
    QList<QJsonArray> dataLists(const QString &tagType) const { return lists_.value(tagType); }
    // Every tag number of the project with its keytag.
    QHash<QString, QString> keytagsByTagNo() const { return keytags_; }
    QHash<QString, QStringList> tagNosByType() const { return tagNos_; }

private:
    SamplePlant() = default;
    QTemporaryDir dir_;
    mutable int copies_ = 0;
    QStringList tagTypes_;
    QHash<QString, QList<QJsonArray>> lists_;
    QHash<QString, QString> keytags_;
    QHash<QString, QStringList> tagNos_;
};

// What is wrong with the project database after a session: PRAGMA integrity_check, and tag numbers that
// the tag register holds twice within a tag type. Empty when it is sound.
QStringList projectProblems(const QString &projectFolder);

// Another program holding the project's write lock while it lives.
class ProjectLock {
public:
    explicit ProjectLock(const QString &projectFolder);
    ~ProjectLock();
    ProjectLock(const ProjectLock &) = delete;
    ProjectLock &operator=(const ProjectLock &) = delete;
    bool held() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace monkey
