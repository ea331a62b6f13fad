#pragma once
// What must hold after any session, whatever the person did: an answer came, it is well formed, an error
// of the library did not escape as it is, OK hands back only what the person typed or chose (and the items
// the protocol documents), Cancel hands back an empty list, and the project is sound.
#include "dialogmap.h"
#include "serveprocess.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

namespace monkey {

struct CheckInput {
    QJsonObject request; // {"request": "edit", "tagType", "dataList", "script"}
    Answer answer;
    QString projectFolder;
    const DialogMap *dialog = nullptr;      // the lists of the controls, when known
    QHash<QString, QString> keytagsByTagNo; // for the keys a tag picker writes
};

// Each broken rule, as a sentence naming the item, the value or the message.
QStringList checkSession(const CheckInput &in);

} // namespace monkey
