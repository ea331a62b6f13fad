#pragma once
// The library behind a line protocol: one ComponentDialogs object for the life of the process, as a host
// written in another language holds it. Each request is a JSON object; each answer is a JSON object with
// the request's id. The shapes are described in docs/serve.md.
#include "watchedproject.h"

#include <QJsonObject>
#include <QJsonValue>
#include <memory>

class ComponentDialogs;

namespace cli {

class Server {
public:
    // peopleCanSee: unscripted edits are possible (a display is there).
    explicit Server(bool peopleCanSee);
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // The response to one request line; never throws. *closing is set by a "close" request.
    QJsonObject handleLine(const QByteArray &line, bool *closing);

private:
    QJsonObject handle(const QJsonObject &request, bool *closing);
    QJsonObject init(const QJsonObject &request);
    QJsonObject edit(const QJsonObject &request);
    QJsonObject loadAllForms();

    bool peopleCanSee_;
    std::unique_ptr<ComponentDialogs> dialogs_;
    std::shared_ptr<WatchedProject> project_;
    QString projectName_;
};

} // namespace cli
