#include "naturalsort.h"

namespace browser {

namespace {

// Runs of digits become their length in a fixed width, then the digits without leading zeros, so that a
// longer number sorts after a shorter one; the zeros dropped come last to keep "07" apart from "7".
constexpr int LengthWidth = 4;

} // namespace

QString naturalSortKey(const QString &text)
{
    QString key;
    key.reserve(text.size() + 8);
    QString zeros;
    for (qsizetype i = 0; i < text.size();) {
        if (!text.at(i).isDigit() || text.at(i).unicode() > 0x7f) {
            key += text.at(i).toCaseFolded();
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && text.at(end).unicode() >= '0' && text.at(end).unicode() <= '9') ++end;
        qsizetype start = i;
        while (start + 1 < end && text.at(start) == QLatin1Char('0')) ++start;
        zeros += QString::number(start - i);
        // A control character below every printable one, so "P-2x" and "P-2" keep their order by the rest.
        key += QChar(0x01) + QString::number(end - start).rightJustified(LengthWidth, QLatin1Char('0'))
               + text.mid(start, end - start);
        i = end;
    }
    return key + QChar(0x01) + zeros;
}

} // namespace browser
