// Data lists as JSON: values keep their kind, order and repeated names survive, and bad input gets an
// error that says where, while a file that cannot be written whole stays as it was.
#include "driver/datalistjson.h"
#include "hostkit/variables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using automation::AutomationError;
using automation::Variant;

namespace {

// One line per item, nested lists indented, so that a difference shows where it is.
QString describe(const host::Variables &list, const QString &indent = QString())
{
    // Goes depth first. Each line ends in a newline, also the lines of a nested list, so an empty
    // nested list adds nothing below its item's own line.
    QString out;
    for (const auto &item : list.items()) {
        const Variant v = item->value();
        // The kind stands before the text because the text alone can hide a change: a Long 2 and a
        // Double 2 would otherwise give the same line.
        out += indent + item->name() + QStringLiteral(" : ") + v.typeName();
        // The cast gives null for an object that is not a data list; such an item is then written
        // like a plain value.
        if (auto nested = v.isObject() ? std::dynamic_pointer_cast<host::Variables>(v.toObject()) : nullptr) {
            out += QStringLiteral("\n") + describe(*nested, indent + QStringLiteral("  "));
            continue;
        }
        // A Null gets its kind and no " = ", so it cannot be mistaken for an empty String, whose
        // line ends in " = ".
        if (!v.isNull()) out += QStringLiteral(" = ") + v.toText();
        out += QStringLiteral("\n");
    }
    return out;
}

// Reads text that a test expects to be good. It returns a value, so it can only use EXPECT; after
// a failure it still returns the list, and callers check that with ASSERT_TRUE before they use it.
host::VariablesPtr parsed(const QByteArray &json)
{
    // The name is only the label that starts an error message; the JSON comes from the argument,
    // not from a file.
    const auto read = driver::dataListFromJson(json, QStringLiteral("pump.json"));
    EXPECT_TRUE(read.ok()) << read.error.toStdString();
    return read.list;
}

// A whole number becomes a Long as long as it fits in 32 signed bits, and a Double beyond that.
// The cases stand on both sides of each border: 2147483647 is still a Long, 2147483648 is a
// Double.
TEST(DataListJson, ScalarValuesBecomeTheirVariantKinds)
{
    struct Case {
        const char *json;
        const char *type;
        const char *text; // nullptr for Null
    };
    const Case cases[] = {
        {"\"P-101A\"", "String", "P-101A"},
        {"\"\"", "String", ""},
        {"42", "Long", "42"},
        {"-7", "Long", "-7"},
        {"2147483647", "Long", "2147483647"},
        {"-2147483648", "Long", "-2147483648"},
        {"2147483648", "Double", "2147483648"},
        {"-2147483649", "Double", "-2147483649"},
        {"1.5", "Double", "1.5"},
        {"1e300", "Double", "1E+300"},
        {"true", "Boolean", "True"},
        {"false", "Boolean", "False"},
        {"null", "Null", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        // Wraps the value as the only item of a list, so that 42 is read as [["v", 42]].
        auto list = parsed(QByteArray("[[\"v\", ") + c.json + "]]");
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 1);
        // Items count from 1, not from 0.
        const Variant v = list->item(1)->value();
        EXPECT_EQ(v.typeName(), QLatin1String(c.type));
        if (c.text) {
            EXPECT_EQ(v.toText(), QLatin1String(c.text));
        }
    }
}

// Compares the two lists through describe(), which shows order, names, kinds and nesting in one
// text. The values are ones whose kind survives JSON.
TEST(DataListJson, OrderRepeatedNamesAndNestedListsSurviveARoundTrip)
{
    auto list = hostkit::newVariables();
    list->add("#Tag_no", Variant("P-101A"));
    // Quotes need escaping in JSON and the other characters take several bytes in UTF-8, so this
    // item checks both on the way out and back.
    list->add("Descript", Variant(QStringLiteral("Feed pump \"A\" – naïve ünicode")));
    list->add("Capacity", Variant(int32_t(120)));
    // The fraction matters: a Double of 2.0 is written as 2 and would be read back as a Long,
    // which describe() would show as a difference.
    list->add("Head", Variant(35.25));
    list->add("Spare", Variant(true));
    list->add("Remarks", Variant::null());
    auto doc1 = hostkit::newVariables();
    doc1->add("DOC_ID", Variant("D-1"));
    doc1->add("Doc_name", Variant("PID-001"));
    auto doc2 = hostkit::newVariables();
    doc2->add("DOC_ID", Variant("D-2"));
    doc2->add("Doc_name", Variant("PID-002"));
    // describe() shows this as an item with nothing below it, so an empty list that came back as
    // Null or as text would be noticed.
    doc2->add("Pages", hostkit::newVariables()); // an empty nested list
    list->add("DOC_ID|D-1", Variant(doc1));
    // Shares its name with the Null item above and stands between the two documents, so a reader
    // that looked items up by name or grouped them would lose it or move it.
    list->add("Remarks", Variant("second item of the same name"));
    list->add("DOC_ID|D-2", Variant(doc2));

    const QByteArray text = driver::dataListToJsonText(*list);
    auto back = parsed(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(describe(*back), describe(*list)) << text.toStdString();
    // Written again, the text is the same: nothing drifts from one round to the next.
    EXPECT_EQ(driver::dataListToJsonText(*back), text);
}

// Fixes the written text character by character, including the indent of two spaces for each level
// and the newline at the end.
TEST(DataListJson, WritingMapsValuesToJson)
{
    auto nested = hostkit::newVariables();
    nested->add("NOZKEY", Variant("N1"));
    auto list = hostkit::newVariables();
    // A Variant without a value is written as "", just like an empty string, and so would be read
    // back as a String. Only an explicit Null is written as null.
    list->add("Empty", Variant());
    list->add("Int", Variant(int16_t(-3)));
    list->add("Long", Variant(int32_t(70000)));
    // A Double that holds a whole number is written without a decimal point.
    list->add("Double", Variant(2.0));
    list->add("Bool", Variant(false));
    list->add("Null", Variant::null());
    list->add("Noz", Variant(nested));

    // One pair per line and nested lists indented: the documented layout.
    EXPECT_EQ(driver::dataListToJsonText(*list).toStdString(), "[\n"
                                                               "  [\"Empty\", \"\"],\n"
                                                               "  [\"Int\", -3],\n"
                                                               "  [\"Long\", 70000],\n"
                                                               "  [\"Double\", 2],\n"
                                                               "  [\"Bool\", false],\n"
                                                               "  [\"Null\", null],\n"
                                                               "  [\"Noz\", [\n"
                                                               "    [\"NOZKEY\", \"N1\"]\n"
                                                               "  ]]\n"
                                                               "]\n");
    // An empty list takes a single line, without a line break between its brackets.
    EXPECT_EQ(driver::dataListToJsonText(*hostkit::newVariables()), QByteArray("[]\n"));
}

// A text that starts with U+FEFF keeps it, however the JSON wrote it, and is written with the mark
// escaped, so that the text read back is the text written.
TEST(DataListJson, ALeadingByteOrderMarkIsKeptAndWrittenEscaped)
{
    // The mark is one character in a QString but the three bytes EF BB BF in the UTF-8 text of the
    // cases.
    const QString mark(QChar(0xFEFF));
    struct Case {
        QByteArray json;
        QString name, value;
    };
    const Case cases[] = {
        {"[[\"n\", \"\xEF\xBB\xBFvalue\"]]", "n", mark + "value"},
        {"[[\"n\", \"\\ufeffvalue\"]]", "n", mark + "value"},
        {"[[\"n\", \"\\ufeff\"]]", "n", mark},
        {"[[\"\xEF\xBB\xBFn\", \"a\xEF\xBB\xBF\"]]", mark + "n", "a" + mark},
        {"[[\"\\\"\", \"\\\\\xEF\xBB\xBF\"]]", "\"", "\\" + mark},
        // A mark before the document is none of its texts; one in a string after it still is.
        {"\xEF\xBB\xBF[[\"n\", \"\xEF\xBB\xBF\"]]", "n", mark},
        {"\xEF\xBB\xBF[[\"n\", \"v\"]]", "n", "v"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        auto list = parsed(c.json);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(1)->name(), c.name);
        EXPECT_EQ(list->item(1)->value().toText(), c.value);
        const QByteArray text = driver::dataListToJsonText(*list);
        // The output may hold the mark only as an escape, also where it does not lead the text, as
        // in the value "a" followed by the mark.
        EXPECT_FALSE(text.contains("\xEF\xBB\xBF")) << text.toStdString();
        auto back = parsed(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(describe(*back), describe(*list)) << text.toStdString();
        EXPECT_EQ(driver::dataListToJsonText(*back), text);
    }
    // An error after a mark is placed in the text as it was given.
    const auto bad = driver::dataListFromJson("[[\"\xEF\xBB\xBF"
                                              "a\" 1]]",
                                              QStringLiteral("pump.json"));
    // The 1 stands where a comma is due. Counted in characters, the brackets and quote take
    // columns 1 to 3, the mark 4, the a 5, the quote 6 and the space 7. Without the mark the
    // column would be 7; counted in bytes it would be 10.
    EXPECT_TRUE(bad.error.startsWith(QLatin1String("pump.json: line 1, column 8: "))) << bad.error.toStdString();
}

TEST(DataListJson, MalformedJsonNamesTheFileLineAndColumn)
{
    struct Case {
        QByteArray json;
        const char *where;
    };
    // In the second case the third closing bracket is one too many. It is character 12 but byte
    // 15, since ä takes two bytes and € three. Text that ends too early is reported at its last
    // character, here column 9, and empty text at column 1.
    const Case cases[] = {
        // The missing comma is found where the 2 stands.
        {"[\n  [\"a\", 1],\n  [\"b\" 2]\n]", "pump.json: line 3, column 8: "},
        // Columns count characters, not the bytes of a UTF-8 text.
        {"[[\"ä€\", 1]]]", "pump.json: line 1, column 12: "},
        {"[[\"a\", 1]", "pump.json: line 1, column 9: "},
        {"", "pump.json: line 1, column 1: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const auto read = driver::dataListFromJson(c.json, QStringLiteral("pump.json"));
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.startsWith(QLatin1String(c.where))) << read.error.toStdString();
        // The expected start is plain ASCII, so its strlen() is also its length in characters and
        // the two sizes can be compared.
        EXPECT_GT(read.error.size(), int(strlen(c.where))) << "the parser's reason follows the position";
    }
}

// A surrogate escape is accepted only as a high half directly followed by a low half. The error
// gives the column of the backslash of the half that has no partner.
TEST(DataListJson, TextThatIsNotUnicodeIsRefusedWhereItStands)
{
    struct Case {
        QByteArray json;
        const char *where; // "" when the text is fine
    };
    const Case cases[] = {
        {R"([["a", "\ud800"]])", "pump.json: line 1, column 9: \\ud800 is half of a surrogate pair"},
        {R"([["a", "x\udc00y"]])", "pump.json: line 1, column 10: \\udc00"},
        {"[\n  [\"\\ud83d\", 1]]", "pump.json: line 2, column 5: \\ud83d"},     // in a name
        {R"([["a", "\ud83d\u0041"]])", "pump.json: line 1, column 9: \\ud83d"}, // high, then no low
        {R"([["a", "\ude00\ud83d"]])", "pump.json: line 1, column 9: \\ude00"}, // the pair reversed
        {R"([["a", [["b", "ok \ud83d\ude00 \udfff"]]]])", "pump.json: line 1, column 32: \\udfff"},
        {"[[\"a\", \"\xed\xa0\x80\"]]", "pump.json: line 1, column "}, // the same as UTF-8 bytes
        {"[[\"a\", \"\xff\"]]", "pump.json: line 1, column "},
        {R"([["a", "\ud83d\ude00"]])", ""}, // a pair is one character
        {R"([["a", "\\ud800"]])", ""},      // an escaped backslash, then text
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        const auto read = driver::dataListFromJson(c.json, QStringLiteral("pump.json"));
        if (!*c.where) {
            EXPECT_TRUE(read.ok()) << read.error.toStdString();
            continue;
        }
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.error.startsWith(QString::fromUtf8(c.where))) << read.error.toStdString();
    }
    const auto pair = parsed(R"([["a", "x\ud83d\ude00y"]])");
    ASSERT_TRUE(pair);
    // The character lies beyond U+FFFF, so the QString holds it as two units; both must arrive in
    // order between the x and the y.
    EXPECT_EQ(pair->item(1)->value().toText(), QStringLiteral("x\U0001F600y"));
}

TEST(DataListJson, NestingIsLimited)
{
    // A list at level n: n - 1 items, each holding the next list.
    auto nested = [](int levels) {
        // Two levels give [["n", []]]. One level repeats the brackets zero times and leaves just
        // [], so the empty list itself counts as a level.
        return QByteArray("[[\"n\", ").repeated(levels - 1) + "[]" + QByteArray("]]").repeated(levels - 1);
    };
    // The limit itself is still allowed; one level more is refused, with a message that gives the
    // limit.
    EXPECT_TRUE(driver::dataListFromJson(nested(driver::MaxDataListDepth)).ok());
    const auto deep = driver::dataListFromJson(nested(driver::MaxDataListDepth + 1), QStringLiteral("deep.json"));
    EXPECT_FALSE(deep.ok());
    EXPECT_TRUE(deep.error.contains(QStringLiteral("nest more than %1 levels").arg(driver::MaxDataListDepth)))
        << deep.error.left(200).toStdString();
    // Deeper than the JSON parser goes: refused by the parser, not by running out of stack.
    EXPECT_FALSE(driver::dataListFromJson(nested(100000)).ok());
}

// Only the first item that does not fit is reported. Items count from 1, the name is added once it
// could be read, and for a nested list the path runs from the outer item to the inner one.
TEST(DataListJson, ShapesOtherThanPairsAreRejectedByItem)
{
    struct Case {
        const char *json;
        const char *error;
    };
    const Case cases[] = {
        {"{\"Tag_no\": \"P-1\"}", "pump.json: expected an array of [name, value] pairs"},
        {"[[\"a\", 1], [\"b\", 2], [\"c\"]]", "pump.json: item 3: expected [name, value]"},
        {"[[\"a\", 1, 2]]", "pump.json: item 1: expected [name, value]"},
        {"[\"a\"]", "pump.json: item 1: expected [name, value]"},
        {"[[7, 1]]", "pump.json: item 1: the name must be a string"},
        {"[[\"a\", {\"x\": 1}]]",
         "pump.json: item 1 (\"a\"): the value must be a string, a number, true, false, null or an array of [name, value] pairs"},
        {"[[\"a\", 1], [\"DOC_ID|1\", [[\"DOC_ID\", \"1\"], \"oops\"]]]",
         "pump.json: item 2 (\"DOC_ID|1\"), item 2: expected [name, value]"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = driver::dataListFromJson(c.json, QStringLiteral("pump.json"));
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.error.toStdString(), c.error);
    }
}

TEST(DataListJson, ValuesWithoutAJsonFormAreRefusedNamingTheItem)
{
    auto inner = hostkit::newVariables();
    // Nothing is not the same as Null: a Null is written as null, while Nothing makes the writer
    // throw.
    inner->add("Obj", Variant::nothing());
    auto list = hostkit::newVariables();
    list->add("Tag_no", Variant("P-1"));
    list->add("Nested", Variant(inner));
    try {
        driver::dataListToJson(*list);
        FAIL() << "Nothing was written as JSON";
    } catch (const AutomationError &e) {
        EXPECT_EQ(e.description().toStdString(),
                  "item 2 (\"Nested\"), item 1 (\"Obj\"): a value of type Nothing has no JSON form");
    }

    auto odd = hostkit::newVariables();
    // JSON has no way to write a number that is NaN, so the writer throws instead of putting
    // something else in its place.
    odd->add("Ratio", Variant(std::nan("")));
    EXPECT_THROW(driver::dataListToJson(*odd), AutomationError);

    // A list that holds itself would never end.
    auto loop = hostkit::newVariables();
    loop->add("Self", Variant(loop));
    EXPECT_THROW(driver::dataListToJson(*loop), AutomationError);
    // The list holds a shared pointer to itself, so its count would never reach zero. EXPECT_THROW
    // lets the test go on after a failure, so this line is reached either way.
    loop->remove(1); // break the ownership cycle
}

TEST(DataListJson, FilesAreReadAndWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pump.json"));

    auto list = hostkit::newVariables();
    list->add("Tag_no", Variant("P-101A"));
    // An empty string means success; otherwise the result is the error text, which starts with the
    // path.
    ASSERT_EQ(driver::writeDataListFile(path, *list), QString());
    const auto read = driver::readDataListFile(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(describe(*read.list), describe(*list));

    // A list that cannot be written leaves the file as it was.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    // Closed before the next write, so that no handle held by the test stands in the way of
    // replacing the file.
    before.close();
    auto bad = hostkit::newVariables();
    bad->add("Obj", Variant::nothing());
    const QString error = driver::writeDataListFile(path, *bad);
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);

    // The folders in this path do not exist, so neither writing nor reading can open the file, and
    // both errors must name it.
    const QString missing = dir.filePath(QStringLiteral("no/such/dir/pump.json"));
    EXPECT_TRUE(driver::writeDataListFile(missing, *list).startsWith(missing));
    const auto none = driver::readDataListFile(missing);
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(none.error.startsWith(missing)) << none.error.toStdString();
}

} // namespace
