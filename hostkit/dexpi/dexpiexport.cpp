// Writing a project as Proteus XML.
#include "hostkit/dexpi/dexpiexport.h"

#include "hostkit/componentsql.h"
#include "hostkit/dexpi/dexpimapping.h"
#include "hostkit/dexpi/projectrecords.h"
#include "hostkit/tagformat.h"

#include <QDateTime>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>
#include <functional>

namespace hostkit::dexpi {

namespace {

// Turns the components of an open project into one XML document and streams it to a device, or to
// a file that is replaced only on success. Everything is read first; the code then settles which
// components go, which class row each one gets, which are children of which, and which form loops
// through their input and output references. The Writer then puts out one element per component,
// with the attributes it can map in one set and the rest in a second set. Elements nest by parent
// and by run, and items without an exported holder go into marked containers. The record list must
// stay unchanged throughout, because the lookup tables point into it.
const QString RdlPrefix = QStringLiteral("http://sandbox.dexpi.org/rdl/");
// IDs of the made-up containers. No component stands behind them, so they are no keytags and are
// not counted in the result.
const QString UnattachedEquipment = QStringLiteral("Unattached-Equipment");
const QString UnattachedPiping = QStringLiteral("Unattached-Piping");

bool isNumber(const QString &s)
{
    bool ok = false;
    s.toDouble(&ok);
    return ok && !s.trimmed().isEmpty() && s == s.trimmed();
}

// Writes single components to a stream the caller has already opened. It keeps references to the
// stream, the mapping, the ids and the tag formats, so these must outlive it; of the records it
// keeps only their positions.
class Writer {
public:
    Writer(QXmlStreamWriter &w, const Mapping &m, const QList<Record> &records, const QHash<QString, QString> &ids,
           const QHash<QString, QString> &formats)
        : w_(w), m_(m), ids_(ids), formats_(formats)
    {
        // Counted from 1, so that 0 stays free to mean that no position is known. The import sorts
        // items with 0 behind all numbered ones.
        for (qsizetype i = 0; i < records.size(); ++i) order_.insert(records.at(i).keytag, int(i) + 1);
    }

    // The DEXPI id a component got in an earlier import, or its keytag when it has none. Every ID,
    // ItemID and reference in the file has to come through here, or the links between elements
    // would not meet.
    QString idOf(const QString &keytag) const { return ids_.value(keytag, keytag); }

    // One component's element with its attribute sets; `inner` writes what it holds.
    void item(const Record &r, const QString &element, const ClassRow *row, const QStringList &partOf = {},
              const std::function<void()> &inner = {})
    {
        // The stream writer takes attributes only directly after the start of an element, so these
        // come before any attribute set, association or nested item.
        w_.writeStartElement(element);
        w_.writeAttribute(QStringLiteral("ID"), idOf(r.keytag));
        w_.writeAttribute(QStringLiteral("ComponentClass"), row->dexpiClass);
        w_.writeAttribute(QStringLiteral("ComponentClassURI"), RdlPrefix + row->dexpiClass);
        if (!r.tagNo.isEmpty()) w_.writeAttribute(QStringLiteral("TagName"), r.tagNo);

        struct Attr {
            QString name, value, format, units;
        };
        // Both lists are filled completely before anything is written, since each set states its
        // Number ahead of its entries.
        QList<Attr> dexpi, own;
        if (!r.tagNo.isEmpty()) {
            dexpi.append({QStringLiteral("TagNameAssignmentClass"), r.tagNo, QStringLiteral("string"), {}});
            QList<QPair<QString, QString>> parts;
            // The parts come from the format stored for the tag type. When the tag number does not
            // fit it, only the whole number written above goes out.
            if (TagFormat{formats_.value(r.tagType)}.parse(r.tagNo, &parts)) {
                for (const auto &[name, value] : parts) {
                    const QString n = name.toUpper();
                    // The first match wins, so a part name with both PREFIX and SEQ in it counts
                    // as a prefix. Parts with none of the three words are left out here; they are
                    // still in the whole tag number.
                    const QString a =
                        n.contains(QLatin1String("PREFIX"))   ? QStringLiteral("TagNamePrefixAssignmentClass")
                        : n.contains(QLatin1String("SEQ"))    ? QStringLiteral("TagNameSequenceNumberAssignmentClass")
                        : n.contains(QLatin1String("SUFFIX")) ? QStringLiteral("TagNameSuffixAssignmentClass")
                                                              : QString();
                    if (!a.isEmpty()) dexpi.append({a, value, QStringLiteral("string"), {}});
                }
            }
        }
        // A name in our own set starts with ^ for data of the component itself and its links, with
        // # for a read-only field, and with neither for an ordinary field. The prefixes keep a
        // field called TagType apart from the component's tag type.
        own.append({QStringLiteral("^TagType"), r.tagType, QStringLiteral("string"), {}});
        own.append({QStringLiteral("^ProjStat"), r.projStat, QStringLiteral("string"), {}});
        own.append({QStringLiteral("^Order"), QString::number(order_.value(r.keytag)), QStringLiteral("string"), {}});
        // Written only when the flag is set, so its absence stands for a tag number that can be
        // edited.
        if (r.tagNoReadOnly)
            own.append({QStringLiteral("^TagNoReadOnly"), QStringLiteral("1"), QStringLiteral("string"), {}});
        own.append({QStringLiteral("^TagCode"), r.tagCode, QStringLiteral("string"), {}});
        own.append({QStringLiteral("^Description"), r.description, QStringLiteral("string"), {}});
        // The fields are about to be spread over two sets, which loses their sequence. This entry
        // keeps it: fields A, B and C give "A|B|C", whichever set each one lands in.
        QStringList order;
        for (const StoredField &f : r.fields) order << f.name;
        own.append({QStringLiteral("^FieldOrder"), order.join(QLatin1Char('|')), QStringLiteral("string"), {}});

        QSet<QString> used;
        for (const StoredField &f : r.fields) {
            // A read-only field never takes a DEXPI attribute, because the flag travels as the #
            // before its name, which only our own set has.
            const AttributeRow *a = f.readOnly ? nullptr : m_.attributeForField(r.tagType, f.name);
            // Only where import gives the same field back, and once per attribute.
            if (a && (m_.attributeForImport(r.tagType, a->attribute) != a || used.contains(a->attribute))) a = nullptr;
            // A value such as "12 mm" in a numeric attribute is not forced into a double; the
            // field falls through to our own set, where it is kept as plain text.
            if (a && a->isDouble && !isNumber(f.value)) a = nullptr;
            if (a) {
                // Two fields can map to the same attribute. The first one in field order takes it
                // and later ones go to our own set under their own names.
                used.insert(a->attribute);
                dexpi.append({a->attribute, f.value, a->isDouble ? QStringLiteral("double") : QStringLiteral("string"),
                              a->unit});
                continue;
            }
            // A reference field holds a keytag, but the file names components by their ids, so the
            // value is translated just as the ID attributes are. An empty reference stays empty.
            const QString value = m_.isReference(f.name) && !f.value.isEmpty() ? idOf(f.value) : f.value;
            own.append({(f.readOnly ? QStringLiteral("#") : QString()) + f.name, value, QStringLiteral("string"), {}});
        }
        // The kind and direction make up the name: a NEQUIP link with direction FROM becomes
        // "^NEQUIP.FROM", a RUN link without direction becomes "^RUN". Several links of one kind
        // give several entries of the same name.
        for (const StoredLink &l : r.links)
            own.append(
                {QStringLiteral("^") + l.kind + (l.direction.isEmpty() ? QString() : QLatin1Char('.') + l.direction),
                 idOf(l.target),
                 QStringLiteral("string"),
                 {}});

        // Writes one named set, or nothing at all when it has no entries, so there is no element
        // with Number 0.
        auto set = [&](const QString &name, const QList<Attr> &attrs) {
            if (attrs.isEmpty()) return;
            w_.writeStartElement(QStringLiteral("GenericAttributes"));
            w_.writeAttribute(QStringLiteral("Set"), name);
            w_.writeAttribute(QStringLiteral("Number"), QString::number(attrs.size()));
            for (const Attr &a : attrs) {
                w_.writeEmptyElement(QStringLiteral("GenericAttribute"));
                w_.writeAttribute(QStringLiteral("Name"), a.name);
                w_.writeAttribute(QStringLiteral("Value"), a.value);
                w_.writeAttribute(QStringLiteral("Format"), a.format);
                // Units is left out where the mapping row has none; entries of our own set do not
                // carry it.
                if (!a.units.isEmpty()) w_.writeAttribute(QStringLiteral("Units"), a.units);
            }
            // Closes the set only. The entries were written as empty elements, which the stream
            // writer closes by itself.
            w_.writeEndElement();
        };
        set(DexpiSet, dexpi);
        set(OwnSet, own);
        // Associations to the loops come after the sets and before the nested items, which `inner`
        // writes while this element is still open.
        for (const QString &loop : partOf) association(QStringLiteral("is part of"), loop);
        if (inner) inner();
        w_.writeEndElement();
    }

    // Writes a one-way pointer to another element by its ID. A loop and its member point at each
    // other, so the two calls have to use the same ids.
    void association(const QString &type, const QString &itemId)
    {
        w_.writeEmptyElement(QStringLiteral("Association"));
        w_.writeAttribute(QStringLiteral("Type"), type);
        w_.writeAttribute(QStringLiteral("ItemID"), itemId);
    }

    // An element that only holds items whose own container was not exported; import makes nothing of it.
    void container(const QString &element, const QString &id, const QString &dexpiClass,
                   const std::function<void()> &inner)
    {
        w_.writeStartElement(element);
        w_.writeAttribute(QStringLiteral("ID"), id);
        w_.writeAttribute(QStringLiteral("ComponentClass"), dexpiClass);
        w_.writeAttribute(QStringLiteral("ComponentClassURI"), RdlPrefix + dexpiClass);
        w_.writeStartElement(QStringLiteral("GenericAttributes"));
        w_.writeAttribute(QStringLiteral("Set"), OwnSet);
        w_.writeAttribute(QStringLiteral("Number"), QStringLiteral("1"));
        w_.writeEmptyElement(QStringLiteral("GenericAttribute"));
        // This marker is what tells a container from a real component of the same element and
        // class.
        w_.writeAttribute(QStringLiteral("Name"), QStringLiteral("^Container"));
        w_.writeAttribute(QStringLiteral("Value"), QStringLiteral("yes"));
        w_.writeAttribute(QStringLiteral("Format"), QStringLiteral("string"));
        w_.writeEndElement();
        inner();
        w_.writeEndElement();
    }

private:
    QXmlStreamWriter &w_;
    const Mapping &m_;
    // A reference to the caller's table, like the mapping and the formats; the Writer must not
    // outlive the export that made it.
    const QHash<QString, QString> &ids_;
    QHash<QString, int> order_; // placing order, which import keeps
    const QHash<QString, QString> &formats_;
};

// Makes a loop's tag from a member's tag number: the first letter and the first run of digits.
// "FIC-101A" gives "F-101": F is kept, I, C and the hyphen are passed over, 101 is collected and A
// ends the scan. "101-F" gives an empty text, because the scan stops at the hyphen before it has
// met a letter.
QString loopTag(const QString &tagNo)
{
    QString letter, digits;
    for (const QChar c : tagNo) {
        if (letter.isEmpty() && c.isLetter()) letter = c;
        if (c.isDigit())
            digits += c;
        else if (!digits.isEmpty())
            break;
    }
    return letter.isEmpty() || digits.isEmpty() ? QString() : letter + QLatin1Char('-') + digits;
}

} // namespace

// Works in three stages: read the project, work out the structure, write. Errors in the first two
// return before a byte goes to `out`; an error while writing can leave part of a document there,
// which the caller has to discard.
ExportResult exportProject(ProjectDatabase &db, QIODevice &out, const ExportOptions &options)
{
    ExportResult result;
    const Mapping &m = Mapping::builtIn();
    QList<Record> all;
    QHash<QString, QString> ids, formats;
    try {
        // Thrown rather than returned so that a closed project and a failing query share the one
        // error path below.
        if (!db.isOpen()) throw store::StoreError{QStringLiteral("the project is not open")};
        all = readRecords(db.connection());
        ids = readIds(db.connection());
        formats = readTagFormats(db.connection());
    } catch (const store::StoreError &e) {
        result.error = QStringLiteral("the project cannot be read: ") + e.text;
        return result;
    }
    QStringList wanted;
    // The names are trimmed and put in upper case here because they are compared with the stored
    // tag types letter by letter.
    for (const QString &t : options.tagTypes) wanted << t.trimmed().toUpper();
    // One unknown type stops the export instead of being passed over, so that a misspelt name does
    // not yield a file with components silently missing.
    for (const QString &t : wanted)
        if (!m.knowsTagType(t)) {
            result.error = QStringLiteral("no DEXPI class is mapped for the tag type \"%1\"").arg(t);
            return result;
        }

    // Which components go: the chosen ones, the parents of chosen children, and the children of
    // every parent that goes.
    QHash<QString, const Record *> byKey;
    // These pointers, and the ones in the tables below, lead into `all`. Adding to or sorting that
    // list from here on would leave them dangling or pointing at other records.
    for (const Record &r : all) byKey.insert(r.keytag, &r);
    QSet<QString> going;
    // With no chosen types every component of a mapped type goes. Otherwise a chosen child brings
    // in its parent, and the loop after this one brings in that parent's other children, so
    // parents are not exported with only some of them.
    for (const Record &r : all) {
        if (!m.knowsTagType(r.tagType)) continue;
        if (!wanted.isEmpty() && !wanted.contains(r.tagType)) continue;
        going.insert(r.keytag);
        if (!r.parent.isEmpty() && byKey.contains(r.parent)) going.insert(r.parent);
    }
    for (const Record &r : all)
        if (!r.parent.isEmpty() && going.contains(r.parent) && m.knowsTagType(r.tagType)) going.insert(r.keytag);

    // Gives the mapping a way to look at field values when it chooses a class. The inner function
    // refers to the record, so it must be used while the record exists; a field that is not there
    // reads as an empty text.
    auto fieldOf = [](const Record &r) {
        return [&r](const QString &name) {
            const StoredField *f = r.field(name);
            return f ? f->value : QString();
        };
    };
    QHash<QString, const ClassRow *> rowOf;
    QHash<QString, QList<const Record *>> childrenOf;
    // Only components that go get a row here, so elementOf may be asked only about those; each
    // later loop tests `going` before it calls it.
    for (const Record &r : all) {
        if (!going.contains(r.keytag)) continue;
        rowOf.insert(r.keytag, m.exportRow(r.tagType, fieldOf(r)));
        if (!r.parent.isEmpty() && going.contains(r.parent)) childrenOf[r.parent].append(&r);
    }
    auto elementOf = [&](const Record &r) { return rowOf.value(r.keytag)->element; };

    // Loops: instruments and valves joined by their input and output references.
    QHash<QString, QString> up;
    // Follows the `up` entries to the component that stands for the whole group. A key without an
    // entry, or one that leads to itself, is its own root, so the walk ends there.
    std::function<QString(const QString &)> find = [&](const QString &k) {
        QString root = k;
        while (up.value(root, root) != root) root = up.value(root);
        return root;
    };
    QList<const Record *> loopMembers;
    for (const Record &r : all) {
        if (!going.contains(r.keytag)) continue;
        for (const QString &name : {QStringLiteral("IINPUT"), QStringLiteral("IOUTPUT")}) {
            const StoredField *f = r.field(name);
            // A reference to something that is not exported joins nothing, as the file would have
            // no element to point at.
            if (!f || !going.contains(f->value)) continue;
            const QString a = find(r.keytag), b = find(f->value);
            // Both ends are entered as their own roots first, so that being in `up` means being in
            // a loop; the loops below rely on that test.
            if (!up.contains(r.keytag)) up.insert(r.keytag, r.keytag);
            if (!up.contains(f->value)) up.insert(f->value, f->value);
            // Puts one group under the root of the other. If A refers to B and B to C, B first
            // goes under A, then C goes under A too, because A is by now the root of B.
            if (a != b) up.insert(find(b), find(a));
        }
    }
    QHash<QString, QList<const Record *>> loops; // root -> members in placing order
    QStringList loopOrder;
    for (const Record &r : all) {
        if (!up.contains(r.keytag)) continue;
        const QString root = find(r.keytag);
        // The roots are listed as they are first met, since a QHash has no dependable order and
        // the same project should give its loops in the same sequence each time.
        if (!loops.contains(root)) loopOrder << root;
        loops[root].append(&r);
    }
    QHash<QString, QString> loopIdOf; // member keytag -> loop id
    // A loop is named after its first member in record order: if that is K000012 and it has no
    // DEXPI id, the loop is "Loop-K000012". The members' associations and the loop element both
    // take the id from this table.
    for (const QString &root : loopOrder)
        for (const Record *member : loops.value(root))
            loopIdOf.insert(member->keytag,
                            QStringLiteral("Loop-")
                                + ids.value(loops.value(root).first()->keytag, loops.value(root).first()->keytag));
    auto partOf = [&](const Record &r) {
        return loopIdOf.contains(r.keytag) ? QStringList{loopIdOf.value(r.keytag)} : QStringList{};
    };

    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("PlantModel"));
    // The prefix has to be declared before the attribute that uses the namespace, or the stream
    // writer would make up a prefix of its own.
    w.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    w.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                     QStringLiteral("noNamespaceSchemaLocation"), QStringLiteral("ProteusPIDSchema_4.1.1.xsd"));
    // Taken once, so that the date and the time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    w.writeStartElement(QStringLiteral("PlantInformation"));
    w.writeAttribute(QStringLiteral("Application"),
                     options.application.isEmpty() ? QStringLiteral("component-dialogs") : options.application);
    if (!options.applicationVersion.isEmpty())
        w.writeAttribute(QStringLiteral("ApplicationVersion"), options.applicationVersion);
    w.writeAttribute(QStringLiteral("Date"), options.date.isEmpty() ? now.date().toString(Qt::ISODate) : options.date);
    w.writeAttribute(QStringLiteral("Discipline"), QStringLiteral("PID"));
    w.writeAttribute(QStringLiteral("Is3D"), QStringLiteral("no"));
    w.writeAttribute(QStringLiteral("OriginatingSystem"), QStringLiteral("component-dialogs"));
    w.writeAttribute(QStringLiteral("SchemaVersion"), QStringLiteral("4.1.1"));
    w.writeAttribute(QStringLiteral("Time"),
                     options.time.isEmpty() ? now.time().toString(QStringLiteral("hh:mm:ss")) : options.time);
    w.writeAttribute(QStringLiteral("Units"), QStringLiteral("Metre"));
    w.writeEmptyElement(QStringLiteral("UnitsOfMeasure"));
    w.writeAttribute(QStringLiteral("Distance"), QStringLiteral("Metre"));
    // Ends PlantInformation; UnitsOfMeasure was an empty element and needs no end of its own.
    w.writeEndElement();
    // The same rectangle serves the whole plant and its drawing. Components are written without
    // positions, so it does not depend on them.
    auto extent = [&] {
        w.writeStartElement(QStringLiteral("Extent"));
        w.writeEmptyElement(QStringLiteral("Min"));
        w.writeAttribute(QStringLiteral("X"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("Y"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("Z"), QStringLiteral("0"));
        w.writeEmptyElement(QStringLiteral("Max"));
        w.writeAttribute(QStringLiteral("X"), QStringLiteral("0.841"));
        w.writeAttribute(QStringLiteral("Y"), QStringLiteral("0.594"));
        w.writeAttribute(QStringLiteral("Z"), QStringLiteral("0"));
        w.writeEndElement();
    };
    extent();
    w.writeStartElement(QStringLiteral("Drawing"));
    w.writeAttribute(QStringLiteral("Name"), db.projectId().isEmpty() ? QStringLiteral("Project") : db.projectId());
    w.writeAttribute(QStringLiteral("Type"), QStringLiteral("PID"));
    w.writeEmptyElement(QStringLiteral("Presentation"));
    for (const auto &[name, value] : {std::pair{"Layer", "Default"},
                                      {"LineType", "0"},
                                      {"LineWeight", "0.00035"},
                                      {"R", "0"},
                                      {"G", "0"},
                                      {"B", "0"}})
        w.writeAttribute(QString::fromLatin1(name), QString::fromLatin1(value));
    extent();
    w.writeEndElement();
    // The project the file comes from: an import into that project knows its components by their keytags.
    w.writeStartElement(QStringLiteral("GenericAttributes"));
    w.writeAttribute(QStringLiteral("Set"), OwnSet);
    w.writeAttribute(QStringLiteral("Number"), QStringLiteral("1"));
    w.writeEmptyElement(QStringLiteral("GenericAttribute"));
    w.writeAttribute(QStringLiteral("Name"), QStringLiteral("^Project"));
    w.writeAttribute(QStringLiteral("Value"), db.projectId());
    w.writeAttribute(QStringLiteral("Format"), QStringLiteral("string"));
    w.writeEndElement();

    Writer writer(w, m, all, ids, formats);
    QSet<QString> placed;
    // All components pass through here, which keeps the count right; containers and loops are
    // written around it and do not count.
    auto writeItem = [&](const Record &r, const std::function<void()> &inner = {}) {
        writer.item(r, elementOf(r), rowOf.value(r.keytag), partOf(r), inner);
        placed.insert(r.keytag);
        ++result.components;
    };
    auto writeChildren = [&](const Record &parent, const QString &element) {
        for (const Record *c : childrenOf.value(parent.keytag))
            if (elementOf(*c) == element) writeItem(*c);
    };

    // Piping components sit in the segment of the first run they are on.
    QHash<QString, QList<const Record *>> onRun;
    QList<const Record *> unattached;
    for (const Record &r : all) {
        if (!going.contains(r.keytag)) continue;
        const QString e = elementOf(r);
        // Compares addresses, which works because childrenOf and this loop both point into `all`.
        // A missing parent gives an empty list, so a nozzle without an exported parent ends up
        // here.
        if (e == QLatin1String("Nozzle") && !childrenOf.value(r.parent).contains(&r)) unattached.append(&r);
        if (e == QLatin1String("PipingNetworkSegment") && !childrenOf.value(r.parent).contains(&r))
            unattached.append(&r);
        if (e != QLatin1String("PipingComponent")) continue;
        QString run;
        // Takes the first RUN link whose target goes and is written as a segment. A component on
        // two runs therefore appears once, in the first, while both links stay in its own
        // attribute set.
        for (const StoredLink &l : r.links)
            if (l.kind == QLatin1String("RUN") && going.contains(l.target)
                && elementOf(*byKey.value(l.target)) == QLatin1String("PipingNetworkSegment")) {
                run = l.target;
                break;
            }
        if (run.isEmpty())
            unattached.append(&r);
        else
            onRun[run].append(&r);
    }
    // Writes a run with its piping components inside it and, after them, the connection to the
    // equipment at its ends.
    auto segment = [&](const Record &run) {
        writeItem(run, [&] {
            for (const Record *p : onRun.value(run.keytag)) writeItem(*p);
            QString from, to;
            for (const StoredLink &l : run.links) {
                if (l.kind != QLatin1String("NEQUIP") || !going.contains(l.target)) continue;
                // The first link of each direction counts; further ones are kept only as
                // attributes of the run.
                if (l.direction == QLatin1String("FROM") && from.isEmpty()) from = writer.idOf(l.target);
                if (l.direction == QLatin1String("TO") && to.isEmpty()) to = writer.idOf(l.target);
            }
            // Leaves only this inner function; item() still closes the segment. With one known end
            // the connection is written with just that side.
            if (from.isEmpty() && to.isEmpty()) return;
            w.writeEmptyElement(QStringLiteral("Connection"));
            if (!from.isEmpty()) w.writeAttribute(QStringLiteral("FromID"), from);
            if (!to.isEmpty()) w.writeAttribute(QStringLiteral("ToID"), to);
        });
    };

    // Each pass goes through all records again and picks one kind of element, so components of a
    // kind keep their record order within it. Nozzles are written inside their equipment and not
    // by a pass of their own.
    for (const Record &r : all)
        if (going.contains(r.keytag) && elementOf(r) == QLatin1String("Equipment"))
            writeItem(r, [&] { writeChildren(r, QStringLiteral("Nozzle")); });
    for (const Record &r : all)
        if (going.contains(r.keytag) && elementOf(r) == QLatin1String("PipingNetworkSystem"))
            writeItem(r, [&] {
                for (const Record *c : childrenOf.value(r.keytag))
                    if (elementOf(*c) == QLatin1String("PipingNetworkSegment")) segment(*c);
            });
    // Nozzles need equipment around them and piping needs a system, so the leftovers are split by
    // the container they go into.
    QList<const Record *> orphanNozzles, orphanPiping;
    for (const Record *r : unattached)
        (elementOf(*r) == QLatin1String("Nozzle") ? orphanNozzles : orphanPiping).append(r);
    if (!orphanNozzles.isEmpty())
        writer.container(QStringLiteral("Equipment"), UnattachedEquipment, QStringLiteral("CustomEquipment"), [&] {
            for (const Record *r : orphanNozzles) writeItem(*r);
        });
    if (!orphanPiping.isEmpty())
        writer.container(
            QStringLiteral("PipingNetworkSystem"), UnattachedPiping, QStringLiteral("PipingNetworkSystem"), [&] {
                // Segments can stand directly in the system and are written at once. Piping
                // components need a segment, so they wait for a made-up one after the real ones.
                QList<const Record *> loose;
                for (const Record *r : orphanPiping)
                    (elementOf(*r) == QLatin1String("PipingNetworkSegment") ? segment(*r) : loose.append(r));
                if (loose.isEmpty()) return;
                writer.container(QStringLiteral("PipingNetworkSegment"), UnattachedPiping + QStringLiteral("-Segment"),
                                 QStringLiteral("PipingNetworkSegment"), [&] {
                                     for (const Record *r : loose) writeItem(*r);
                                 });
            });
    // The element name is the outer loop, so all functions come first, then all connector symbols,
    // then all structure items.
    for (const QString &element : {QStringLiteral("ProcessInstrumentationFunction"),
                                   QStringLiteral("PipeConnectorSymbol"), QStringLiteral("PlantStructureItem")})
        for (const Record &r : all)
            if (going.contains(r.keytag) && elementOf(r) == element) writeItem(r);
    for (const QString &root : loopOrder) {
        const QList<const Record *> members = loops.value(root);
        if (members.size() < 2) continue;
        const QString id = loopIdOf.value(members.first()->keytag);
        w.writeStartElement(QStringLiteral("InstrumentationLoopFunction"));
        w.writeAttribute(QStringLiteral("ID"), id);
        w.writeAttribute(QStringLiteral("ComponentClass"), QStringLiteral("InstrumentationLoopFunction"));
        w.writeAttribute(QStringLiteral("ComponentClassURI"),
                         RdlPrefix + QStringLiteral("InstrumentationLoopFunction"));
        // The tag comes from the same member as the loop's id. If no letter and number can be
        // taken from it, the loop goes out without a TagName and without the set.
        const QString tag = loopTag(members.first()->tagNo);
        if (!tag.isEmpty()) {
            w.writeAttribute(QStringLiteral("TagName"), tag);
            w.writeStartElement(QStringLiteral("GenericAttributes"));
            w.writeAttribute(QStringLiteral("Set"), DexpiSet);
            w.writeAttribute(QStringLiteral("Number"), QStringLiteral("1"));
            w.writeEmptyElement(QStringLiteral("GenericAttribute"));
            w.writeAttribute(QStringLiteral("Name"),
                             QStringLiteral("InstrumentationLoopFunctionNumberAssignmentClass"));
            w.writeAttribute(QStringLiteral("Value"), tag);
            w.writeAttribute(QStringLiteral("Format"), QStringLiteral("string"));
            w.writeEndElement();
        }
        for (const Record *member : members)
            writer.association(QStringLiteral("is a collection including"), writer.idOf(member->keytag));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    // The stream writer remembers a failure, so one test after the last element covers all the
    // writes before it.
    if (w.hasError()) {
        result.error = out.errorString().isEmpty() ? QStringLiteral("a value holds a character that XML cannot carry")
                                                   : out.errorString();
        // The count ran along with the writing; it is reset so that a failed export does not
        // report components.
        result.components = 0;
        return result;
    }
    result.ok = true;
    return result;
}

ExportResult exportProjectFile(ProjectDatabase &db, const QString &path, const ExportOptions &options)
{
    // QSaveFile writes to a temporary file beside the target and puts it in place on commit, so an
    // existing file stays as it was until then.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ExportResult r;
        r.error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
        return r;
    }
    ExportResult r = exportProject(db, file, options);
    if (!r.ok) {
        // Drops the temporary file. An earlier export under this path is left untouched.
        file.cancelWriting();
        return r;
    }
    // The last data may reach the disk only here, so a full disk can still turn a finished export
    // into a failed one.
    if (!file.commit()) {
        r.ok = false;
        r.error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    }
    return r;
}

} // namespace hostkit::dexpi
