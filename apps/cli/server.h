#pragma once
// The library behind a line protocol: one ComponentDialogs object for the life of the process, as a host
// written in another language holds it. Each request is a JSON object; each answer is a JSON object with
// the request's id. The shapes are described in docs/serve.md.
#include "watchedproject.h"

#include <ComponentDialogs/host/variables.h>

#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <memory>

class ComponentDialogs;

namespace cli {

// The version of the protocol that init reports; it grows when a host must tell the answers apart.
constexpr int ProtocolVersion = 1;

class Server {
public:
    // nobodySees: why no person can see a dialog here ("" when one can); an edit without a script is then
    // refused, since nobody would ever close its dialog.
    explicit Server(const QString &nobodySees);
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // The response line (without its end) to one request line; never throws. *closing is set by a "close"
    // request.
    QByteArray answer(const QByteArray &line, bool *closing);
    // The response to a line that could not be read as one.
    static QByteArray refusal(const QString &error);

private:
    QJsonObject handle(const QJsonObject &request, QStringList *warnings, bool *closing);
    QJsonObject init(const QJsonObject &request);
    QJsonObject edit(const QJsonObject &request);
    QJsonObject loadAllForms();
    QJsonObject describe(const QJsonObject &request);

    QString nobodySees_;
    std::unique_ptr<ComponentDialogs> dialogs_;
    std::shared_ptr<WatchedProject> project_;
    QString projectName_;
    // The edited data list of the response being made, as text written straight from the list: a list of
    // 10,000 nested entries would cost more as a JSON array than the edit itself.
    QByteArray responseDataList_;
    // The data list of the edit request being answered, read straight from its text (null when it was not).
    host::VariablesPtr requestDataList_;
};

} // namespace cli
