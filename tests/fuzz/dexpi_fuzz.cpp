// The DEXPI reader on arbitrary bytes: it never crashes, a refusal always says where and why, and what it
// accepts is components of tag types the mapping knows, each with its id.
#include "hostkit/dexpi/dexpimapping.h"
#include "hostkit/dexpi/dexpiread.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto read = hostkit::dexpi::readDexpi(xml, QStringLiteral("input.xml"));
    if (!read.ok) {
        if (!read.error.startsWith(QLatin1String("input.xml:")) || !read.items.isEmpty()) std::abort();
        return 0;
    }
    for (const auto &item : read.items) {
        if (item.record.keytag.isEmpty() || !hostkit::dexpi::Mapping::builtIn().knowsTagType(item.record.tagType)) {
            std::fprintf(stderr, "an item without id or of an unknown tag type: %s\n",
                         item.record.tagType.toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
