// serve's request reader on arbitrary lines: every line gets one answer, a JSON object on one line with
// "id" and "ok", and a refusal always says why. Requests that open a project are left out: they would
// reach whatever files the input names.
#include "server.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // describe creates the dialogs, which are Qt objects; none is ever shown. The application object
    // outlives the library's dialogs, which go at exit: it is never destroyed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (input.contains("init")) return -1;
    cli::Server server(QStringLiteral("here"));
    for (const QByteArray &line : input.split('\n')) {
        bool closing = false;
        const QByteArray answer = server.answer(line, &closing);
        if (answer.contains('\n')) std::abort();
        QJsonParseError error;
        const QJsonObject response = QJsonDocument::fromJson(answer, &error).object();
        if (error.error != QJsonParseError::NoError || !response.contains(QStringLiteral("id"))
            || !response.value(QStringLiteral("ok")).isBool())
            std::abort();
        if (!response.value(QStringLiteral("ok")).toBool()
            && response.value(QStringLiteral("error")).toString().isEmpty())
            std::abort();
        if (closing) break;
    }
    return 0;
}
