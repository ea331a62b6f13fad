#pragma once
// The DEXPI mapping table (mapping.tsv beside this file, built into the host kit): which DEXPI element and
// class each tag type travels as, which data-list fields are DEXPI attributes, and which fields hold
// another component's keytag.
#include <QList>
#include <QString>
#include <QStringList>

namespace hostkit::dexpi {

// The set of DEXPI's own attributes, and ours for everything else a component holds.
inline const QString DexpiSet = QStringLiteral("DexpiAttributes");
inline const QString OwnSet = QStringLiteral("ComponentDialogsAttributes");

struct ClassRow {
    enum class Kind { Class, Import, None };
    Kind kind = Kind::Class;
    QString tagType;
    QString element;
    QString dexpiClass;     // "*" or "*Suffix" on import rows
    QString conditionField; // FIELD of FIELD=VALUE, or ""
    QString conditionValue;
};

struct AttributeRow {
    QString field;
    QString attribute;
    bool isDouble = false;
    QString unit; // "" when the value has no unit
    QStringList tagTypes;
    bool appliesTo(const QString &tagType) const;
};

class Mapping {
public:
    // The table built into the host kit.
    static const Mapping &builtIn();
    // A table from its text; rows that do not parse are listed in *errors ("line N: why").
    static Mapping parse(const QString &text, QStringList *errors);

    // The class row export writes a component by: the first of its tag type whose condition holds for
    // `fieldValue` (a function of the field name). Null for a tag type the table does not name.
    template <typename Lookup>
    const ClassRow *exportRow(const QString &tagType, Lookup fieldValue) const
    {
        for (const ClassRow &r : classes_) {
            if (r.kind != ClassRow::Kind::Class || r.tagType != tagType) continue;
            if (r.conditionField.isEmpty()
                || fieldValue(r.conditionField).compare(r.conditionValue, Qt::CaseInsensitive) == 0)
                return &r;
        }
        return nullptr;
    }
    // The row an element and class of a file is read by: the first that names both exactly, else the
    // first whose pattern fits. Null when the table maps neither.
    const ClassRow *importRow(const QString &element, const QString &dexpiClass) const;
    // Whether the table has the tag type (as a class row).
    bool knowsTagType(const QString &tagType) const;
    QStringList elements() const;

    const AttributeRow *attributeForField(const QString &tagType, const QString &field) const;
    const AttributeRow *attributeForImport(const QString &tagType, const QString &attribute) const;
    bool isReference(const QString &field) const;

    const QList<ClassRow> &classes() const { return classes_; }
    const QList<AttributeRow> &attributes() const { return attributes_; }
    const QStringList &references() const { return references_; }
    const QStringList &tagNameAttributes() const { return tagNames_; }

private:
    QList<ClassRow> classes_;
    QList<AttributeRow> attributes_;
    QStringList references_;
    QStringList tagNames_;
};

} // namespace hostkit::dexpi
