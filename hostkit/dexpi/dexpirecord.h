#pragma once
// A component as the DEXPI exchange sees it: its stored record (tag register row, component row, fields
// and links), without anything derived from it.
#include <QList>
#include <QString>

namespace hostkit::dexpi {

struct StoredField {
    QString name;
    QString value;
    bool readOnly = false;
};

struct StoredLink {
    QString kind;      // "RUN" or "NEQUIP"
    QString target;    // keytag (in a file: the target's DEXPI id)
    QString direction; // "FROM" / "TO" for NEQUIP
};

struct Record {
    QString keytag; // in a file: the DEXPI id
    QString tagType;
    QString parent; // keytag (DEXPI id) of the item it hangs under
    QString projStat;
    bool tagNoReadOnly = false;
    QString tagNo;
    QString tagCode;
    QString description;
    QList<StoredField> fields;
    QList<StoredLink> links;

    const StoredField *field(const QString &name) const
    {
        for (const StoredField &f : fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    }
};

// The table that keeps each imported component's DEXPI id.
inline const QString IdTable = QStringLiteral("dexpi_id");

} // namespace hostkit::dexpi
