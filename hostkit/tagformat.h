#pragma once
// Tag formats: how a tag number of a tag type splits into named parts.
// A format is literal text with fields in braces: {NAME} matches one or more characters up to the next
// literal (to the end when last), {NAME#} one or more digits, {NAME@} zero or more letters.
// Example: "{TAG_PREFIX}-{TAG_SEQ#}{TAG_SUFFIX@}" splits "P-101A" into P, 101 and A.
#include <QList>
#include <QPair>
#include <QString>

namespace hostkit {

struct TagFormat {
    QString text;
    // The parts of a tag number, in format order; false when the number does not fit the format.
    bool parse(const QString &tagNo, QList<QPair<QString, QString>> *parts) const;
};

} // namespace hostkit
