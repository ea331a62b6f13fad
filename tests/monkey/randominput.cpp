/*
 * Makes the random material of a session: its seed, texts, JSON values and altered data lists. A
 * data list is an array of name and value pairs, where a value may itself be such a list, so
 * alterations work on index paths that reach pairs at any depth. Paths are collected first, one is
 * picked, and the list holding that pair is changed and written back level by level. All choices
 * are drawn from the caller's generator, so adding, removing or reordering draws changes what an
 * existing seed produces.
 */
#include "randominput.h"

#include <QCryptographicHash>

namespace monkey {

// Seed 1, type T and session 3 give the key "1/T/3". SHA-256 yields the same bytes in every
// process, which Qt's own hash functions need not, so a session can be found again from these
// three values.
uint64_t sessionSeed(uint64_t runSeed, const QString &tagType, int session)
{
    const QByteArray key =
        QByteArray::number(quint64(runSeed)) + '/' + tagType.toUtf8() + '/' + QByteArray::number(session);
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    uint64_t seed = 0;
    // The first eight bytes are joined with the highest first, whatever the machine's byte order.
    // Without the uchar cast a byte of 0x80 or more could turn negative and set all the bits above
    // it.
    for (int i = 0; i < 8; ++i) seed = (seed << 8) | uchar(hash.at(i));
    return seed;
}

namespace {

const QStringList Words{QStringLiteral("Feed"),   QStringLiteral("pump"),    QStringLiteral("spare"),
                        QStringLiteral("Vessel"), QStringLiteral("CS3"),     QStringLiteral("R1"),
                        QStringLiteral("N2"),     QStringLiteral("relined"), QStringLiteral("Cooling water"),
                        QStringLiteral("P-101A"), QStringLiteral("V-101"),   QStringLiteral("4-P-1001-CS1"),
                        QStringLiteral("D0001"),  QStringLiteral("K000001"), QStringLiteral("AREA-1"),
                        QStringLiteral("Inlet"),  QStringLiteral("2\""),     QStringLiteral("150#")};

// Texts that tend to upset quoting, placeholders, wildcards, line handling or text direction,
// along with numbers at or beyond what common types hold: the long run of nines does not fit in 64
// bits.
const QStringList Hostile{
    QStringLiteral("O'Brien's \"best\""),
    QStringLiteral("'; DROP TABLE tag_reg; --"),
    QStringLiteral("a'b"),
    QStringLiteral("\"\"''"),
    QStringLiteral("%1 %2 %s %n"),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("line one\nline two"),
    QStringLiteral("tab\there"),
    QStringLiteral("&Amp && ampersand"),
    QString::fromUtf16(u"Насос 泵 ポンプ ضخ"),
    QString::fromUtf16(u"\u202Eevil\u202C text"),
    QString::fromUtf16(u"\u200F\u200Erl marks"),
    QString::fromUtf16(u"\uFEFFwith BOM"),
    QString::fromUtf16(u"emoji \U0001F600 \U0001F9EA"),
    QString::fromUtf16(u"e\u0301 combining"),
    QStringLiteral("  padded  "),
    QStringLiteral("*"),
    QStringLiteral("%"),
    QStringLiteral("_"),
    QStringLiteral("|"),
    QStringLiteral("NOZKEY|X"),
    QStringLiteral("-1"),
    QStringLiteral("1e308"),
    QStringLiteral("9999999999999999999999"),
    QStringLiteral("NULL"),
};

} // namespace

QString randomText(Rng &rng)
{
    // Three of the twelve cases lead to the hostile texts and four to ordinary words; the others
    // have one each.
    switch (rng.below(12)) {
    case 0: return QString();
    case 1: return QString::number(rng.between(-5, 100000));
    // Two decimals are always written: 1234 becomes "12.34" and 50 becomes "0.50".
    case 2: return QString::number(rng.between(0, 9999) / 100.0, 'f', 2);
    case 3: {
        QString text;
        // Whole words are added until the length is reached, so the text may end a little beyond
        // n.
        const int n = rng.between(300, 5000);
        while (text.size() < n) text += rng.pick(Words) + QLatin1Char(' ');
        return text;
    }
    case 4: {
        QString text = rng.pick(Words);
        // The zero character can land at either end or in between. It tests code that takes it for
        // the end of the string, as C functions do.
        text.insert(rng.below(int(text.size()) + 1), QChar(0));
        return text;
    }
    case 5:
    case 6:
    case 7: return rng.pick(Hostile);
    default: {
        QStringList words;
        for (int i = rng.between(1, 4); i > 0; --i) words << rng.pick(Words);
        return words.join(QLatin1Char(' '));
    }
    }
}

QJsonValue randomValue(Rng &rng, const QStringList &names)
{
    switch (rng.below(8)) {
    case 0: return QJsonValue::Null;
    case 1: return rng.between(-3, 5000);
    case 2: return rng.chance(0.5);
    case 3: return QJsonArray();
    case 4: {
        QJsonArray inner;
        // One to three pairs in the same shape as a data list, so that later rounds can find and
        // change them too. Without control names "X" stands in, as there is nothing to pick from.
        for (int i = rng.between(1, 3); i > 0; --i)
            inner.append(QJsonArray{names.isEmpty() ? QStringLiteral("X") : rng.pick(names), randomText(rng)});
        return inner;
    }
    default: return randomText(rng);
    }
}

namespace {

QString otherCase(Rng &rng, const QString &name)
{
    switch (rng.below(3)) {
    case 0: return name.toUpper();
    case 1: return name.toLower();
    default: {
        QString mixed = name;
        // Each character is decided separately, so the result can also equal the name it started
        // from.
        for (qsizetype i = 0; i < mixed.size(); ++i)
            mixed[i] = rng.chance(0.5) ? mixed.at(i).toUpper() : mixed.at(i).toLower();
        return mixed;
    }
    }
}

// Paths to every pair of the list and of its nested lists, as index chains.
void pairsOf(const QJsonArray &list, QList<int> prefix, QList<QList<int>> *out)
{
    // The list [["A","1"],["B",[["C","2"]]]] gives the paths [0], [1] and [1,0]: a pair comes
    // before those nested in its value. An entry that is no pair still gets a path, since reading
    // past the end of a QJsonArray gives an undefined value.
    for (int i = 0; i < list.size(); ++i) {
        QList<int> path = prefix;
        path << i;
        *out << path;
        const QJsonValue value = list.at(i).toArray().at(1);
        if (value.isArray()) pairsOf(value.toArray(), path, out);
    }
}

// The list that holds the pair at path, changed by f, written back into the whole.
template <class F>
QJsonArray editAt(QJsonArray list, const QList<int> &path, qsizetype depth, F f)
{
    // JSON arrays are values, so a change to a nested list must be stored back at every level
    // above it. For path [1,0] the first call takes pair 1 and goes into its value, the second
    // runs f on that inner list with index 0, and the result becomes the new value of pair 1.
    if (depth == path.size() - 1) {
        f(list, path.at(depth));
        return list;
    }
    QJsonArray pair = list.at(path.at(depth)).toArray();
    pair[1] = editAt(pair.at(1).toArray(), path, depth + 1, f);
    list[path.at(depth)] = pair;
    return list;
}

} // namespace

QJsonArray mutateDataList(Rng &rng, QJsonArray list, const QStringList &names, QStringList *what)
{
    for (int n = rng.between(1, 3); n > 0; --n) {
        // Collected anew in every round, because the previous change may have removed or moved the
        // pairs the old paths led to.
        QList<QList<int>> paths;
        pairsOf(list, {}, &paths);
        // With no pairs there is nothing to alter, so the draw is limited to 0, which adds an
        // item.
        const int kind = rng.below(paths.isEmpty() ? 1 : 9);
        if (kind == 0) {
            // An item named after a control, or one the protocol knows, with a value of any kind.
            static const QStringList Protocol{QStringLiteral("ERRORMESSAGE"), QStringLiteral("KEYTAG"),
                                              QStringLiteral("TAG_CODE"),     QStringLiteral("PREV_TAG"),
                                              QStringLiteral("DOC_ID"),       QStringLiteral("NOZKEY|X"),
                                              QStringLiteral("RUN_ID|X"),     QStringLiteral("#TAG_NO")};
            const QString name = !names.isEmpty() && rng.chance(0.7) ? rng.pick(names) : rng.pick(Protocol);
            const QJsonValue value = randomValue(rng, names);
            list.insert(rng.below(int(list.size()) + 1), QJsonArray{name, value});
            *what << QStringLiteral("added %1").arg(name);
            continue;
        }
        const QList<int> path = rng.pick(paths);
        switch (kind) {
        case 1:
            list = editAt(list, path, 0, [](QJsonArray &l, int i) { l.removeAt(i); });
            *what << QStringLiteral("dropped an item");
            break;
        case 2:
            list = editAt(list, path, 0, [](QJsonArray &l, int i) { l.insert(i, l.at(i)); });
            *what << QStringLiteral("duplicated an item");
            break;
        case 3:
            list = editAt(list, path, 0, [&rng](QJsonArray &l, int i) {
                // Pairs are copied out, changed and put back, as toArray() returns a copy.
                QJsonArray pair = l.at(i).toArray();
                pair[0] = otherCase(rng, pair.at(0).toString());
                l[i] = pair;
            });
            *what << QStringLiteral("renamed an item in another case");
            break;
        case 4:
        case 5:
            list = editAt(list, path, 0, [&rng, &names](QJsonArray &l, int i) {
                QJsonArray pair = l.at(i).toArray();
                pair[1] = randomValue(rng, names);
                l[i] = pair;
            });
            *what << QStringLiteral("replaced a value");
            break;
        case 6:
            // An entry nested in an entry: the value becomes a list holding an entry of the old value.
            list = editAt(list, path, 0, [&rng, &names](QJsonArray &l, int i) {
                QJsonArray pair = l.at(i).toArray();
                QJsonValue inner = pair.at(1);
                // A plain value is wrapped first, so ["A","5"] may become
                // ["A",[["A",[["X","5"]]]]]. A value that is already a list is used as the inner
                // list unchanged.
                if (!inner.isArray())
                    inner = QJsonArray{QJsonArray{names.isEmpty() ? QStringLiteral("X") : rng.pick(names), inner}};
                pair[1] = QJsonArray{QJsonArray{pair.at(0).toString(), inner}};
                l[i] = pair;
            });
            *what << QStringLiteral("nested an entry deeper");
            break;
        case 7:
            list = editAt(list, path, 0, [&rng](QJsonArray &l, int i) {
                // The partner comes from the same list, so items do not move between levels. It
                // may be the item itself, and then the order stays as it was.
                const int j = rng.below(int(l.size()));
                const QJsonValue a = l.at(i);
                l[i] = l.at(j);
                l[j] = a;
            });
            *what << QStringLiteral("swapped two items");
            break;
        default:
            list = editAt(list, path, 0, [&rng](QJsonArray &l, int i) {
                QJsonArray pair = l.at(i).toArray();
                // At most eight characters follow the bar, and there may be none, which leaves a
                // name ending in "|".
                pair[0] = pair.at(0).toString() + QLatin1Char('|') + randomText(rng).left(8);
                l[i] = pair;
            });
            *what << QStringLiteral("gave an item a suffix");
            break;
        }
    }
    return list;
}

} // namespace monkey
