#pragma once
// The host's tag-number object: the settings a dialog makes, the tag-number prompt, and what it reads back.
//
// Tag codes: Tag_Codes() is the tag type followed by the values of the number's parts, each after a "|"
// ("QM_EQPMP|P|101|A" for P-101A of the format "{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}"); for a tag type
// without a format it is the tag type, "|" and the whole number. Empty after a cancelled prompt.
//
// PromptMode: 0 takes the number as set without asking, 1 asks only when that number cannot be taken,
// 2 always asks. AdvanceTagNo proposes the next free number of the number's digits part. CreateTagLink
// is passed to the prompt as it was set.
#include "hostkit/tagformat.h"

#include <ComponentDialogs/host/projectdb.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace hostkit {

// The tag type and format of a tag type or dialog name, from pid_tagdef.
struct TagTypeDefinition {
    QString tagType; // upper case
    QString caption;
    TagFormat format;
};

class TagNumber : public host::TagNumberObject {
public:
    explicit TagNumber(host::ProjectDB &db) : db_(db) {}

    void setTagType(const QString &tagType) override { tagType_ = tagType; }
    void setTagCaption(const QString &caption) override { caption_ = caption; }
    void setTagCode(const QString &tagCode) override { tagCode_ = tagCode; }
    QString tagno() const override { return tagno_; }
    void setTagno(const QString &tagNo) override { tagno_ = tagNo; }
    void setCreateRecord(bool on) override { createRecord_ = on; }
    void setAdvanceTagNo(bool on) override { advanceTagNo_ = on; }
    void setExistingTag(bool on) override { existingTag_ = on; }
    void setCreateTagLink(int16_t mode) override { createTagLink_ = mode; }
    void setPromptMode(int16_t mode) override { promptMode_ = mode; }

    void CreateTagNo() override;
    bool TagCreated() const override { return created_; }
    QString LastTagNumber() const override { return lastTagNumber_; }
    QString Tag_Codes() const override { return tagCodes_; }
    QList<host::TagPart> ParseTagNoList() const override { return parts_; }
    QString tagreg_tab() const override { return QStringLiteral("tag_reg"); }
    QString TagNoFromKeyTag(const QString &keytag) override;

    // The definition of the tag type as set; the upper-cased tag type without a format when pid_tagdef
    // has no row for it.
    TagTypeDefinition definition() const;
    // "" when the number may be given to the component; otherwise why not, as the person is told.
    QString refusal(const TagTypeDefinition &def, const QString &number, const QString &ownNumber) const;

    // A number that fits the type's format, to show in a refusal: one of the register, else the format's.
    QString example(const TagTypeDefinition &def) const;

private:
    QString proposal(const TagTypeDefinition &def, const QString &ownNumber) const;
    // Whether another tag of the type has the number or one that looks like it (tagNumberKey()).
    bool inUse(const QString &tagType, const QString &number, bool *readable) const;
    // The keys of every number the register has for the tag type; false when it cannot be read.
    bool numbersInUse(const QString &tagType, QSet<QString> *keys) const;
    // refusal() with the register's answer for the number given by taken(&readable).
    QString refusal(const TagTypeDefinition &def, const QString &number, const QString &ownNumber,
                    const std::function<bool(bool *readable)> &taken) const;
    void take(const TagTypeDefinition &def, const QString &number);
    enum class Registration { Done, InUse, Failed };
    Registration registerTag(const TagTypeDefinition &def, const QString &number, const QString &tagCode);

    host::ProjectDB &db_;
    QString tagType_, caption_, tagCode_, tagno_;
    bool createRecord_ = false, advanceTagNo_ = false, existingTag_ = false;
    int16_t createTagLink_ = 0, promptMode_ = 2;

    bool created_ = false;
    QString lastTagNumber_, tagCodes_;
    QList<host::TagPart> parts_;
};

// A tag-number object working on the given open project; the project must outlive it.
host::TagNumberObjectPtr makeTagNumberObject(host::ProjectDB &db);

} // namespace hostkit
