#include "hostkit/tagnumberkey.h"

#include <QChar>
#include <QList>

namespace hostkit {

namespace {

// A code point of the text; a lone surrogate stands for itself.
template <class Visit>
void forEachCodePoint(const QString &text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            visit(QChar::surrogateToUcs4(c, text.at(i + 1)), text.mid(i, 2));
            ++i;
        } else {
            visit(char32_t(c.unicode()), QString(c));
        }
    }
}

QString codePointName(char32_t c) { return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(); }

// Characters that show nothing although Unicode files them among letters or marks: the combining
// grapheme joiner, the Hangul fillers, the Khmer inherent vowels, the Mongolian and other variation
// selectors, and the unassigned code points kept for more of them.
bool isIgnorableMarkOrFiller(char32_t c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F)
           || c == 0x2065 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8)
           || (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

bool isHiddenTagCharacter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return isIgnorableMarkOrFiller(c);
    }
}

QString hiddenTagCharacter(const QString &number)
{
    QString found;
    forEachCodePoint(number, [&](char32_t c, const QString &) {
        if (found.isEmpty() && isHiddenTagCharacter(c)) found = codePointName(c);
    });
    return found;
}

QString visibleTagNumber(const QString &number)
{
    QString shown;
    forEachCodePoint(number, [&](char32_t c, const QString &text) {
        shown += isHiddenTagCharacter(c) ? QLatin1Char('<') + codePointName(c) + QLatin1Char('>') : text;
    });
    return shown;
}

QString tagNumberKey(const QString &number)
{
    QString kept;
    forEachCodePoint(number, [&](char32_t c, const QString &text) {
        if (!isHiddenTagCharacter(c)) kept += text;
    });
    // Upper case first, so that letters whose capitals are alike (dotless i and I, long s and S) meet;
    // folding and composing once more after it keeps the key stable.
    return kept.normalized(QString::NormalizationForm_KC)
        .toUpper()
        .toCaseFolded()
        .normalized(QString::NormalizationForm_KC);
}

} // namespace hostkit
