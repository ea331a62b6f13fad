/*
 * Turns JSON text into the host's data lists and data lists into JSON. Reading tries PlainReader
 * on the raw bytes first; when that yields null, the text goes through parseJson,
 * describeLoneSurrogate and readPairs, and what readPairs throws becomes an error text in
 * dataListFromPairs. Writing has two walkers that must agree item for item: writePairs builds a
 * QJsonArray, writeList the bytes. The general reader and the writers chain ItemPlace objects on
 * the stack to say where an item sits. The writers also share a set of the lists still open on the
 * current path.
 */
#include "driver/datalistjson.h"

#include "automation/registry.h"
#include "driver/jsonerror.h"
#include "driver/jsontext.h"
#include "host/progids.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QSaveFile>
#include <QSet>
#include <QVariant>
#include <cmath>
#include <limits>

using automation::AutomationError;
using automation::Variant;

namespace driver {

namespace {

struct ReadError {
    QString text;
};

// A null or an object of another type ends in a ReadError here, so callers can use the result
// unchecked.
host::VariablesPtr newList()
{
    auto list = std::dynamic_pointer_cast<host::Variables>(automation::createObject(host::progid::Variables));
    if (!list) throw ReadError{QStringLiteral("the host's data list cannot be created")};
    return list;
}

// Where an item sits, for error texts: "item 2 (\"NOZKEY|1\"), item 3 (\"Psz\")". Only a failure turns it
// into text; reading and writing a list that is fine builds none of it.
struct ItemPlace {
    // Points into the caller's stack frame, so a place is valid only during the call it was made
    // for and must not be kept.
    const ItemPlace *outer = nullptr; // nullptr at the top of the document
    int position = 0;                 // from 1; 0 for the document itself
    const QString *name = nullptr;    // nullptr while the item's name is not known

    QString text() const
    {
        if (position == 0) return QString();
        QString here = QStringLiteral("item %1").arg(position);
        if (name) here += QStringLiteral(" (\"%1\")").arg(*name);
        // The outermost item is named first. For item 3 inside item 2 the outer place gives "item
        // 2 (...)", and the document above it an empty string, so no comma leads the text.
        const QString before = outer ? outer->text() : QString();
        return before.isEmpty() ? here : before + QStringLiteral(", ") + here;
    }
};

host::VariablesPtr readPairs(const QJsonArray &pairs, const ItemPlace &place);

// The level of the list that a value at this place opens: the document's own list is level 1, a list in
// one of its items level 2.
int levelOf(const ItemPlace &place)
{
    int level = 0;
    // The document's own place counts as one step, so an item of the top list has a chain of two,
    // and two is the level of a list held in that item.
    for (const ItemPlace *p = &place; p; p = p->outer) ++level;
    return level;
}

Variant readValue(const QJsonValue &value, const ItemPlace &place)
{
    switch (value.type()) {
    case QJsonValue::String: return Variant(value.toString());
    case QJsonValue::Null: return Variant::null();
    case QJsonValue::Bool: return Variant(value.toBool());
    case QJsonValue::Double: {
        const QVariant v = value.toVariant();
        // A number that Qt holds as an integer arrives as LongLong. 2147483647 still fits and
        // becomes an int32_t; 2147483648 does not and falls through to the double below.
        if (v.typeId() == QMetaType::LongLong) {
            const qlonglong n = v.toLongLong();
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(n));
        }
        return Variant(value.toDouble());
    }
    // With the limit at 64, an item of a level 64 list gives levelOf 65 and is refused. The test
    // comes before the call to readPairs, so it also bounds the recursion.
    case QJsonValue::Array:
        // The list this value opens sits one level below every item on the way to it.
        if (levelOf(place) > MaxDataListDepth)
            throw ReadError{place.text()
                            + QStringLiteral(": data lists nest more than %1 levels deep").arg(MaxDataListDepth)};
        return Variant(readPairs(value.toArray(), place));
    case QJsonValue::Object:
    case QJsonValue::Undefined: break;
    }
    throw ReadError{place.text()
                    + QStringLiteral(": the value must be a string, a number, true, false, null "
                                     "or an array of [name, value] pairs")};
}

host::VariablesPtr readPairs(const QJsonArray &pairs, const ItemPlace &place)
{
    auto list = newList();
    for (int i = 0; i < pairs.size(); ++i) {
        ItemPlace here{&place, i + 1, nullptr};
        const QJsonValue pair = pairs.at(i);
        if (!pair.isArray() || pair.toArray().size() != 2)
            throw ReadError{here.text() + QStringLiteral(": expected [name, value]")};
        const QJsonArray nv = pair.toArray();
        if (!nv.at(0).isString()) throw ReadError{here.text() + QStringLiteral(": the name must be a string")};
        const QString name = nv.at(0).toString();
        // From here on an error names the item too: item 2 becomes item 2 ("Psz"). It has to be
        // set before readValue, which passes this place down to nested lists.
        here.name = &name;
        list->add(name, readValue(nv.at(1), here), QString());
    }
    return list;
}

// Text as UTF-8 decodes it, but for a U+FEFF at its start, which the decoder drops (once) as a mark.
QString decodeUtf8(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes);
    return QChar(0xfeff) + QString::fromUtf8(bytes);
}

// A reader for the common case, straight from the text to the list: well-formed pairs of plain names and
// values. It gives up (null) on anything else (a number other than a small integer, an escaped lone
// surrogate, bytes that are not UTF-8, a malformed text), which is then read the general way, so that
// every error text stays that reader's.
class PlainReader {
public:
    // Keeps pointers into the text and copies nothing, so the bytes must outlive the reader. p_
    // moves only forward; after a failure it stays where it stopped, and the reader is of no
    // further use.
    explicit PlainReader(QByteArrayView text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Anything but white space after the closing bracket makes the result null, as in "[] x". So
    // does a byte-order mark before the opening bracket, which space() does not skip.
    host::VariablesPtr document()
    {
        space();
        host::VariablesPtr list = pairs(1);
        space();
        return list && p_ == end_ ? list : nullptr;
    }

private:
    void space()
    {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Skips white space even when it then fails, but consumes c only on a match, so a caller may
    // try one character after another, as pairs() does with ',' and ']'.
    bool take(char c)
    {
        space();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // A mismatch leaves p_ partway through the word, so the caller must give up the whole read. In
    // "nullx" the word matches, and the take(']') after the value refuses the x.
    bool literal(const char *word)
    {
        for (; *word; ++word, ++p_)
            if (p_ == end_ || *p_ != *word) return false;
        return true;
    }
    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Four hex digits as a number, or -1 when fewer than four bytes are left or one is no digit.
    // "20ac" runs 2, 32, 522, 8364, which is 0x20AC.
    int unit()
    {
        if (end_ - p_ < 4) return -1;
        int u = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(*p_++);
            if (h < 0) return -1;
            u = u * 16 + h;
        }
        return u;
    }
    bool string(QString *out)
    {
        if (!take('"')) return false;
        const char *start = p_;
        // While this holds, the bytes mean the same in Latin-1 as in UTF-8, so no validity check
        // is needed.
        bool ascii = true;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\' && uchar(*p_) >= 0x20) ascii &= uchar(*p_++) < 0x80;
        if (p_ == end_ || uchar(*p_) < 0x20) return false;
        if (*p_ == '"') {
            const QByteArrayView bytes(start, p_ - start);
            ++p_;
            if (ascii) {
                *out = QString::fromLatin1(bytes);
                return true;
            }
            // fromUtf8 would put replacement characters in place of bad bytes without a word, so
            // they are caught here first and left to the general reader.
            if (!bytes.isValidUtf8()) return false;
            *out = decodeUtf8(bytes);
            return true;
        }
        // With escapes: the text gathered as UTF-8, decoded once at its end.
        QByteArray utf8(start, p_ - start);
        while (p_ != end_ && *p_ != '"') {
            if (uchar(*p_) < 0x20) return false;
            if (*p_ != '\\') {
                utf8 += *p_++;
                continue;
            }
            if (++p_ == end_) return false;
            const char e = *p_++;
            switch (e) {
            case '"': utf8 += '"'; break;
            case '\\': utf8 += '\\'; break;
            case '/': utf8 += '/'; break;
            case 'b': utf8 += '\b'; break;
            case 'f': utf8 += '\f'; break;
            case 'n': utf8 += '\n'; break;
            case 'r': utf8 += '\r'; break;
            case 't': utf8 += '\t'; break;
            case 'u': {
                const int u = unit();
                if (u < 0 || QChar::isLowSurrogate(char16_t(u))) return false;
                if (!QChar::isHighSurrogate(char16_t(u))) {
                    utf8 += QString(QChar(char16_t(u))).toUtf8();
                    break;
                }
                if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                p_ += 2;
                const int low = unit();
                if (low < 0 || !QChar::isLowSurrogate(char16_t(low))) return false;
                const QChar pair[2] = {QChar(char16_t(u)), QChar(char16_t(low))};
                utf8 += QString(pair, 2).toUtf8();
                break;
            }
            default: return false;
            }
        }
        if (p_ == end_) return false;
        ++p_;
        if (!QByteArrayView(utf8).isValidUtf8()) return false;
        *out = decodeUtf8(utf8);
        return true;
    }
    // Small integers only: anything else has its own rules of conversion.
    bool number(Variant *out)
    {
        const char *start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        const char *digits = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        const qsizetype n = p_ - digits;
        // Nine digits at most, so 999999999 is the largest value and the sum below cannot overflow
        // an int32_t. "01" and "-0" are refused, a plain "0" passes, and n is 0 when no digit is
        // there at all.
        if (n == 0 || n > 9 || (digits[0] == '0' && (n > 1 || digits != start))) return false;
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
        int32_t v = 0;
        for (const char *d = digits; d != p_; ++d) v = v * 10 + (*d - '0');
        *out = Variant(digits != start ? -v : v);
        return true;
    }
    bool value(Variant *out, int level)
    {
        space();
        if (p_ == end_) return false;
        switch (*p_) {
        case '"': {
            QString text;
            if (!string(&text)) return false;
            *out = Variant(text);
            return true;
        }
        case '[': {
            // In a level 64 list a nested one would be level 65, over the limit, so the read stops
            // before recursing; the general reader then words the error.
            if (level + 1 > MaxDataListDepth) return false;
            host::VariablesPtr nested = pairs(level + 1);
            if (!nested) return false;
            *out = Variant(nested);
            return true;
        }
        case 't': *out = Variant(true); return literal("true");
        case 'f': *out = Variant(false); return literal("false");
        case 'n': *out = Variant::null(); return literal("null");
        default: return number(out);
        }
    }
    // Null means give up, while an empty list is a list without items. A comma must be followed by
    // another pair, so the trailing comma in [["a", 1],] fails at take('[').
    host::VariablesPtr pairs(int level)
    {
        if (!take('[')) return nullptr;
        host::VariablesPtr list = newList();
        if (take(']')) return list;
        do {
            QString name;
            Variant v;
            if (!take('[') || !string(&name) || !take(',') || !value(&v, level) || !take(']')) return nullptr;
            list->add(name, v, QString());
        } while (take(','));
        return take(']') ? list : nullptr;
    }

    const char *p_;
    const char *end_;
};

// Nested lists are walked depth first; a list that holds itself would never end.
QJsonArray writePairs(const host::Variables &list, const ItemPlace &place, QSet<const host::Variables *> &open)
{
    // The set holds just the lists between the top and this one, not all those seen. A list held
    // by two items is therefore written twice, while one reached again from inside itself throws.
    if (open.contains(&list))
        throw AutomationError(automation::ErrInvalidProcedureCall,
                              place.text() + QStringLiteral(": the data list contains itself"));
    open.insert(&list);
    QJsonArray out;
    int position = 0;
    const QList<host::ItemPtr> items = list.items();
    for (const auto &item : items) {
        ++position;
        const QString name = item->name();
        const ItemPlace here{&place, position, &name};
        const Variant v = item->value();
        QJsonValue value;
        switch (v.type()) {
        // Empty is written as "", so it comes back as a text and not as Empty.
        case Variant::Type::Empty: value = QString(); break;
        case Variant::Type::Null: value = QJsonValue::Null; break;
        case Variant::Type::Boolean: value = v.toBool(); break;
        case Variant::Type::Integer:
        case Variant::Type::Long: value = qint64(v.toLong()); break;
        case Variant::Type::Double:
            if (!std::isfinite(v.toDouble()))
                throw AutomationError(
                    automation::ErrInvalidProcedureCall,
                    here.text()
                        + QStringLiteral(": the number %1 has no JSON form").arg(automation::numberText(v.toDouble())));
            value = v.toDouble();
            break;
        case Variant::Type::String: value = v.toText(); break;
        case Variant::Type::Object: {
            auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject());
            if (!nested)
                throw AutomationError(automation::ErrInvalidProcedureCall,
                                      here.text()
                                          + QStringLiteral(": a value of type %1 has no JSON form").arg(v.typeName()));
            value = writePairs(*nested, here, open);
            break;
        }
        }
        out.append(QJsonArray{name, value});
    }
    // Without this a second use of the same list further on would be taken for a cycle. A throw
    // skips it, so a set serves one call from the top.
    open.remove(&list);
    return out;
}

// JSON's escapes as Qt's writer makes them, so that text written straight from a list reads the same as
// text written from its JSON array; U+FEFF is escaped besides (see jsontext.h).
void appendString(const QString &text, QByteArray &out)
{
    static const char Hex[] = "0123456789abcdef";
    out += '"';
    const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = p + text.size();
    while (p != end) {
        const char16_t u = *p++;
        if (u < 0x80) {
            if (u >= 0x20 && u != '"' && u != '\\') {
                out += char(u);
                continue;
            }
            out += '\\';
            switch (u) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '\b': out += 'b'; break;
            case '\f': out += 'f'; break;
            case '\n': out += 'n'; break;
            case '\r': out += 'r'; break;
            case '\t': out += 't'; break;
            default:
                out += "u00";
                out += Hex[u >> 4];
                out += Hex[u & 0xf];
            }
        } else if (u < 0x800) {
            out += char(0xc0 | (u >> 6));
            out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // The second half is consumed here, so a half that reaches the next branch is a lone
            // one. U+1F600 gives F0 9F 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(u) || u == 0xfeff) {
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += Hex[(u >> shift) & 0xf];
        } else {
            out += char(0xe0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3f));
            out += char(0x80 | (u & 0x3f));
        }
    }
    out += '"';
}

QByteArray scalarText(const QJsonValue &value);

// The list as text, written straight from its items: compact (depth < 0) or one pair per line, nested
// lists indented. The same checks as writePairs.
void writeList(const host::Variables &list, const ItemPlace &place, QSet<const host::Variables *> &open, int depth,
               QByteArray &out)
{
    // Tracks open lists as writePairs does. A throw leaves the output half-written, so callers
    // must drop it, as the two below do with their local buffer.
    if (open.contains(&list))
        throw AutomationError(automation::ErrInvalidProcedureCall,
                              place.text() + QStringLiteral(": the data list contains itself"));
    open.insert(&list);
    const bool compact = depth < 0;
    // Items stand one step deeper than the closing bracket of their list: at depth 0 they get two
    // spaces and the bracket none, at depth 1 four and two.
    const QByteArray indent(compact ? 0 : 2 * (depth + 1), ' ');
    out += '[';
    int position = 0;
    const QList<host::ItemPtr> items = list.items();
    for (const auto &item : items) {
        // The position is still 0 at the first item, so no separator precedes it; it is raised
        // afterwards, to count from 1 in error texts.
        if (compact)
            out += position ? "," : "";
        else
            out += position ? ",\n" : "\n";
        ++position;
        out += indent;
        out += '[';
        const QString name = item->name();
        appendString(name, out);
        out += compact ? "," : ", ";
        const ItemPlace here{&place, position, &name};
        const Variant v = item->value();
        switch (v.type()) {
        case Variant::Type::Empty: out += "\"\""; break;
        case Variant::Type::Null: out += "null"; break;
        case Variant::Type::Boolean: out += v.toBool() ? "true" : "false"; break;
        case Variant::Type::Integer:
        case Variant::Type::Long: out += QByteArray::number(qint64(v.toLong())); break;
        case Variant::Type::Double:
            if (!std::isfinite(v.toDouble()))
                throw AutomationError(
                    automation::ErrInvalidProcedureCall,
                    here.text()
                        + QStringLiteral(": the number %1 has no JSON form").arg(automation::numberText(v.toDouble())));
            // Goes through Qt's writer, so a fraction gets the same digits here as by way of
            // dataListToJson.
            out += scalarText(v.toDouble());
            break;
        case Variant::Type::String: appendString(v.toText(), out); break;
        case Variant::Type::Object: {
            auto nested = std::dynamic_pointer_cast<host::Variables>(v.toObject());
            if (!nested)
                throw AutomationError(automation::ErrInvalidProcedureCall,
                                      here.text()
                                          + QStringLiteral(": a value of type %1 has no JSON form").arg(v.typeName()));
            writeList(*nested, here, open, compact ? -1 : depth + 1, out);
            break;
        }
        }
        out += ']';
    }
    if (!compact && position) out += '\n' + QByteArray(2 * depth, ' ');
    out += ']';
    open.remove(&list);
}

QByteArray scalarText(const QJsonValue &value)
{
    // A QJsonDocument holds an array or an object, not a bare value, so the value is wrapped and
    // the brackets cut off: from "[0.5]", size 5, three characters from index 1 are 0.5.
    const QByteArray wrapped = jsonText(QJsonArray{value}, QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

// Null says only that the plain way did not work out, not that the text is wrong. Errors from
// creating or filling a list end the same way.
host::VariablesPtr plainDataList(QByteArrayView json)
{
    try {
        return PlainReader(json).document();
    } catch (const ReadError &) {
        return nullptr;
    } catch (const AutomationError &) {
        return nullptr;
    }
}

DataListRead dataListFromJson(const QByteArray &json, const QString &source)
{
    if (host::VariablesPtr list = plainDataList(json)) return {list, QString()};
    const QString where = source.isEmpty() ? QStringLiteral("data list") : source;
    QJsonParseError parseError;
    const QJsonDocument doc = parseJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {nullptr, where + QStringLiteral(": ") + describeJsonError(json, parseError)};
    // This scan only follows quotes and backslashes, so it needs text that has already parsed.
    const QString lone = describeLoneSurrogate(json);
    if (!lone.isEmpty()) return {nullptr, where + QStringLiteral(": ") + lone};
    if (!doc.isArray()) return {nullptr, where + QStringLiteral(": expected an array of [name, value] pairs")};
    return dataListFromPairs(doc.array(), source);
}

DataListRead dataListFromPairs(const QJsonArray &pairs, const QString &source)
{
    const QString where = source.isEmpty() ? QStringLiteral("data list") : source;
    try {
        return {readPairs(pairs, ItemPlace()), QString()};
    } catch (const ReadError &e) {
        return {nullptr, where + QStringLiteral(": ") + e.text};
    } catch (const AutomationError &e) {
        return {nullptr, where + QStringLiteral(": ") + e.description()};
    }
}

// The system's reason in the style of the tool's messages: "no such file or directory".
static QString reasonOf(const QIODevice &device)
{
    QString why = device.errorString();
    // The second letter is looked at so that "I/O error" keeps its capital, while "No such file"
    // becomes "no such file".
    if (why.size() > 1 && why[0].isUpper() && why[1].isLower()) why[0] = why[0].toLower();
    return why;
}

DataListRead readDataListFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("%1: cannot be read: %2").arg(path, reasonOf(file))};
    // Read one byte past the limit, so that a longer file (or an endless device) is told from one at it.
    const QByteArray json = file.read(MaxJsonFileSize + 1);
    // Tested on the bytes read, not on a size asked for beforehand. The message turns the limit
    // into MiB: 64 << 20 shifted back by 20 is 64.
    if (json.size() > MaxJsonFileSize)
        return {nullptr, QStringLiteral("%1: larger than %2 MiB; a data list file is not that large")
                             .arg(path)
                             .arg(MaxJsonFileSize >> 20)};
    // A failed read hands back the bytes it got, perhaps none, so only error() tells it from a
    // short or empty file.
    if (file.error() != QFileDevice::NoError)
        return {nullptr, QStringLiteral("%1: cannot be read: %2").arg(path, reasonOf(file))};
    return dataListFromJson(json, path);
}

QJsonArray dataListToJson(const host::Variables &list)
{
    QSet<const host::Variables *> open;
    return writePairs(list, ItemPlace(), open);
}

QByteArray dataListToJsonText(const host::Variables &list)
{
    QByteArray out;
    QSet<const host::Variables *> open;
    writeList(list, ItemPlace(), open, 0, out);
    out += '\n';
    return out;
}

QByteArray dataListToCompactJson(const host::Variables &list)
{
    QByteArray out;
    QSet<const host::Variables *> open;
    writeList(list, ItemPlace(), open, -1, out);
    return out;
}


QString writeDataListFile(const QString &path, const host::Variables &list)
{
    QByteArray text;
    try {
        // The whole text is made before anything is opened, so a list without a JSON form leaves
        // the target untouched.
        text = dataListToJsonText(list);
    } catch (const AutomationError &e) {
        return QStringLiteral("%1: %2").arg(path, e.description());
    }
    // A device or a pipe is written as it is: renaming a file over it would replace the device itself.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile()) {
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly) || device.write(text) != text.size() || !device.flush())
            return QStringLiteral("%1: cannot be written: %2").arg(path, reasonOf(device));
        // Closing can fail too, so the error state is read once more after it.
        device.close();
        if (device.error() != QFileDevice::NoError)
            return QStringLiteral("%1: cannot be written: %2").arg(path, reasonOf(device));
        return QString();
    }
    // Nothing replaces the target until commit(). If open() or write() fails, commit() is not
    // reached and QSaveFile discards its temporary file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QStringLiteral("%1: cannot be written: %2").arg(path, reasonOf(file));
    return QString();
}

} // namespace driver
