#pragma once
// JSON text in and out with every string kept byte for byte. Qt's parser drops a U+FEFF that opens a
// string (taking it for a byte-order mark), and its writer puts U+FEFF out as it stands, which the next
// reader drops again. Everything the tool reads or writes as JSON goes through these two.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace driver {

// As QJsonDocument::fromJson, keeping a U+FEFF at the start of a string. A mark before the document (as
// an editor may save a file) is still no part of it. A parse error is reported against json as given.
QJsonDocument parseJson(const QByteArray &json, QJsonParseError *error);

// As QJsonDocument::toJson, with U+FEFF written as the escape \ufeff.
QByteArray jsonText(const QJsonDocument &doc, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
inline QByteArray jsonText(const QJsonObject &o, QJsonDocument::JsonFormat f = QJsonDocument::Indented)
{
    return jsonText(QJsonDocument(o), f);
}
inline QByteArray jsonText(const QJsonArray &a, QJsonDocument::JsonFormat f = QJsonDocument::Indented)
{
    return jsonText(QJsonDocument(a), f);
}

} // namespace driver
