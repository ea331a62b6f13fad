#pragma once
// The one reader and writer of the host's settings files (projects.ini, a project's project.ini, host.ini).
//   - UTF-8 text, with or without a byte-order mark; LF or CRLF line ends. A file in another encoding
//     (UTF-16, Latin-1) is refused with its line, never read as empty.
//   - [Section] headers and key=value lines; sections and keys without regard to case, the last of a
//     repeated key wins; keys before the first section belong to [General].
//   - Comments: whole lines starting with ';' or '#', and from a ';' or '#' that follows a blank to the end
//     of a line ("Language=DEU ; German" is DEU).
//   - A value is the text after '=' with the blanks around it removed, byte for byte otherwise: commas and
//     backslashes are part of it ("\\server\share\new"). A value in double quotes is taken as it stands
//     between them, so it may hold " ;" or leading blanks.
// Writing a value changes its line only (or adds one) and keeps every comment, key and line end.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace hostkit {

class IniFile {
public:
    // Reads a file; false with "FILE, line N: reason" (or why it cannot be read) in *error.
    bool load(const QString &path, QString *error);
    // Reads text; false with "line N: reason".
    bool parse(const QByteArray &data, QString *error);

    // The value of a key; "" and *found false when the section or the key is missing.
    QString value(const QString &section, const QString &key, bool *found = nullptr) const;
    // The keys of a section as written, in file order, each once.
    QStringList keys(const QString &section) const;

    // Sets a key's value in place, or adds the key at the end of its section (the section at the end).
    void setValue(const QString &section, const QString &key, const QString &value);
    QByteArray toBytes() const;
    // Writes the whole file at once (a failed write leaves the old file); false with the reason.
    bool save(const QString &path, QString *error) const;

private:
    struct Line {
        enum Kind { Other, Section, Entry } kind = Other;
        QString text;    // the line as written, without its line end
        QString section; // the section it belongs to (a header: its own)
        QString key;
        QString value;
    };
    int lastEntry(const QString &section, const QString &key) const;

    QList<Line> lines_;
    bool bom_ = false;
    bool crlf_ = false;
};

// True when the file reads as a settings file; false with "FILE, line N: reason".
bool iniFileWellFormed(const QString &path, QString *why = nullptr);

} // namespace hostkit
