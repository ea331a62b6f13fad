/*
 * Reads a tag format into literals and fields and uses those pieces to split, build and describe
 * tag numbers. segments() is the common base: the other methods reach it directly or through
 * parse(), and it reads the text afresh at each call, so a changed format takes effect at once.
 * parse() turns the pieces into a regular expression, while compose() walks them the other way and
 * joins values with the literals. Both depend on values being in format order. nextDigits() stands
 * apart and works on bare digits.
 */
#include "hostkit/tagformat.h"

#include <ComponentDialogs/data/sqltext.h>

#include <QRegularExpression>
#include <QSet>

namespace hostkit {

// Whether a field of kind a, followed directly by a field of kind b, splits every number one way only.
static bool canTouch(TagFormat::FieldKind a, TagFormat::FieldKind b)
{
    using K = TagFormat::FieldKind;
    // Two digits fields would leave "1234" open to 1 and 234 or 12 and 34. A free field never
    // qualifies, as it takes digits and letters too; parse() relies on this when it looks at the
    // piece after one.
    return (a == K::Digits && b == K::Letters) || (a == K::Letters && b == K::Digits);
}

bool TagFormat::segments(QList<Segment> *out, QString *error) const
{
    // "{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}" becomes four pieces: a free field, the literal "-", a
    // digits field and a letters field. *out is set only on success.
    QList<Segment> result;
    auto fail = [&](const QString &why) {
        if (error) *error = QStringLiteral("Tag format \"%1\": %2").arg(text, why);
        return false;
    };
    QSet<QString> names;
    QString literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'}') return fail(QStringLiteral("a closing brace without an opening one"));
        if (c != u'{') {
            literal += c;
            continue;
        }
        const qsizetype close = text.indexOf(u'}', i + 1);
        if (close < 0) return fail(QStringLiteral("an unclosed brace"));
        QString name = text.mid(i + 1, close - i - 1);
        Segment field;
        field.isField = true;
        if (name.endsWith(u'#')) {
            field.kind = FieldKind::Digits;
            name.chop(1);
        } else if (name.endsWith(u'@')) {
            field.kind = FieldKind::Letters;
            name.chop(1);
        }
        if (!data::isPlainIdentifier(name)) return fail(QStringLiteral("\"%1\" is not a field name").arg(name));
        // Names differing only in case count as the same.
        if (names.contains(name.toUpper())) return fail(QStringLiteral("the field %1 is named twice").arg(name));
        names.insert(name.toUpper());
        // Literal text is held back until the next field or the end. With none held back, the last
        // piece can only be a field, and the two touch.
        if (!literal.isEmpty())
            result.append(Segment{false, literal, FieldKind::Text});
        else if (!result.isEmpty() && !canTouch(result.last().kind, field.kind))
            return fail(QStringLiteral("the fields %1 and %2 touch, so a number cannot be split between them; put a "
                                       "literal such as \"-\" between them")
                            .arg(result.last().text, name));
        literal.clear();
        field.text = name;
        result.append(field);
        // Continues after the closing brace, which would otherwise be taken for a stray one.
        i = close;
    }
    if (!literal.isEmpty()) result.append(Segment{false, literal, FieldKind::Text});
    if (out) *out = result;
    return true;
}

// Each field becomes exactly one capturing group and inner groups do not capture, so captures line
// up with the fields. parts may be null for a mere test of fit and is left alone on failure.
bool TagFormat::parse(const QString &tagNo, QList<QPair<QString, QString>> *parts) const
{
    QList<Segment> segs;
    if (!segments(&segs)) return false;
    QString pattern;
    for (qsizetype i = 0; i < segs.size(); ++i) {
        const Segment &s = segs.at(i);
        if (!s.isField) {
            pattern += QRegularExpression::escape(s.text);
            continue;
        }
        // In the format above, the free part may not contain "-". "A-B-101A" therefore does not
        // fit: the prefix ends at the first "-", and digits must follow.
        switch (s.kind) {
        case FieldKind::Digits: pattern += QStringLiteral("([0-9]+)"); break;
        case FieldKind::Letters: pattern += QStringLiteral("((?:\\p{L}\\p{M}*)*)"); break;
        case FieldKind::Text:
            // Never across the literal that ends it (fields never touch a free part).
            if (i + 1 == segs.size())
                pattern += QStringLiteral("(\\P{Cc}+)");
            else
                pattern += QStringLiteral("((?:(?!%1)\\P{Cc})+)").arg(QRegularExpression::escape(segs.at(i + 1).text));
            break;
        }
    }
    // The whole number must match; text left over at either end is a misfit.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    const QRegularExpressionMatch m = re.match(tagNo);
    if (!m.hasMatch()) return false;
    QList<QPair<QString, QString>> found;
    int group = 1;
    for (const Segment &s : segs) {
        if (!s.isField) continue;
        const QString value = m.captured(group++);
        // Refuses "P -101", whose first part would end in a blank.
        if (s.kind == FieldKind::Text && value != value.trimmed()) return false;
        found.append({s.text, value});
    }
    if (parts) *parts = found;
    return true;
}

QStringList TagFormat::fieldNames() const
{
    QList<Segment> segs;
    QStringList names;
    if (!segments(&segs)) return names;
    for (const Segment &s : segs)
        if (s.isField) names.append(s.text);
    return names;
}

QString TagFormat::compose(const QStringList &values) const
{
    QList<Segment> segs;
    if (!segments(&segs)) return QString();
    QString result;
    int next = 0;
    // Missing values count as empty and surplus ones are ignored. Whether the result fits the
    // format is not checked here.
    for (const Segment &s : segs) result += s.isField ? values.value(next++) : s.text;
    return result;
}

QString TagFormat::example() const
{
    QList<Segment> segs;
    if (!segments(&segs)) return QString();
    QStringList values;
    for (const Segment &s : segs) {
        if (!s.isField) continue;
        values << (s.kind == FieldKind::Digits ? QStringLiteral("101") : QStringLiteral("A"));
    }
    return compose(values);
}

QString TagFormat::tagCode(const QString &tagType, const QString &tagNo) const
{
    QStringList code{tagType};
    QList<QPair<QString, QString>> parts;
    // A letters part may be empty and still takes its place: "P-101" gives "QM_EQPMP|P|101|".
    if (!isEmpty() && parse(tagNo, &parts)) {
        for (const auto &p : parts) code.append(p.second);
    } else {
        code.append(tagNo);
    }
    return code.join(u'|');
}

QString nextDigits(const QString &digits)
{
    QString next = digits;
    // Carries from the right: in "0199" both nines turn to 0 and the 1 becomes 2, giving "0200".
    // Expects digits 0-9 only.
    for (qsizetype i = next.size() - 1; i >= 0; --i) {
        if (next.at(i) != u'9') {
            next[i] = QChar(next.at(i).unicode() + 1);
            return next;
        }
        next[i] = u'0';
    }
    // Reached when all digits were nines, now zeros, so the text grows by one place. An empty text
    // gives "1".
    return u'1' + next;
}

} // namespace hostkit
