/*
 * Keeps an ini file as a list of lines, each with its text beside the section, key and value
 * parsed from it. Saving writes the texts, so comments, blank lines and entries that were not set
 * keep their wording and place. parse fills the list and notes the byte order mark and line ending
 * that toBytes uses again. Reading and setting both find an entry through lastEntry, so they agree
 * on which of several duplicates counts.
 */
#include "hostkit/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace hostkit {

namespace {

// Entries above the first header belong to this section.
const QString GeneralSection = QStringLiteral("General");

// Where a comment starts in the text after '=' or after a header's ']': a ';' or '#' after a blank.
qsizetype commentStart(const QString &s, qsizetype from)
{
    // The blank before the sign is what counts: "a;b" holds no comment, while in "a ;b" one starts
    // at index 2.
    for (qsizetype i = from; i < s.size(); ++i)
        if ((s.at(i) == u';' || s.at(i) == u'#') && (i == 0 || s.at(i - 1).isSpace())) return i;
    return -1;
}

// Here the sign needs no blank before it, since nothing but a comment may stand in this place.
bool isBlankOrComment(const QString &rest)
{
    const QString t = rest.trimmed();
    return t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#');
}

// Quotes are for values that would read back differently without them: outer blanks would be
// trimmed and "a ;b" would be cut to "a". An empty value reads back as empty from "key=" and needs
// none.
bool needsQuotes(const QString &value)
{
    if (value.isEmpty()) return false;
    return value != value.trimmed() || value.startsWith(u'"') || commentStart(value, 0) >= 0 || value.contains(u'\n')
           || value.contains(u'\r');
}

QString lineOf(const QString &key, const QString &value)
{
    return key + u'=' + (needsQuotes(value) ? u'"' + value + u'"' : value);
}

} // namespace

// A file that cannot be opened leaves the present lines untouched, whereas one that fails to parse
// leaves the list empty.
bool IniFile::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("%1 cannot be read: %2").arg(path, f.errorString());
        return false;
    }
    QString why;
    if (!parse(f.readAll(), &why)) {
        if (error) *error = QStringLiteral("%1, %2").arg(path, why);
        return false;
    }
    return true;
}

bool IniFile::parse(const QByteArray &input, QString *error)
{
    // Takes the line counted from 0 and reports it from 1. The lines read so far are dropped, so
    // no half-read file can be used or saved.
    auto fail = [&](qsizetype line, const QString &reason) {
        if (error) *error = QStringLiteral("line %1: %2").arg(line + 1).arg(reason);
        lines_.clear();
        return false;
    };
    lines_.clear();
    QByteArray data = input;
    // The mark is taken off so that it does not become part of the first line's text, and
    // remembered for saving.
    bom_ = data.startsWith("\xEF\xBB\xBF");
    if (bom_) data.remove(0, 3);
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return fail(0, QStringLiteral("the file is UTF-16 text (save it as UTF-8)"));
    // One CRLF anywhere makes toBytes end all lines that way.
    crlf_ = data.contains("\r\n");

    const QList<QByteArray> raw = data.split('\n');
    QString section = GeneralSection;
    for (qsizetype n = 0; n < raw.size(); ++n) {
        QByteArray bytes = raw.at(n);
        if (bytes.endsWith('\r')) bytes.chop(1);
        // "a=1\n" splits into "a=1" and an empty piece. Kept as a line, that piece would add a
        // blank line on saving.
        if (n == raw.size() - 1 && bytes.isEmpty()) break; // the end of the last line
        // The cast matters where char is signed: bytes of UTF-8 letters would be negative there
        // and pass for control characters.
        for (char c : bytes)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail(n, QStringLiteral("it holds binary data (is the file UTF-16? save it as UTF-8)"));
        // A fresh decoder for each line ties the error flag to the line that fail names.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        Line line;
        line.text = utf8.decode(bytes);
        if (utf8.hasError())
            return fail(n, QStringLiteral("it is not UTF-8 text (is the file Latin-1? save it as UTF-8)"));
        const QString t = line.text.trimmed();
        if (isBlankOrComment(t)) {
            line.section = section;
        } else if (t.startsWith(u'[')) {
            const qsizetype close = t.indexOf(u']');
            if (close < 0) return fail(n, QStringLiteral("a section header needs its closing bracket"));
            const QString name = t.mid(1, close - 1).trimmed();
            if (name.isEmpty()) return fail(n, QStringLiteral("a section header needs a name"));
            if (!isBlankOrComment(t.mid(close + 1)))
                return fail(n, QStringLiteral("only a comment may follow a section header"));
            section = name;
            line.kind = Line::Section;
            line.section = name;
        } else {
            // The first '=' divides the line, so "a=b=c" is key "a" with value "b=c".
            const qsizetype eq = t.indexOf(u'=');
            if (eq < 0) return fail(n, QStringLiteral("\"key=value\" was expected"));
            line.key = t.left(eq).trimmed();
            if (line.key.isEmpty()) return fail(n, QStringLiteral("a key is missing before '='"));
            QString rest = t.mid(eq + 1).trimmed();
            if (rest.startsWith(u'"')) {
                // There is no escape for a quote: the next one ends the value. From "a ;b" ; note
                // in the file the value is a ;b, its semicolon kept.
                const qsizetype close = rest.indexOf(u'"', 1);
                if (close < 0) return fail(n, QStringLiteral("the closing double quote is missing"));
                if (!isBlankOrComment(rest.mid(close + 1)))
                    return fail(n, QStringLiteral("only a comment may follow a value in double quotes"));
                line.value = rest.mid(1, close - 1);
            } else {
                // "5 ; mm" has its comment at index 2, leaving "5 " and after trimming "5".
                const qsizetype c = commentStart(rest, 0);
                line.value = (c < 0 ? rest : rest.left(c)).trimmed();
            }
            line.kind = Line::Entry;
            line.section = section;
        }
        lines_.append(line);
    }
    return true;
}

// Searching from the end makes the last duplicate win. Sections are compared by name, without
// regard to case, so repeated headers act as one section.
int IniFile::lastEntry(const QString &section, const QString &key) const
{
    for (int i = static_cast<int>(lines_.size()) - 1; i >= 0; --i) {
        const Line &l = lines_.at(i);
        if (l.kind == Line::Entry && l.section.compare(section, Qt::CaseInsensitive) == 0
            && l.key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString &section, const QString &key, bool *found) const
{
    // found tells an entry with an empty value from a missing one; both return an empty string.
    const int i = lastEntry(section.trimmed(), key.trimmed());
    if (found) *found = i >= 0;
    return i >= 0 ? lines_.at(i).value : QString();
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList keys;
    for (const Line &l : lines_) {
        if (l.kind != Line::Entry || l.section.compare(section, Qt::CaseInsensitive) != 0) continue;
        bool known = false;
        // A repeated key is listed once, in the spelling and place of its first occurrence, though
        // value() reads the last.
        for (const QString &k : keys) known = known || k.compare(l.key, Qt::CaseInsensitive) == 0;
        if (!known) keys << l.key;
    }
    return keys;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const int existing = lastEntry(section, key);
    if (existing >= 0) {
        Line &l = lines_[existing];
        // The inline comment of the line stays.
        const QString t = l.text.trimmed();
        // The old text is taken apart again to find the comment: setting 7 on "Size = 5 ; mm"
        // gives "Size=7 ; mm".
        QString rest = t.mid(t.indexOf(u'=') + 1).trimmed();
        qsizetype c = -1;
        if (rest.startsWith(u'"')) {
            // The search begins behind the closing quote, so a ';' inside the quoted value is not
            // taken for a comment.
            const qsizetype close = rest.indexOf(u'"', 1);
            c = commentStart(rest, close + 1);
        } else {
            c = commentStart(rest, 0);
        }
        l.text = lineOf(l.key, value) + (c >= 0 ? u' ' + rest.mid(c) : QString());
        l.value = value;
        return;
    }
    Line added;
    added.kind = Line::Entry;
    added.key = key;
    added.value = value;
    added.text = lineOf(key, value);
    // After the last entry or header of the section.
    int at = -1;
    // Blank and comment lines are passed over, so a new entry goes above the blank line that ends
    // a section. A header counts, which lets an empty section take its first entry.
    for (int i = 0; i < lines_.size(); ++i) {
        const Line &l = lines_.at(i);
        if (l.kind != Line::Other && l.section.compare(section, Qt::CaseInsensitive) == 0) {
            at = i;
            added.section = l.section;
        }
    }
    if (at >= 0) {
        lines_.insert(at + 1, added);
        return;
    }
    // A new section is set off by a blank line, unless the list is empty or already ends in one.
    if (!lines_.isEmpty() && !lines_.last().text.trimmed().isEmpty())
        lines_.append(Line{Line::Other, {}, section, {}, {}});
    Line header;
    header.kind = Line::Section;
    header.section = section;
    header.text = u'[' + section + u']';
    added.section = section;
    lines_.append(header);
    lines_.append(added);
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    if (bom_) out += "\xEF\xBB\xBF";
    const QByteArray end = crlf_ ? "\r\n" : "\n";
    // The last line gets an ending too, even if the file read had none there.
    for (const Line &l : lines_) out += l.text.toUtf8() + end;
    return out;
}

bool IniFile::save(const QString &path, QString *error) const
{
    // The existing file is replaced only on commit, so a failed save leaves it as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("%1 cannot be written: %2").arg(path, f.errorString());
        return false;
    }
    return true;
}

// Parses the file just for the verdict and drops the result; why may be null, as load checks it.
bool iniFileWellFormed(const QString &path, QString *why)
{
    IniFile ini;
    return ini.load(path, why);
}

} // namespace hostkit
