// The Proteus XML reader.
#include "hostkit/dexpi/dexpiread.h"

#include "hostkit/dexpi/dexpimapping.h"
#include "hostkit/dexpi/dexpiunits.h"

#include <QHash>
#include <QMap>
#include <QXmlStreamReader>

namespace hostkit::dexpi {

namespace {

// Reads a Proteus XML document in two passes. First parse walks the stream and yields a flat list
// of nodes in document order, with each parent held as an index smaller than its child's. Then
// readDexpi finds a tag type for each node through the mapping table and builds its record:
// parent, fields, tag number, description and links. Because parents come first, a parent's record
// is complete when its children look at it. A Failure thrown in either pass ends in one catch,
// which drops all items and leaves a single error message.
struct Attr {
    QString set, name, value, format, units;
    qint64 line = 0;
};

// An element that may become a component. The parent is an index into the node list, or -1
// directly under the root; indexes stay right when the list grows, where pointers would not.
struct Node {
    QString element, id, cls, tagName;
    qint64 line = 0;
    int parent = -1;
    QList<Attr> attrs;
    QString connectionFrom, connectionTo;
};

// Thrown to give up the whole read, and turned into the error text by readDexpi. It is no
// std::exception, so parse must be called where Failure is caught.
struct Failure {
    qint64 line;
    QString element;
    QString why;
};

// PipeOffPageConnector: the element DEXPI 1.3 files write their off-page connectors as.
const QStringList NodeElements = {QStringLiteral("Equipment"),
                                  QStringLiteral("Nozzle"),
                                  QStringLiteral("PipingNetworkSystem"),
                                  QStringLiteral("PipingNetworkSegment"),
                                  QStringLiteral("PipingComponent"),
                                  QStringLiteral("ProcessInstrument"),
                                  QStringLiteral("ProcessInstrumentationFunction"),
                                  QStringLiteral("InstrumentationLoopFunction"),
                                  QStringLiteral("PipeConnectorSymbol"),
                                  QStringLiteral("PipeOffPageConnector"),
                                  QStringLiteral("PlantStructureItem")};

// Keeps one frame for each open element it descends into. Everything else is consumed with
// skipCurrentElement, end tag included, so an end tag that reaches the loop belongs to the last
// frame. A new branch must do one or the other, or the stack goes out of step with the document.
QList<Node> parse(const QByteArray &data, QStringList *skipped, QString *project)
{
    QXmlStreamReader x(data);
    QList<Node> nodes;
    // What each open element is: a node (its index), a set of attributes of a node, or the root.
    struct Frame {
        enum Kind { Root, NodeFrame, Set } kind;
        int node;
        QString set;
    };
    QList<Frame> stack;
    bool sawRoot = false, sawInformation = false;
    QMap<QString, int> skippedElements;
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::DTD)
            throw Failure{x.lineNumber(), QStringLiteral("!DOCTYPE"),
                          QStringLiteral("a document type declaration is refused (its entities are never expanded "
                                         "nor fetched)")};
        // Predefined entities such as &amp; arrive as plain characters and do not come through
        // here.
        if (token == QXmlStreamReader::EntityReference)
            throw Failure{x.lineNumber(), x.name().toString(), QStringLiteral("an entity reference is refused")};
        if (token == QXmlStreamReader::EndElement) {
            if (!stack.isEmpty()) stack.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QString name = x.name().toString();
        const qint64 line = x.lineNumber();
        auto attribute = [&](const char *n) { return x.attributes().value(QLatin1String(n)).toString(); };
        if (!sawRoot) {
            if (name != QLatin1String("PlantModel"))
                throw Failure{
                    line, name,
                    QStringLiteral("not a Proteus file: the root element is <%1>, not <PlantModel>").arg(name)};
            sawRoot = true;
            stack.append({Frame::Root, -1, {}});
            continue;
        }
        // A copy, since the appends below may move the stack's storage.
        const Frame top = stack.isEmpty() ? Frame{Frame::Root, -1, {}} : stack.last();
        if (top.kind == Frame::Root && stack.size() == 1 && name == QLatin1String("PlantInformation")) {
            const QString version = attribute("SchemaVersion");
            // "4.0.1" passes; "3.3" and a bare "4" do not.
            if (!version.startsWith(QLatin1String("4.")))
                throw Failure{line, name,
                              version.isEmpty()
                                  ? QStringLiteral("no SchemaVersion; Proteus 4.x is read")
                                  : QStringLiteral("schema version %1 is not read; Proteus 4.x is").arg(version)};
            sawInformation = true;
            x.skipCurrentElement();
            continue;
        }
        // Holding to this order means the schema version has been checked before any component is
        // read.
        if (!sawInformation)
            throw Failure{line, name, QStringLiteral("PlantInformation must come first in <PlantModel>")};
        // A node is found under the root or under another node. An element that is not known here
        // is skipped with all its content, so a node nested inside one is not read.
        if (NodeElements.contains(name) && top.kind != Frame::Set) {
            Node n;
            n.element = name;
            n.id = attribute("ID");
            n.cls = attribute("ComponentClass");
            n.tagName = attribute("TagName");
            n.line = line;
            n.parent = top.kind == Frame::NodeFrame ? top.node : -1;
            // The ID becomes the keytag, and parents and links refer to a component by it.
            if (n.id.isEmpty()) throw Failure{line, name, QStringLiteral("the element has no ID")};
            nodes.append(n);
            stack.append({Frame::NodeFrame, int(nodes.size() - 1), {}});
            continue;
        }
        // A set directly under the root describes the file as a whole. Its frame has node -1,
        // which the next branch uses to tell it from a node's set and to take just "^Project" from
        // it.
        if (top.kind == Frame::Root && stack.size() == 1 && name == QLatin1String("GenericAttributes")
            && attribute("Set") == OwnSet) {
            stack.append({Frame::Set, -1, OwnSet});
            continue;
        }
        if (top.kind == Frame::Set && top.node < 0) {
            if (name == QLatin1String("GenericAttribute") && attribute("Name") == QLatin1String("^Project"))
                *project = attribute("Value");
            x.skipCurrentElement();
            continue;
        }
        if (top.kind == Frame::NodeFrame && name == QLatin1String("GenericAttributes")) {
            // A set without a name gets an empty string here and so counts as not ours.
            stack.append({Frame::Set, top.node, attribute("Set")});
            continue;
        }
        if (top.kind == Frame::Set && name == QLatin1String("GenericAttribute")) {
            Attr a{top.set, attribute("Name"), attribute("Value"), attribute("Format"), attribute("Units"), line};
            // An empty value passes, as a number that was not filled in. The check follows the C
            // locale: "1.5" is a number, "1,5" stops the import.
            if (a.format.compare(QLatin1String("double"), Qt::CaseInsensitive) == 0 && !a.value.isEmpty()) {
                bool ok = false;
                a.value.toDouble(&ok);
                if (!ok)
                    throw Failure{
                        line, name,
                        QStringLiteral("attribute %1 is a number (Format=\"double\"), but its value is \"%2\"")
                            .arg(a.name, a.value)};
            }
            nodes[top.node].attrs.append(a);
            x.skipCurrentElement();
            continue;
        }
        if (top.kind == Frame::NodeFrame && name == QLatin1String("Connection")) {
            // With several connections in one node, the last one overwrites the earlier ones.
            nodes[top.node].connectionFrom = attribute("FromID");
            nodes[top.node].connectionTo = attribute("ToID");
            x.skipCurrentElement();
            continue;
        }
        // Graphics and everything else that is no component data.
        if (stack.size() == 1) ++skippedElements[name];
        x.skipCurrentElement();
    }
    // The loop also ends on malformed XML, so without this check a truncated document would pass
    // as a shorter one.
    if (x.hasError()) {
        QString why = x.errorString();
        if (why.endsWith(QLatin1Char('.'))) why.chop(1);
        throw Failure{x.lineNumber(), x.name().toString(), why};
    }
    if (!sawRoot) throw Failure{x.lineNumber(), QString(), QStringLiteral("not a Proteus file: no element at all")};
    // The map is sorted, so the report lists the elements by name whatever their order in the
    // document.
    for (auto it = skippedElements.cbegin(); it != skippedElements.cend(); ++it)
        skipped->append(QStringLiteral("<%1> (%2): no component data").arg(it.key()).arg(it.value()));
    return nodes;
}

// Gives the first attribute of that name in our own set. An absent attribute and an empty one both
// return an empty string; given tells them apart, which matters where an empty value must override
// a default.
QString ownValue(const Node &n, const QString &name, bool *given = nullptr)
{
    for (const Attr &a : n.attrs)
        if (a.set == OwnSet && a.name == name) {
            if (given) *given = true;
            return a.value;
        }
    if (given) *given = false;
    return {};
}

// Looks in every set but ours, and the first attribute of that name counts even if its value is
// empty.
QString dexpiValue(const Node &n, const QString &name)
{
    for (const Attr &a : n.attrs)
        if (a.set != OwnSet && a.name == name) return a.value;
    return {};
}

} // namespace

ReadResult readDexpi(const QByteArray &data, const QString &fileName)
{
    ReadResult result;
    const Mapping &m = Mapping::builtIn();
    QList<Node> nodes;
    try {
        nodes = parse(data, &result.skipped, &result.project);
        // Checked over all nodes before any record is built, since parents and links go by ID and
        // a duplicate would make them ambiguous. Nodes that are skipped later count too.
        QHash<QString, int> seen;
        for (int i = 0; i < nodes.size(); ++i) {
            const auto it = seen.constFind(nodes[i].id);
            if (it != seen.constEnd())
                throw Failure{nodes[i].line, nodes[i].element,
                              QStringLiteral("the ID \"%1\" is given twice (first on line %2)")
                                  .arg(nodes[i].id)
                                  .arg(nodes[*it].line)};
            seen.insert(nodes[i].id, i);
        }

        // A node that became no component has no entry, which is how the search for a parent knows
        // to climb past it.
        QHash<int, qsizetype> itemOf; // node -> index in result.items
        QMap<QString, int> unmapped;  // attribute names with no field, and how often
        for (int i = 0; i < nodes.size(); ++i) {
            const Node &n = nodes[i];
            // A container just groups other nodes: it yields no item, and its children look for
            // their parent further up.
            if (ownValue(n, QStringLiteral("^Container")) == QLatin1String("yes")) continue;
            bool own = false;
            const QString ownType = ownValue(n, QStringLiteral("^TagType"), &own);
            QString tagType;
            // A tag type of our own takes precedence over the row, but the row is looked up in any
            // case because its condition is needed further down. An own type that the table lacks
            // stops the read instead of falling back to the row.
            const ClassRow *row = m.importRow(n.element, n.cls);
            if (own && m.knowsTagType(ownType))
                tagType = ownType;
            else if (own)
                throw Failure{n.line, n.element, QStringLiteral("the tag type \"%1\" is not one of ours").arg(ownType)};
            else if (row && row->kind != ClassRow::Kind::None)
                tagType = row->tagType;
            // Decides what happens to a node without a tag type: one with a tag number stops the
            // import, so that a named component is not lost unnoticed, while one without is
            // reported as skipped. A None row is skipped either way.
            const bool tagged =
                !n.tagName.isEmpty() || !dexpiValue(n, QStringLiteral("TagNameAssignmentClass")).isEmpty();
            if (tagType.isEmpty()) {
                if (row && row->kind == ClassRow::Kind::None) {
                    result.skipped.append(QStringLiteral("line %1: <%2 ComponentClass=\"%3\" ID=\"%4\">: the mapping "
                                                         "makes no component of it")
                                              .arg(n.line)
                                              .arg(n.element, n.cls, n.id));
                    continue;
                }
                if (tagged)
                    throw Failure{n.line, n.element,
                                  QStringLiteral("the class \"%1\" of %2 cannot be mapped to a tag type")
                                      .arg(n.cls, n.tagName.isEmpty() ? n.id : n.tagName)};
                result.skipped.append(QStringLiteral("line %1: <%2 ComponentClass=\"%3\" ID=\"%4\">: no tag number "
                                                     "and no class of ours")
                                          .arg(n.line)
                                          .arg(n.element, n.cls, n.id));
                continue;
            }

            Incoming in;
            in.line = n.line;
            in.element = n.element;
            in.dexpiClass = n.cls;
            in.ownFile = own;
            Record &r = in.record;
            r.keytag = n.id;
            r.tagType = tagType;

            // Where it hangs: a nozzle under its equipment, a segment under its system.
            int up = n.parent;
            // Climbs to the nearest ancestor that became an item, so a nozzle inside a skipped
            // node still finds its equipment.
            int parentItem = -1;
            while (up >= 0 && !itemOf.contains(up)) up = nodes[up].parent;
            if (up >= 0) parentItem = int(itemOf.value(up));
            // Points into result.items, so it is valid until the append at the end of this round.
            // Do not append earlier.
            const Incoming *parent = parentItem >= 0 ? &result.items[parentItem] : nullptr;
            // Just these two pairs set a parent. A component inside a segment does not hang; it
            // may get a RUN link instead.
            const bool hangs =
                parent
                && ((n.element == QLatin1String("Nozzle") && parent->element == QLatin1String("Equipment"))
                    || (n.element == QLatin1String("PipingNetworkSegment")
                        && parent->element == QLatin1String("PipingNetworkSystem")));
            if (hangs) r.parent = parent->record.keytag;

            QList<StoredField> fields;
            // Names are unique regardless of case: a repeated field keeps its first place but
            // takes the last value and read-only flag.
            auto put = [&](const QString &name, const QString &value, bool readOnly) {
                for (StoredField &f : fields)
                    if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
                        f.value = value;
                        f.readOnly = readOnly;
                        return;
                    }
                fields.append({name, value, readOnly});
            };
            QString segmentNumber;
            for (const Attr &a : n.attrs) {
                if (a.set == OwnSet) {
                    // Names with "^" carry data about the component itself and are fetched one by
                    // one with ownValue. A leading "#" marks a read-only field, so "#Weight" is
                    // stored as "Weight".
                    if (a.name.startsWith(QLatin1Char('^'))) continue;
                    const bool ro = a.name.startsWith(QLatin1Char('#'));
                    put(ro ? a.name.mid(1) : a.name, a.value, ro);
                    continue;
                }
                // These feed the tag number below, so they neither become fields nor count as
                // unmapped.
                if (a.name.startsWith(QLatin1String("TagName")) || m.tagNameAttributes().contains(a.name)) continue;
                const AttributeRow *attr = m.attributeForImport(tagType, a.name);
                if (!attr) {
                    ++unmapped[a.name];
                    continue;
                }
                QString value = a.value;
                // Converts just when both units are known and differ. A number without a unit is
                // kept as it stands.
                if (attr->isDouble && !a.units.isEmpty() && !attr->unit.isEmpty() && a.units != attr->unit)
                    value = convertUnit(a.value, a.units, attr->unit);
                if (attr->field == QLatin1String("Run_name")) segmentNumber = value;
                put(attr->field, value, false);
            }
            // The class implied this condition when the row was chosen, so the field is filled in
            // from it unless the file gave one. For a condition A=B, that adds field A with value
            // B. It is left out when the component's own tag type differs from the row's.
            if (row && row->tagType == tagType && !row->conditionField.isEmpty()) {
                bool has = false;
                for (const StoredField &f : fields)
                    has = has || f.name.compare(row->conditionField, Qt::CaseInsensitive) == 0;
                if (!has) put(row->conditionField, row->conditionValue, false);
            }
            bool orderGiven = false;
            const QString order = ownValue(n, QStringLiteral("^FieldOrder"), &orderGiven);
            // Moves the named fields over in the order given, then appends the rest as they came:
            // A, B, C with the order "C|A" gives C, A, B. Names that match no field are ignored.
            // The break is needed because takeAt shifts the indexes.
            if (orderGiven && !order.isEmpty()) {
                for (const QString &name : order.split(QLatin1Char('|')))
                    for (qsizetype k = 0; k < fields.size(); ++k)
                        if (fields[k].name.compare(name, Qt::CaseInsensitive) == 0) {
                            r.fields.append(fields.takeAt(k));
                            break;
                        }
            }
            r.fields += fields;

            // An item's own tag number; a nozzle or segment without one is named after its parent and its
            // sub tag ("T-1-N1", "100-P-1/1"), so that the sub tags of two parents never clash.
            r.tagNo = !n.tagName.isEmpty() ? n.tagName : dexpiValue(n, QStringLiteral("TagNameAssignmentClass"));
            QString sub = n.element == QLatin1String("Nozzle")
                              ? dexpiValue(n, QStringLiteral("SubTagNameAssignmentClass"))
                              : segmentNumber;
            // Falls back to the first tag name attribute with a value. This runs for every
            // element, so equipment without a tag number can be named this way too.
            for (const QString &a : m.tagNameAttributes())
                if (sub.isEmpty()) sub = dexpiValue(n, a);
            if (sub.isEmpty() && hangs && n.element == QLatin1String("PipingNetworkSegment")) {
                // An unnumbered segment is numbered by its place in its line.
                int place = 1;
                // Counts the items already hung under the same parent, numbered ones included:
                // after two earlier segments the next gets "3".
                for (const Incoming &earlier : std::as_const(result.items))
                    place += earlier.record.parent == parent->record.keytag ? 1 : 0;
                sub = QString::number(place);
            }
            // The prefix needs a parent with a tag number. Otherwise the sub tag stands alone, and
            // the tag number stays empty if there is no sub tag either.
            if (r.tagNo.isEmpty() && hangs && !sub.isEmpty() && !parent->record.tagNo.isEmpty())
                r.tagNo = parent->record.tagNo
                          + (n.element == QLatin1String("Nozzle") ? QStringLiteral("-") : QStringLiteral("/")) + sub;
            else if (r.tagNo.isEmpty())
                r.tagNo = sub;
            bool given = false;
            const QString stat = ownValue(n, QStringLiteral("^ProjStat"), &given);
            // A status that is given but empty is kept; "NEW" is for an absent one.
            r.projStat = given ? stat : QStringLiteral("NEW");
            r.tagNoReadOnly = ownValue(n, QStringLiteral("^TagNoReadOnly")) == QLatin1String("1");
            // Missing or non-numeric text gives 0.
            in.order = ownValue(n, QStringLiteral("^Order")).toLongLong();
            r.tagCode = ownValue(n, QStringLiteral("^TagCode"), &in.tagCodeGiven);
            r.description = ownValue(n, QStringLiteral("^Description"), &in.descriptionGiven);
            if (!in.descriptionGiven) {
                // The first of these fields that exists and is writable wins, even when its value
                // is empty.
                for (const QString &d :
                     {QStringLiteral("Edesc"), QStringLiteral("Inst_desc"), QStringLiteral("Ndesc"),
                      QStringLiteral("Descript"), QStringLiteral("Doc_desc"), QStringLiteral("Note")})
                    if (const StoredField *f = r.field(d); f && !f->readOnly) {
                        r.description = f->value;
                        in.descriptionGiven = true;
                        break;
                    }
            }

            if (own) {
                // Set even if no link follows: for such a file, having no links is itself a
                // statement.
                in.linksGiven = true;
                for (const Attr &a : n.attrs) {
                    if (a.set != OwnSet) continue;
                    if (a.name == QLatin1String("^RUN"))
                        r.links.append({QStringLiteral("RUN"), a.value, {}});
                    else if (a.name.startsWith(QLatin1String("^NEQUIP")))
                        r.links.append({QStringLiteral("NEQUIP"), a.value, a.name.section(QLatin1Char('.'), 1)});
                }
            } else {
                // A file of another tool: what sits in a segment is on that run; a segment runs from and to
                // what its connection names.
                if (parent && parent->element == QLatin1String("PipingNetworkSegment") && !hangs) {
                    r.links.append({QStringLiteral("RUN"), parent->record.keytag, {}});
                    in.linksGiven = true;
                }
                if (n.element == QLatin1String("PipingNetworkSegment")) {
                    // The IDs are taken as written; nothing here checks that they name an element
                    // of the file.
                    if (!n.connectionFrom.isEmpty())
                        r.links.append({QStringLiteral("NEQUIP"), n.connectionFrom, QStringLiteral("FROM")});
                    if (!n.connectionTo.isEmpty())
                        r.links.append({QStringLiteral("NEQUIP"), n.connectionTo, QStringLiteral("TO")});
                    // A segment without links leaves this false, so a missing connection is not
                    // reported as an empty set of links.
                    in.linksGiven = !r.links.isEmpty();
                }
            }
            // Must come before the append, while the size is still the index the new item will
            // get.
            itemOf.insert(i, result.items.size());
            result.items.append(in);
        }
        for (auto it = unmapped.cbegin(); it != unmapped.cend(); ++it)
            result.skipped.append(QStringLiteral("attribute %1 (%2 times): no field of ours is mapped to it")
                                      .arg(it.key())
                                      .arg(it.value()));
    } catch (const Failure &f) {
        // Nothing read before the failure may pass as a result, so the items go, while the skipped
        // list and the project name keep what they had.
        result.items.clear();
        // Reads like "plant.xml:12: <Nozzle>: the element has no ID"; the bracketed part is left
        // out when no element is known.
        result.error = QStringLiteral("%1:%2: %3%4")
                           .arg(fileName)
                           .arg(f.line)
                           .arg(f.element.isEmpty() ? QString() : QStringLiteral("<%1>: ").arg(f.element), f.why);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace hostkit::dexpi
