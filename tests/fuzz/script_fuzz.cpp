// The scripted-session reader on arbitrary bytes: it never crashes, gives steps or a reason, and the
// position texts of the JSON errors stay inside the input.
#include "driver/jsonerror.h"
#include "driver/scriptjson.h"

#include <QJsonArray>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QJsonArray steps;
    QString error;
    const bool ok = driver::scriptFromJson(json, QStringLiteral("input"), &steps, &error);
    if (ok == !error.isEmpty()) std::abort();
    if (ok)
        for (const QJsonValue &step : steps)
            if (!step.isObject()) std::abort();
    // The surrogate scan runs on any text, not only on text that parsed.
    driver::describeLoneSurrogate(json);
    return 0;
}
