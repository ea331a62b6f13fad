#pragma once
// Tag formats: how a tag number of a tag type splits into named parts.
// A format is literal text with fields in braces: {NAME} one or more characters up to the next literal
// (to the end when last), {NAME#} one or more digits 0-9, {NAME@} zero or more letters (a letter may carry
// combining marks, so "É" fits whether written as one character or as E and an accent).
// Example: "{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}" splits "P-101A" into P, 101 and A.
// No part holds a control character (a line break), and a free part neither starts nor ends with a blank.
// Two fields may touch only when neither can take what starts the other (digits beside letters): every
// number then splits one way only, so the parts a person typed are the parts read back.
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
        QString text; // the literal, or the field name
        FieldKind kind = FieldKind::Text;
    };

    QString text;

    // The parts of a tag number, in format order; false when the number does not fit the format
    // (or the format itself is malformed).
    bool parse(const QString &tagNo, QList<QPair<QString, QString>> *parts) const;

    // The format's pieces; false with a reason for a malformed format (an unclosed or empty brace, a name
    // that is not a plain identifier or is used twice, fields that touch and cannot be told apart).
    bool segments(QList<Segment> *out, QString *error = nullptr) const;
    // The field names in format order; empty for a malformed or empty format.
    QStringList fieldNames() const;
    // A tag number from one value per field, in format order, with the literals between them.
    QString compose(const QStringList &values) const;
    // A number that fits, to show a person what the format asks for ("A-101A"); "" for a malformed format.
    QString example() const;
    // No format: tag numbers of the type are free text.
    bool isEmpty() const { return text.trimmed().isEmpty(); }
    // The tag code of a number: the tag type and the parts' values, "QM_EQPMP|P|101|A"; the whole
    // number stands for the parts when it does not fit the format.
    QString tagCode(const QString &tagType, const QString &tagNo) const;
};

// The next number of a digits part, keeping its width: "0099" gives "0100", "999" gives "1000". Any
// length: a long run of digits counts on instead of wrapping.
QString nextDigits(const QString &digits);

} // namespace hostkit
