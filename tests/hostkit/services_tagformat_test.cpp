// Tag formats: splitting numbers into parts, composing them back, malformed formats.
#include "hostkit/tagformat.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char *format;
    const char *number;
    bool fits;
    const char *parts;   // "NAME=value;..." when it fits
};

QString joined(const QList<QPair<QString, QString>> &parts)
{
    QStringList out;
    for (const auto &p : parts) out.append(p.first + u'=' + p.second);
    return out.join(u';');
}

TEST(ServicesTagFormat, SplitsNumbersByTheFormat)
{
    const char *pump = "{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}";
    const ParseCase cases[] = {
        {pump, "P-101A", true, "TAG_PREFIX=P;TAG_SEQ=101;TAG_SUFFIX=A"},
        {pump, "PM-101", true, "TAG_PREFIX=PM;TAG_SEQ=101;TAG_SUFFIX="},
        {pump, "P-101AB", true, "TAG_PREFIX=P;TAG_SEQ=101;TAG_SUFFIX=AB"},
        {pump, "P-10A1", false, ""},
        {pump, "P101A", false, ""},
        {pump, "P-X-101", false, ""},   // a free part ends at the first following literal
        {pump, "-101", false, ""},
        {"{AREA}{SEQ#}", "AB12", true, "AREA=AB;SEQ=12"},
        {"{UNIT#}.{LOOP}", "10.FIC.7", true, "UNIT=10;LOOP=FIC.7"},
        {"L({SEQ#})", "L(42)", true, "SEQ=42"},   // literals are literal, not patterns
        {"L({SEQ#})", "L42", false, ""},
        {"{TAG_PREFIX", "P-1", false, ""},
        {"{}-{SEQ#}", "P-1", false, ""},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + c.number);
        hostkit::TagFormat f{QString::fromUtf8(c.format)};
        QList<QPair<QString, QString>> parts;
        ASSERT_EQ(f.parse(QString::fromUtf8(c.number), &parts), c.fits);
        if (c.fits) {
            EXPECT_EQ(joined(parts), QString::fromUtf8(c.parts));
        }
    }
}

TEST(ServicesTagFormat, ComposesAndReportsMalformedFormats)
{
    hostkit::TagFormat pump{QStringLiteral("{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}")};
    EXPECT_EQ(pump.fieldNames(), (QStringList{"TAG_PREFIX", "TAG_SEQ", "TAG_SUFFIX"}));
    EXPECT_EQ(pump.compose({"P", "102", "B"}), QStringLiteral("P-102B"));
    EXPECT_EQ(pump.compose({"P", "102"}), QStringLiteral("P-102"));

    for (const char *bad : {"{TAG", "TAG}", "{A-B}", "{#}"}) {
        SCOPED_TRACE(bad);
        hostkit::TagFormat f{QString::fromUtf8(bad)};
        QString error;
        EXPECT_FALSE(f.segments(nullptr, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(bad))) << error.toStdString();
        EXPECT_TRUE(f.fieldNames().isEmpty());
    }
}

} // namespace
