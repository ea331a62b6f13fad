// Tag formats: splitting numbers into parts, composing them back, malformed formats, counting on.
#include "hostkit/tagformat.h"

#include <gtest/gtest.h>

namespace {

QString joined(const QList<QPair<QString, QString>> &parts)
{
    QStringList out;
    for (const auto &p : parts) out.append(p.first + u'=' + p.second);
    return out.join(u';');
}

// "É" composed, and as E followed by a combining acute accent.
const QString ENfc = QStringLiteral("\u00C9");
const QString ENfd = QStringLiteral("E\u0301");

TEST(ServicesTagFormat, SplitsNumbersByTheFormat)
{
    const QString pump = QStringLiteral("{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}");
    const QString line = QStringLiteral("{LINE_SIZE}-{LINE_SERVICE}-{LINE_SEQ#}-{LINE_SPEC}");
    struct Case {
        QString format;
        QString number;
        QString parts; // "NAME=value;..." when it fits, a null text when it does not
    };
    const Case cases[] = {
        {pump, "P-101A", "TAG_PREFIX=P;TAG_SEQ=101;TAG_SUFFIX=A"},
        {pump, "PM-101", "TAG_PREFIX=PM;TAG_SEQ=101;TAG_SUFFIX="},
        {pump, "P-101AB", "TAG_PREFIX=P;TAG_SEQ=101;TAG_SUFFIX=AB"},
        {pump, "P-10A1", QString()},
        {pump, "P101A", QString()},
        {pump, "P-X-101", QString()}, // a free part ends at the first following literal
        {pump, "-101", QString()},
        // Blanks and line breaks: neither fits at the end, nor inside a free part's edge.
        {pump, "P-101A ", QString()},
        {pump, "P-101A\n", QString()},
        {pump, "P-101\nA", QString()},
        {pump, " P-101A", QString()},
        {"{NAME}", "Feed pump", "NAME=Feed pump"},
        {"{NAME}", "Feed\npump", QString()},
        // Letters beyond ASCII, composed or decomposed.
        {pump, "P-101" + ENfc, "TAG_PREFIX=P;TAG_SEQ=101;TAG_SUFFIX=" + ENfc},
        {pump, "P-101" + ENfd, "TAG_PREFIX=P;TAG_SEQ=101;TAG_SUFFIX=" + ENfd},
        {pump, "P-101\u0301", QString()},    // a mark without its letter
        {pump, "P-\u0661\u0662", QString()}, // digits are 0-9
        // Digits beside letters split one way.
        {"{SEQ#}{SUF@}{N#}", "12AB3", "SEQ=12;SUF=AB;N=3"},
        {"{UNIT#}.{LOOP}", "10.FIC.7", "UNIT=10;LOOP=FIC.7"},
        // Literals are literal, not patterns.
        {"L({SEQ#})", "L(42)", "SEQ=42"},
        {"L({SEQ#})", "L42", QString()},
        {"{A}.*{B#}", "X.*7", "A=X;B=7"},
        {"{A}.*{B#}", "XY7", QString()},
        {"{A}[{B#}]", "X[7]", "A=X;B=7"},
        {"{A}$^{B#}", "X$^7", "A=X;B=7"},
        {"{A}\\d{B#}", "X\\d7", "A=X;B=7"},
        // Decimal numbers in a free part: the line size of a process line.
        {line, "1.5-P-1006-CS1", "LINE_SIZE=1.5;LINE_SERVICE=P;LINE_SEQ=1006;LINE_SPEC=CS1"},
        {line, "4-P-1001-CS1", "LINE_SIZE=4;LINE_SERVICE=P;LINE_SEQ=1001;LINE_SPEC=CS1"},
        {line, "3/4-CW-1010-CS1", "LINE_SIZE=3/4;LINE_SERVICE=CW;LINE_SEQ=1010;LINE_SPEC=CS1"},
        {line, "1.5-P-10.6-CS1", QString()},
        // A number far longer than any count of a machine word.
        {pump, "P-" + QString(40, u'9'), "TAG_PREFIX=P;TAG_SEQ=" + QString(40, u'9') + ";TAG_SUFFIX="},
        // A malformed format fits nothing.
        {"{TAG_PREFIX", "P-1", QString()},
        {"{}-{SEQ#}", "P-1", QString()},
        {"{A#}{B#}", "101", QString()},      // touching digits: 1|01 or 10|1?
        {"{AREA}{SEQ#}", "AB12", QString()}, // a free part beside a field has no literal to end it
        {"{SEQ#}-{seq#}", "1-2", QString()}, // a name used twice
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.format + " / " + c.number).toStdString());
        hostkit::TagFormat f{c.format};
        QList<QPair<QString, QString>> parts;
        ASSERT_EQ(f.parse(c.number, &parts), !c.parts.isNull());
        if (c.parts.isNull()) continue;
        EXPECT_EQ(joined(parts), c.parts);
        // What fits composes back to itself.
        QStringList values;
        for (const auto &p : parts) values << p.second;
        EXPECT_EQ(f.compose(values), c.number);
    }
}

TEST(ServicesTagFormat, ComposesAndReportsMalformedFormats)
{
    hostkit::TagFormat pump{QStringLiteral("{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}")};
    EXPECT_EQ(pump.fieldNames(), (QStringList{"TAG_PREFIX", "TAG_SEQ", "TAG_SUFFIX"}));
    EXPECT_EQ(pump.compose({"P", "102", "B"}), QStringLiteral("P-102B"));
    EXPECT_EQ(pump.compose({"P", "102"}), QStringLiteral("P-102"));
    EXPECT_TRUE(pump.parse(pump.example(), nullptr)) << pump.example().toStdString();

    struct Bad {
        const char *format;
        const char *reason;
    };
    const Bad cases[] = {
        {"{TAG", "unclosed"},
        {"TAG}", "closing brace"},
        {"{A-B}", "not a field name"},
        {"{#}", "not a field name"},
        {"{SEQ#}-{seq#}", "named twice"},
        {"{TAG_PREFIX}-{TAG_PREFIX}", "named twice"},
        // Fields that touch where a number could be split more ways than one.
        {"{A#}{B#}", "touch"},
        {"{A@}{B@}", "touch"},
        {"{AREA}{SEQ#}", "touch"},
        {"{SEQ#}{REST}", "touch"},
    };
    for (const Bad &c : cases) {
        SCOPED_TRACE(c.format);
        hostkit::TagFormat f{QString::fromUtf8(c.format)};
        QString error;
        EXPECT_FALSE(f.segments(nullptr, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.format))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_TRUE(f.fieldNames().isEmpty());
        EXPECT_EQ(f.example(), QString());
    }
}

TEST(ServicesTagFormat, DigitsCountOnKeepingTheirWidth)
{
    const std::pair<QString, QString> cases[] = {
        {"101", "102"},
        {"0099", "0100"},
        {"999", "1000"},
        {"0", "1"},
        {QString(30, u'9'), "1" + QString(30, u'0')},
        {"18446744073709551615", "18446744073709551616"}, // past any 64-bit count
    };
    for (const auto &[from, next] : cases) {
        SCOPED_TRACE(from.toStdString());
        EXPECT_EQ(hostkit::nextDigits(from), next);
    }
}

} // namespace
