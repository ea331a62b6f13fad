#pragma once
// The project database, its connection description and its tag-number object.
#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/componentdialogs_export.h>
#include <ComponentDialogs/host/recordset.h>

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace host {

// One part of a parsed tag number ("ParseTagNoList").
struct TagPart {
    QString Name;
    automation::Variant Value;
};

// The tag-number object (TagObject). Settings are made before CreateTagNo; results are read after it.
class COMPONENTDIALOGS_EXPORT TagNumberObject : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("TagObject"); }
    virtual void setTagType(const QString &tagType) = 0;
    virtual void setTagCaption(const QString &caption) = 0;
    virtual void setTagCode(const QString &tagCode) = 0;
    virtual QString tagno() const = 0;
    virtual void setTagno(const QString &tagNo) = 0;
    virtual void setCreateRecord(bool on) = 0;
    virtual void setAdvanceTagNo(bool on) = 0;
    virtual void setExistingTag(bool on) = 0;
    virtual void setCreateTagLink(int16_t mode) = 0;
    virtual void setPromptMode(int16_t mode) = 0;
    // Shows the host's tag-number prompt with the settings made; returns when the user is done.
    virtual void CreateTagNo() = 0;
    virtual bool TagCreated() const = 0;
    virtual QString LastTagNumber() const = 0;
    virtual QString Tag_Codes() const = 0;
    virtual QList<TagPart> ParseTagNoList() const = 0;
    virtual QString tagreg_tab() const = 0;
    virtual QString TagNoFromKeyTag(const QString &keytag) = 0;
};
using TagNumberObjectPtr = std::shared_ptr<TagNumberObject>;

// What databasepaths("projdata") returns.
class COMPONENTDIALOGS_EXPORT DatabasePaths : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("DatabasePath"); }
    virtual QString connecttype() const = 0;
    // The open connection that an updatable recordset opens on.
    virtual QSqlDatabase DB() const = 0;
};
using DatabasePathsPtr = std::shared_ptr<DatabasePaths>;

class COMPONENTDIALOGS_EXPORT ProjectDB : public automation::Object {
public:
    QString typeName() const override { return QStringLiteral("ProjectDB"); }
    // Opens the named project; false with a diagnostic when it cannot.
    virtual bool Init(const QString &project, int16_t mode) = 0;
    // A statement that changes data: true on success.
    virtual bool ExecuteSQL(const QString &sql) = 0;
    // A query: true on success; the by-reference variable receives the recordset, or Nothing.
    virtual bool ExecuteSQL(const QString &sql, automation::Variant &recordset) = 0;
    // Inserts one row: columns "(A,B)", values "('a','b')".
    virtual automation::Variant Append(const QString &table, const QString &columns, const QString &values) = 0;
    // Deletes the rows matching a condition that begins with "where".
    virtual automation::Variant Delete(const QString &table, const QString &condition, int16_t mode) = 0;
    virtual QString GetNextID(const QString &kind) = 0;
    virtual QString ID() const = 0;
    virtual DatabasePathsPtr databasepaths(const QString &which) = 0;
    virtual QString getini(const QString &section, const QString &key) = 0;
    virtual QString GetDocFilename(QString &docId) = 0;
    virtual TagNumberObjectPtr TagObject() = 0;

    // The writes made between BeginTrans and CommitTrans reach the project together, or after RollbackTrans
    // (or a failed CommitTrans) not at all. BeginTrans raises when the project cannot be written now (another
    // program holds it, it is read-only); CommitTrans raises when the writes could not be kept; RollbackTrans
    // never raises and does nothing without an open transaction. Transactions do not nest.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
};
using ProjectDBPtr = std::shared_ptr<ProjectDB>;

} // namespace host
