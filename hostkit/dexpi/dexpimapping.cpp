// Reading the mapping table.
#include "hostkit/dexpi/dexpimapping.h"

#include "hostkit/resources.h"

#include <QFile>

namespace hostkit::dexpi {

// Turns tab-separated text into class rows, attribute rows, reference fields and tag name
// attributes, and answers lookups on them by linear search. Where several rows fit, the first
// usually wins, so the order of rows in the text matters. Lookups return pointers into the table's
// own lists, so they hold only as long as the Mapping lives unchanged. A tag type pattern is an
// exact name, "*" for all, or a prefix: "QM_*" fits "QM_EQPMP".
bool AttributeRow::appliesTo(const QString &tagType) const
{
    for (const QString &t : tagTypes) {
        if (t == QLatin1String("*") || t == tagType) return true;
        if (t.endsWith(QLatin1Char('*')) && tagType.startsWith(t.chopped(1))) return true;
    }
    return false;
}

const Mapping &Mapping::builtIn()
{
    // Initialised on the first call and once only, even when threads race for it. If the resource
    // does not open, the table stays empty and the lookups return null.
    static const Mapping mapping = [] {
        useResources();
        QFile file(QStringLiteral(":/hostkit/dexpi/mapping.tsv"));
        QStringList errors;
        Mapping m;
        if (file.open(QIODevice::ReadOnly)) m = parse(QString::fromUtf8(file.readAll()), &errors);
        return m;
    }();
    return mapping;
}

Mapping Mapping::parse(const QString &text, QStringList *errors)
{
    Mapping m;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // Splits the raw line, not the trimmed one, because trimming would eat empty cells at the
        // ends and shift or drop columns.
        const QStringList c = lines.at(i).split(QLatin1Char('\t'));
        // Writes through errors without a check, so a caller must pass a list.
        auto bad = [&](const QString &why) { errors->append(QStringLiteral("line %1: %2").arg(i + 1).arg(why)); };
        const QString kind = c.value(0).trimmed();
        if (kind == QLatin1String("class") || kind == QLatin1String("import") || kind == QLatin1String("none")) {
            if (c.size() < 4) {
                bad(QStringLiteral("a class row has a tag type, an element and a class"));
                continue;
            }
            ClassRow r;
            r.kind = kind == QLatin1String("class")    ? ClassRow::Kind::Class
                     : kind == QLatin1String("import") ? ClassRow::Kind::Import
                                                       : ClassRow::Kind::None;
            r.tagType = c.at(1).trimmed();
            r.element = c.at(2).trimmed();
            r.dexpiClass = c.at(3).trimmed();
            const QString condition = c.value(4).trimmed();
            if (!condition.isEmpty()) {
                // Splits at the first "=", so "A=B=C" is field "A" with value "B=C". "=B" and a
                // text without "=" are rejected, while "A=" is a condition on an empty value.
                const int eq = condition.indexOf(QLatin1Char('='));
                if (eq <= 0) {
                    bad(QStringLiteral("a condition is FIELD=VALUE"));
                    continue;
                }
                r.conditionField = condition.left(eq);
                r.conditionValue = condition.mid(eq + 1);
            }
            m.classes_.append(r);
        } else if (kind == QLatin1String("attr")) {
            if (c.size() < 6) {
                bad(QStringLiteral("an attribute row has a field, an attribute, a format, a unit and tag types"));
                continue;
            }
            AttributeRow r;
            r.field = c.at(1).trimmed();
            r.attribute = c.at(2).trimmed();
            r.isDouble = c.at(3).trimmed() == QLatin1String("double");
            // A cell of "-" means no unit and is stored as an empty string.
            r.unit = c.at(4).trimmed() == QLatin1String("-") ? QString() : c.at(4).trimmed();
            for (const QString &t : c.at(5).split(QLatin1Char(','))) r.tagTypes << t.trimmed();
            m.attributes_.append(r);
        } else if (kind == QLatin1String("ref")) {
            m.references_.append(c.value(1).trimmed());
        } else if (kind == QLatin1String("tagname")) {
            m.tagNames_.append(c.value(1).trimmed());
        } else {
            bad(QStringLiteral("unknown row kind \"%1\"").arg(kind));
        }
    }
    return m;
}

const ClassRow *Mapping::importRow(const QString &element, const QString &dexpiClass) const
{
    // Exact rows are tried in a pass of their own, so they beat a pattern that stands earlier in
    // the table. Rows of every kind take part, and the caller has to check for None.
    for (const ClassRow &r : classes_)
        if (r.element == element && r.dexpiClass == dexpiClass) return &r;
    for (const ClassRow &r : classes_) {
        if (r.element != element || !r.dexpiClass.startsWith(QLatin1Char('*'))) continue;
        // "*Pump" fits "CentrifugalPump". A bare "*" leaves an empty suffix, which fits every
        // class, even an empty one.
        if (dexpiClass.endsWith(r.dexpiClass.mid(1))) return &r;
    }
    return nullptr;
}

bool Mapping::knowsTagType(const QString &tagType) const
{
    for (const ClassRow &r : classes_)
        if (r.kind == ClassRow::Kind::Class && r.tagType == tagType) return true;
    return false;
}

QStringList Mapping::elements() const
{
    QStringList out;
    for (const ClassRow &r : classes_)
        if (!out.contains(r.element)) out << r.element;
    return out;
}

const AttributeRow *Mapping::attributeForField(const QString &tagType, const QString &field) const
{
    for (const AttributeRow &r : attributes_)
        if (r.field.compare(field, Qt::CaseInsensitive) == 0 && r.appliesTo(tagType)) return &r;
    return nullptr;
}

const AttributeRow *Mapping::attributeForImport(const QString &tagType, const QString &attribute) const
{
    for (const AttributeRow &r : attributes_)
        if (r.attribute == attribute && r.appliesTo(tagType)) return &r;
    return nullptr;
}

bool Mapping::isReference(const QString &field) const { return references_.contains(field, Qt::CaseInsensitive); }

} // namespace hostkit::dexpi
