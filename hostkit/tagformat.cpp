#include "hostkit/tagformat.h"

#include <QRegularExpression>

namespace hostkit {

static bool isPlainName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

bool TagFormat::segments(QList<Segment> *out, QString *error) const
{
    QList<Segment> result;
    auto fail = [&](const QString &why) {
        if (error) *error = QStringLiteral("Tag format \"%1\": %2").arg(text, why);
        return false;
    };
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
        if (!isPlainName(name)) return fail(QStringLiteral("\"%1\" is not a field name").arg(name));
        if (!literal.isEmpty()) result.append(Segment{false, literal, FieldKind::Text});
        literal.clear();
        field.text = name;
        result.append(field);
        i = close;
    }
    if (!literal.isEmpty()) result.append(Segment{false, literal, FieldKind::Text});
    if (out) *out = result;
    return true;
}

bool TagFormat::parse(const QString &tagNo, QList<QPair<QString, QString>> *parts) const
{
    QList<Segment> segs;
    if (!segments(&segs)) return false;
    QString pattern = QStringLiteral("^");
    for (qsizetype i = 0; i < segs.size(); ++i) {
        const Segment &s = segs.at(i);
        if (!s.isField) {
            pattern += QRegularExpression::escape(s.text);
            continue;
        }
        switch (s.kind) {
        case FieldKind::Digits: pattern += QStringLiteral("([0-9]+)"); break;
        case FieldKind::Letters: pattern += QStringLiteral("(\\p{L}*)"); break;
        case FieldKind::Text:
            if (i + 1 == segs.size()) pattern += QStringLiteral("(.+)");
            else if (!segs.at(i + 1).isField)   // never across the literal that ends it
                pattern += QStringLiteral("((?:(?!%1).)+)").arg(QRegularExpression::escape(segs.at(i + 1).text));
            else pattern += QStringLiteral("(.+?)");
            break;
        }
    }
    pattern += QStringLiteral("$");
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(tagNo);
    if (!m.hasMatch()) return false;
    if (parts) {
        parts->clear();
        int group = 1;
        for (const Segment &s : segs)
            if (s.isField) parts->append({s.text, m.captured(group++)});
    }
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
    for (const Segment &s : segs)
        result += s.isField ? values.value(next++) : s.text;
    return result;
}

QString TagFormat::tagCode(const QString &tagType, const QString &tagNo) const
{
    QStringList code{tagType};
    QList<QPair<QString, QString>> parts;
    if (!isEmpty() && parse(tagNo, &parts)) {
        for (const auto &p : parts) code.append(p.second);
    } else {
        code.append(tagNo);
    }
    return code.join(u'|');
}

} // namespace hostkit
