#pragma once
// The content of the sample project, as plain tables. Items are named by a short symbol; keytags are
// given out in table order when the project is written. A field value "@SYMBOL" stands for that item's
// keytag, and a field name with a leading "#" is read-only.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace hostkit::sample {

struct Item {
    QString symbol;
    QString tagType;
    QString tagNo;
    QString description;
    QString parent; // symbol of the item it hangs under (nozzle: equipment; run: process line)
    QString projStat;
    QList<QPair<QString, QString>> fields;
    bool tagNoReadOnly = false;
};

struct Link {
    QString from;      // symbol
    QString kind;      // "RUN": an item on a run; "NEQUIP": a run's to/from connection
    QString target;    // symbol
    QString direction; // "FROM" or "TO" for NEQUIP
};

struct Stream {
    QString symbol;
    QString streamNo;
    QString description;
    struct Mode {
        QString symbol;
        QStringList values; // OPER_MODE ... MW_VAP, in the column order of the stream table
    };
    QList<Mode> modes;
};

struct Document {
    QString docId, name, description, type, fileName, regapp, location;
    QString content; // the file written into docs/; empty when the file lives elsewhere
};

struct TagTypeDef {
    QString tagType, caption, format;
    bool dialog = true;
};

QList<TagTypeDef> tagTypes();
QList<Item> items();
QList<Link> links();
QList<Stream> streams();
QList<Document> documents();
QList<QPair<QString, QString>> documentLinks(); // (item symbol, document id)
QList<QPair<QString, QString>> areas();         // (name, description)
QList<QPair<QString, QString>> services();
QList<QPair<QString, QString>> pipingSpecs();

} // namespace hostkit::sample
