/*
 * Decides from the text of a select whether its rows can be written back to one table and, if not,
 * says why. tokenize() cuts the text into tokens marked with their parenthesis depth;
 * SelectShape::of() walks them once, reading the select list through columnOf(), then the table
 * name, then the remaining clauses. At an obstacle it returns early with readOnlyReason set and no
 * table name. No database is consulted, so names are as the statement spells them.
 */
#include "data/selectshape.h"

#include <QList>
#include <QSet>

namespace data {

namespace {

struct Token {
    enum Kind { Word, QuotedName, Literal, Number, Punct } kind;
    QString text; // a word as written; a quoted name without its quotes
    int start;
    int end;
    int depth; // parenthesis depth the token stands at

    bool isWord(const char *w) const
    {
        return kind == Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool isName() const { return kind == Word || kind == QuotedName; }
    bool isPunct(QChar c) const { return kind == Punct && text.size() == 1 && text[0] == c; }
};

// Comments and white space give no tokens, and an unterminated quote or comment runs to the end of
// the text. start and end are offsets into s, so the statement can be cut at a token.
QList<Token> tokenize(const QString &s)
{
    QList<Token> out;
    int depth = 0;
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    // A doubled quote is part of the literal: 'it''s' is one token of 7
                    // characters.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.append({Token::Literal, s.mid(start, i - start), start, i, depth});
            continue;
        }
        // Quoted names get their own kind, so a column called "from" does not end the select list:
        // isWord() accepts only Word.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString name;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled closing quote stands for one, so "a""b" names a"b; brackets have
                    // no such escape.
                    if (close != QLatin1Char(']') && i + 1 < n && s[i + 1] == close) {
                        name += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += s[i++];
            }
            out.append({Token::QuotedName, name, start, i, depth});
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_') || s[i] == QLatin1Char('$'))) ++i;
            out.append({Token::Word, s.mid(start, i - start), start, i, depth});
            continue;
        }
        if (c.isDigit()) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('.'))) ++i;
            out.append({Token::Number, s.mid(start, i - start), start, i, depth});
            continue;
        }
        // The depth drops before a closing parenthesis is stored and rises after an opening one,
        // so both carry the outer depth. In count(a, b) the parentheses have depth 0 and the comma
        // has 1.
        if (c == QLatin1Char(')')) --depth;
        out.append({Token::Punct, QString(c), start, i + 1, depth});
        if (c == QLatin1Char('(')) ++depth;
        ++i;
    }
    return out;
}

// Words that end a FROM item rather than name its alias.
bool isClauseWord(const Token &t)
{
    static const QSet<QString> words = {
        QStringLiteral("where"),  QStringLiteral("group"),  QStringLiteral("order"),     QStringLiteral("limit"),
        QStringLiteral("having"), QStringLiteral("union"),  QStringLiteral("intersect"), QStringLiteral("except"),
        QStringLiteral("join"),   QStringLiteral("inner"),  QStringLiteral("left"),      QStringLiteral("right"),
        QStringLiteral("full"),   QStringLiteral("cross"),  QStringLiteral("natural"),   QStringLiteral("on"),
        QStringLiteral("using"),  QStringLiteral("window"), QStringLiteral("indexed"),   QStringLiteral("not"),
        QStringLiteral("outer"),  QStringLiteral("offset")};
    return t.kind == Token::Word && words.contains(t.text.toLower());
}

// The table column one select-list item shows: "col", "t.col", either with an alias; "*" for a star.
QString columnOf(const QList<Token> &item)
{
    if (item.size() == 1 && item[0].isPunct(QLatin1Char('*'))) return QStringLiteral("*");
    if (item.size() == 3 && item[0].isName() && item[1].isPunct(QLatin1Char('.')) && item[2].isPunct(QLatin1Char('*')))
        return QStringLiteral("*");
    int used = 0;
    QString column;
    if (!item.isEmpty() && item[0].isName() && !isClauseWord(item[0])) {
        column = item[0].text;
        used = 1;
        if (item.size() >= 3 && item[1].isPunct(QLatin1Char('.')) && item[2].isName()) {
            column = item[2].text;
            used = 3;
        }
    }
    if (used == 0) return QString();
    // What may follow: nothing, an alias, or AS and an alias.
    const int rest = item.size() - used;
    // "t.name AS n" uses 3 tokens for the column and leaves 2, so name is returned. "price * 2"
    // also leaves 2, but they do not start with AS, so the item is an expression and the result is
    // empty.
    if (rest == 0) return column;
    if (rest == 1 && item[used].isName() && !item[used].isWord("as")) return column;
    if (rest == 2 && item[used].isWord("as") && item[used + 1].isName()) return column;
    return QString();
}

} // namespace

// Doubling the inner quotes keeps the name a single identifier in the SQL: a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

SelectShape SelectShape::of(const QString &sql)
{
    SelectShape shape;
    const QList<Token> tokens = tokenize(sql);
    if (tokens.isEmpty() || !tokens[0].isWord("select")) {
        shape.readOnlyReason = QStringLiteral("it is not a select statement");
        return shape;
    }
    shape.isSelect = true;
    // This offset, 6 for "SELECT name FROM t", is where another column can be inserted in front of
    // the list.
    shape.selectKeywordEnd = tokens[0].end;

    int i = 1;
    // A distinct row can stand for several table rows, and an added key column would change which
    // rows count as equal.
    if (i < tokens.size() && tokens[i].isWord("distinct")) {
        shape.readOnlyReason = QStringLiteral("it selects distinct rows");
        return shape;
    }
    if (i < tokens.size() && tokens[i].isWord("all")) shape.selectKeywordEnd = tokens[i++].end;

    // The select list, item by item, up to FROM.
    QList<Token> item;
    int from = -1;
    for (; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        // Only a FROM at depth 0 ends the list; the one in (SELECT max(x) FROM u) belongs to the
        // item.
        if (t.depth == 0 && t.isWord("from")) {
            from = i;
            break;
        }
        if (t.depth == 0 && t.isPunct(QLatin1Char(','))) {
            shape.columns.append(columnOf(item));
            item.clear();
            continue;
        }
        item.append(t);
    }
    // The last item has no comma after it, so it is added here. An expression adds an empty name,
    // which keeps one entry per item.
    shape.columns.append(columnOf(item));
    shape.star = shape.columns.contains(QStringLiteral("*"));
    if (from < 0) {
        shape.readOnlyReason = QStringLiteral("it reads no table");
        return shape;
    }

    i = from + 1;
    if (i >= tokens.size() || !tokens[i].isName()) {
        shape.readOnlyReason = QStringLiteral("it does not read a single table");
        return shape;
    }
    QString table = tokens[i++].text;
    if (i + 1 < tokens.size() && tokens[i].isPunct(QLatin1Char('.')) && tokens[i + 1].isName()) {
        table = tokens[i + 1].text; // schema-qualified
        i += 2;
    }
    if (i < tokens.size() && tokens[i].isWord("as"))
        i += 2;
    else if (i < tokens.size() && tokens[i].isName() && !isClauseWord(tokens[i]))
        ++i;

    bool inOrder = false;
    for (; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        // Words inside parentheses belong to a subquery or an expression, so a GROUP BY in a WHERE
        // subquery does not count.
        if (t.depth != 0) continue;
        // ORDER BY 2 sets ordersByPosition, while the 10 in LIMIT 10 does not, because LIMIT ends
        // the order clause.
        if (t.isWord("order"))
            inOrder = true;
        else if (t.isWord("limit"))
            inOrder = false;
        else if (inOrder && t.kind == Token::Number)
            shape.ordersByPosition = true;
        if (t.isPunct(QLatin1Char(',')) || t.isWord("join") || t.isWord("natural") || t.isWord("cross")
            || t.isWord("inner") || t.isWord("left") || t.isWord("right") || t.isWord("full")) {
            shape.readOnlyReason = QStringLiteral("it reads more than one table (a join)");
            return shape;
        }
        // A grouped row can come from several table rows, so there is no single one to take an
        // edit.
        if (t.isWord("group") || t.isWord("having")) {
            shape.readOnlyReason = QStringLiteral("it groups rows");
            return shape;
        }
        if (t.isWord("union") || t.isWord("intersect") || t.isWord("except")) {
            shape.readOnlyReason = QStringLiteral("it combines several selects");
            return shape;
        }
    }
    shape.table = table;
    return shape;
}

} // namespace data
