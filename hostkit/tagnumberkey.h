#pragma once
// What makes two tag numbers one number. A number a person reads off a drawing must name one tag: so
// characters that show nothing or turn the direction of the text around them have no place in it, and
// numbers that look alike (full-width letters, ligatures, letter case) are the same number.
#include <QString>

namespace hostkit {

// True for a character a tag number may not hold: a control or format character (zero-width spaces and
// joiners, bidirectional marks, embeddings, overrides and isolates, the byte order mark, the soft
// hyphen), a line or paragraph separator, a lone surrogate, or another character that shows nothing.
bool isHiddenTagCharacter(char32_t c);
// The first such character of the number as "U+200B"; empty when there is none.
QString hiddenTagCharacter(const QString &number);
// The number with each such character written as "<U+200B>", so that a message shows where it sits and
// cannot itself be turned around by it.
QString visibleTagNumber(const QString &number);
// The form in which numbers are compared for uniqueness: hidden characters dropped, compatibility forms
// folded (NFKC) and letter case ignored. Blanks stay: "P-1 " is not "P-1".
QString tagNumberKey(const QString &number);

} // namespace hostkit
