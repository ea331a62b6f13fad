#pragma once
// Tag formats: how a tag number of a tag type splits into named parts.
// A format is literal text with fields in braces: {NAME} matches one or more characters up to the next
// literal (to the end when last), {NAME#} one or more digits, {NAME@} zero or more letters.
// Example: "{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}" splits "P-101A" into P, 101 and A.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace hostkit {

struct TagFormat {
    enum class FieldKind { Text, Digits, Letters };
    // A piece of the format: a literal, or a field with its name and kind.
    struct Segment {
        bool isField = false;
        QString text;   // the literal, or the field name
        FieldKind kind = FieldKind::Text;
    };

    QString text;

    // The parts of a tag number, in format order; false when the number does not fit the format
    // (or the format itself is malformed).
    bool parse(const QString &tagNo, QList<QPair<QString, QString>> *parts) const;

    // The format's pieces; false with a reason for a malformed format (an unclosed or empty brace, a name
    // that is not a plain identifier).
    bool segments(QList<Segment> *out, QString *error = nullptr) const;
    // The field names in format order; empty for a malformed or empty format.
    QStringList fieldNames() const;
    // A tag number from one value per field, in format order, with the literals between them.
    QString compose(const QStringList &values) const;
    // No format: tag numbers of the type are free text.
    bool isEmpty() const { return text.trimmed().isEmpty(); }
    // The tag code of a number: the tag type and the parts' values, "QM_EQPMP|P|101|A"; the whole
    // number stands for the parts when it does not fit the format.
    QString tagCode(const QString &tagType, const QString &tagNo) const;
};

} // namespace hostkit
