// The data-list reader on arbitrary bytes: it never crashes, and what it accepts it writes as text that
// reads back and writes again to the same text.
#include "driver/datalistjson.h"
#include "hostkit/register.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    hostkit::registerComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const driver::DataListRead read = driver::dataListFromJson(json, QStringLiteral("input"));
    if (!read.ok()) {
        if (read.error.isEmpty()) std::abort(); // a refusal always says why
        return 0;
    }
    QByteArray text;
    try {
        text = driver::dataListToJsonText(*read.list);
    } catch (...) {
        // Everything the reader makes has a JSON form.
        std::fputs("a data list that was read cannot be written\n", stderr);
        std::abort();
    }
    const driver::DataListRead again = driver::dataListFromJson(text, QStringLiteral("written"));
    if (!again.ok() || driver::dataListToJsonText(*again.list) != text) {
        std::fprintf(stderr, "written text does not read back: %s\n", again.error.toUtf8().constData());
        std::abort();
    }
    return 0;
}
