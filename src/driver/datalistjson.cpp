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

host::VariablesPtr newList()
{
    auto list = std::dynamic_pointer_cast<host::Variables>(automation::createObject(host::progid::Variables));
    if (!list) throw ReadError{QStringLiteral("the host's data list cannot be created")};
    return list;
}

// Where an item sits, for error texts: "item 2 (\"NOZKEY|1\"), item 3 (\"Psz\")". Only a failure turns it
// into text; reading and writing a list that is fine builds none of it.
struct ItemPlace {
    const ItemPlace *outer = nullptr; // nullptr at the top of the document
    int position = 0;                 // from 1; 0 for the document itself
    const QString *name = nullptr;    // nullptr while the item's name is not known

    QString text() const
    {
        if (position == 0) return QString();
        QString here = QStringLiteral("item %1").arg(position);
        if (name) here += QStringLiteral(" (\"%1\")").arg(*name);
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
        if (v.typeId() == QMetaType::LongLong) {
            const qlonglong n = v.toLongLong();
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(n));
        }
        return Variant(value.toDouble());
    }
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
        here.name = &name;
        list->add(name, readValue(nv.at(1), here), QString());
    }
    return list;
}

// Nested lists are walked depth first; a list that holds itself would never end.
QJsonArray writePairs(const host::Variables &list, const ItemPlace &place, QSet<const host::Variables *> &open)
{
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
    open.remove(&list);
    return out;
}

QByteArray scalarText(const QJsonValue &value)
{
    const QByteArray wrapped = jsonText(QJsonArray{value}, QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

void writeText(const QJsonArray &pairs, int depth, QByteArray &out)
{
    const QByteArray indent(2 * (depth + 1), ' ');
    out += '[';
    for (int i = 0; i < pairs.size(); ++i) {
        const QJsonArray pair = pairs.at(i).toArray();
        out += i ? ",\n" : "\n";
        out += indent + '[' + scalarText(pair.at(0)) + ", ";
        if (pair.at(1).isArray()) {
            writeText(pair.at(1).toArray(), depth + 1, out);
        } else {
            out += scalarText(pair.at(1));
        }
        out += ']';
    }
    if (!pairs.isEmpty()) out += '\n' + QByteArray(2 * depth, ' ');
    out += ']';
}

} // namespace

DataListRead dataListFromJson(const QByteArray &json, const QString &source)
{
    const QString where = source.isEmpty() ? QStringLiteral("data list") : source;
    QJsonParseError parseError;
    const QJsonDocument doc = parseJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return {nullptr, where + QStringLiteral(": ") + describeJsonError(json, parseError)};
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
    if (json.size() > MaxJsonFileSize)
        return {nullptr, QStringLiteral("%1: larger than %2 MiB; a data list file is not that large")
                             .arg(path)
                             .arg(MaxJsonFileSize >> 20)};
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
    writeText(dataListToJson(list), 0, out);
    out += '\n';
    return out;
}

QString writeDataListFile(const QString &path, const host::Variables &list)
{
    QByteArray text;
    try {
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
        device.close();
        if (device.error() != QFileDevice::NoError)
            return QStringLiteral("%1: cannot be written: %2").arg(path, reasonOf(device));
        return QString();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return QStringLiteral("%1: cannot be written: %2").arg(path, reasonOf(file));
    return QString();
}

} // namespace driver
