// Excel workbooks of one sheet.
#include "hostkit/xlsxfile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <xlsxwriter.h>
#include <zip.h>

namespace hostkit {

// Turns tables of nullable text cells into a one-sheet .xlsx file and back. Writing hands the
// cells to libxlsxwriter one by one, and closing the workbook produces the file. Reading opens the
// file as a zip archive, finds the first sheet through the workbook part and its relationships,
// loads the shared strings and only then streams over the sheet, because its cells refer to those
// strings by index. The helpers tell a missing part from a bad one by whether they set the error
// text, so callers must look at that text and not only at the result.
bool writeXlsx(const QString &path, const XlsxSheet &sheet, QString *error)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *book = workbook_new(file.constData());
    if (!book) {
        *error = QStringLiteral("%1 cannot be written").arg(path);
        return false;
    }
    const QByteArray name = sheet.name.toUtf8();
    lxw_worksheet *ws = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
    // The first cell error ends both loops but does not return, because the workbook still has to
    // be closed.
    lxw_error failed = LXW_NO_ERROR;
    for (int r = 0; r < sheet.lines.size() && failed == LXW_NO_ERROR; ++r) {
        const TableLine &line = sheet.lines[r];
        for (int c = 0; c < line.size() && failed == LXW_NO_ERROR; ++c) {
            // Neither a Null nor an empty text writes a cell, so an empty text does not come back
            // as one.
            if (!line[c]) continue;
            const QString &text = *line[c];
            // Row 0 holds the headings and stays text even in a number column. A text in a number
            // column that is not an exact number is written as a string.
            if (r > 0 && sheet.numberColumns.contains(c) && isExactNumberText(text))
                failed = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), text.toDouble(), nullptr);
            else if (!text.isEmpty())
                failed = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), nullptr);
            if (failed != LXW_NO_ERROR)
                *error = QStringLiteral("row %1, column %2: %3")
                             .arg(r + 1)
                             .arg(c + 1)
                             .arg(QString::fromUtf8(lxw_strerror(failed)));
        }
    }
    for (int c : sheet.hiddenColumns) {
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        worksheet_set_column_opt(ws, lxw_col_t(c), lxw_col_t(c), LXW_DEF_COL_WIDTH, nullptr, &hidden);
    }
    // Keeps row 0 in view while the rows below it scroll.
    if (!sheet.lines.isEmpty()) worksheet_freeze_panes(ws, 1, 0);
    // Closing writes the file and frees the workbook, so it runs after a failed cell too; the book
    // must not be used afterwards.
    const lxw_error closed = workbook_close(book);
    // A cell error is the earlier cause, so a failed close does not overwrite its message.
    if (failed == LXW_NO_ERROR && closed != LXW_NO_ERROR)
        *error = QStringLiteral("%1 cannot be written: %2").arg(path, QString::fromUtf8(lxw_strerror(closed)));
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        // After a cell error the close may still have produced a file that lacks the remaining
        // cells, so it is removed.
        QFile::remove(path);
        return false;
    }
    return true;
}

namespace {

// The parts of a workbook are small; anything far larger is not one we wrote or a person saved.
constexpr zip_uint64_t MaxPartSize = zip_uint64_t(512) << 20;

// Owns the open archive and drops it without writing on every way out of the reader. Pass it by
// reference, since a copy would discard the same handle twice.
struct Zip {
    zip_t *archive = nullptr;
    ~Zip()
    {
        if (archive) zip_discard(archive);
    }
    // The part's bytes; false when it is not there, *error set when it cannot be read.
    bool read(const QString &name, QByteArray *out, QString *error) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // A part that is not there leaves *error untouched; the failures below set it. Callers
        // rely on this to treat some parts as optional.
        if (zip_stat(archive, n.constData(), 0, &st) != 0) return false;
        // The buffer is sized from the stated size, so that size has to be known and within the
        // limit before anything is allocated.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > MaxPartSize) {
            *error = QStringLiteral("the part %1 is too large").arg(name);
            return false;
        }
        zip_file_t *f = zip_fopen(archive, n.constData(), 0);
        if (!f) {
            *error = QStringLiteral("the part %1 cannot be read").arg(name);
            return false;
        }
        out->resize(qsizetype(st.size));
        // An empty part skips the read and succeeds with no bytes.
        const zip_int64_t got = st.size ? zip_fread(f, out->data(), st.size) : 0;
        zip_fclose(f);
        // Fewer bytes than stated is a failure, so a part cut short is not parsed.
        if (got < 0 || zip_uint64_t(got) != st.size) {
            *error = QStringLiteral("the part %1 cannot be read").arg(name);
            return false;
        }
        return true;
    }
};

// OOXML writes characters XML cannot hold as _xHHHH_ (and a literal "_x" as _x005F_x).
QString unescaped(const QString &text)
{
    if (!text.contains(QLatin1String("_x"))) return text;
    // "_x000D_" becomes a carriage return. In "_x005F_x000D_" the first match yields "_" and the
    // search goes on behind it, so the result is the literal "_x000D_".
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype at = 0;
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        at = m.capturedEnd();
    }
    return out + text.mid(at);
}

// A part that declares a document type is refused: no entity of the file is ever expanded.
bool xmlFailed(QXmlStreamReader &xml, const QString &part, QString *error)
{
    if (xml.tokenType() == QXmlStreamReader::DTD) {
        *error = QStringLiteral("the part %1 declares a document type, which a workbook does not").arg(part);
        return true;
    }
    if (xml.hasError()) {
        *error = QStringLiteral("the part %1 is not well-formed XML: %2").arg(part, xml.errorString());
        return true;
    }
    return false;
}

// The text of an <si> or <is> element: its <t> runs, phonetic runs left out.
QString stringItem(QXmlStreamReader &xml)
{
    QString text;
    // The reader stands on the opening tag, which counts as depth 1; the loop ends with the
    // matching end tag consumed.
    int depth = 1;
    bool inPhonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::DTD) return text;
        if (t == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("t") && !inPhonetic) {
                // Reads up to and with the element's end.
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // The end tag of <t> is already consumed, so depth must not change here.
                continue;
            }
            ++depth;
            // A <t> inside <rPh> is a reading aid, not cell text; it only counts towards depth.
            if (xml.name() == QLatin1String("rPh")) inPhonetic = true;
        } else if (t == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == QLatin1String("rPh")) inPhonetic = false;
        }
    }
    return unescaped(text);
}

// Zero-based column of a cell reference, reading the letters as base 26 with A as 1. "AB12" gives
// 1, then 1 * 26 + 2 = 28, so 27. A reference that starts with no capital letter gives -1, which
// the caller refuses.
int columnOf(const QString &ref)
{
    int col = 0;
    for (const QChar c : ref) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) break;
        col = col * 26 + (c.unicode() - 'A' + 1);
    }
    return col - 1;
}

// The first sheet's part, as the workbook and its relationships name it.
QString firstSheetPart(const Zip &zip, QString *error)
{
    QByteArray book, rels;
    // The usual name is returned for an unreadable part as well; the caller tells that case by the
    // error text.
    if (!zip.read(QStringLiteral("xl/workbook.xml"), &book, error)
        || !zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels, error))
        return QStringLiteral("xl/worksheets/sheet1.xml");
    QString id;
    QXmlStreamReader xml(book);
    // Ends at the first sheet that has a relationship id, so document order decides which sheet is
    // read.
    while (!xml.atEnd() && id.isEmpty()) {
        xml.readNext();
        if (xmlFailed(xml, QStringLiteral("xl/workbook.xml"), error)) return {};
        if (xml.isStartElement() && xml.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == QLatin1String("id")) id = a.value().toString();
    }
    QXmlStreamReader r(rels);
    while (!r.atEnd()) {
        r.readNext();
        if (xmlFailed(r, QStringLiteral("xl/_rels/workbook.xml.rels"), error)) return {};
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")
            && r.attributes().value(QLatin1String("Id")) == id) {
            QString target = r.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the archive's root, where entries have no
            // slash; others are relative to the workbook's folder, so "worksheets/sheet1.xml"
            // becomes "xl/worksheets/sheet1.xml".
            if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

} // namespace

bool readXlsx(const QString &path, QList<TableLine> *lines, QString *error)
{
    Zip zip;
    int code = 0;
    zip.archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip.archive) {
        *error = QStringLiteral("%1 is not a workbook that can be read").arg(path);
        return false;
    }
    QString why;
    const QString sheetPart = firstSheetPart(zip, &why);
    if (!why.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    QStringList shared;
    QByteArray bytes;
    // A workbook without shared strings is valid, so a missing part leaves the list empty and sets
    // no error.
    if (zip.read(QStringLiteral("xl/sharedStrings.xml"), &bytes, &why)) {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xmlFailed(xml, QStringLiteral("xl/sharedStrings.xml"), &why)) break;
            // An item's position is the index cells use, so empty items are appended too.
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) shared << stringItem(xml);
        }
        if (xml.tokenType() == QXmlStreamReader::DTD)
            why = QStringLiteral("the shared strings declare a document type");
    }
    if (!why.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    bytes.clear();
    if (!zip.read(sheetPart, &bytes, &why)) {
        *error = QStringLiteral("%1: %2").arg(path, why.isEmpty() ? QStringLiteral("the workbook has no sheet") : why);
        return false;
    }
    // Failures up to here leave the caller's list as it was; later ones leave the rows read so
    // far.
    lines->clear();
    QXmlStreamReader xml(bytes);
    int rowIndex = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xmlFailed(xml, sheetPart, &why)) {
            *error = QStringLiteral("%1: %2").arg(path, why);
            return false;
        }
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            // Row numbers in the file start at 1, so r="5" is index 4. A row without a number
            // follows the previous one. Rows the file leaves out become empty lines.
            rowIndex = ok ? r - 1 : rowIndex + 1;
            if (rowIndex < 0 || rowIndex > 1048575) {
                *error = QStringLiteral("%1: a row number out of range").arg(path);
                return false;
            }
            while (lines->size() <= rowIndex) lines->append(TableLine());
            continue;
        }
        if (xml.name() != QLatin1String("c") || rowIndex < 0) continue;
        const QString ref = xml.attributes().value(QLatin1String("r")).toString();
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        TableLine &line = (*lines)[rowIndex];
        // A cell without a reference goes behind the last cell of its line.
        const int col = ref.isEmpty() ? int(line.size()) : columnOf(ref);
        // 16383 is column XFD, the last one Excel has.
        if (col < 0 || col > 16383) {
            *error = QStringLiteral("%1: the cell %2 is out of range").arg(path, ref);
            return false;
        }
        QString value, inlineText;
        bool hasValue = false, hasInline = false;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            const auto t = xml.readNext();
            if (xmlFailed(xml, sheetPart, &why)) {
                *error = QStringLiteral("%1: %2").arg(path, why);
                return false;
            }
            if (t == QXmlStreamReader::StartElement) {
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = stringItem(xml);
                    hasInline = true;
                } else {
                    // Other children, such as a formula, are walked over; only the stored result
                    // in <v> counts.
                    ++depth;
                }
            } else if (t == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        TableCell cell;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // A cell with no <v> fails here too, since an empty text is no index.
            if (!ok || index < 0 || index >= shared.size()) {
                *error = QStringLiteral("%1: the cell %2 names no shared string").arg(path, ref);
                return false;
            }
            cell = shared[index];
        } else if (type == QLatin1String("inlineStr")) {
            if (hasInline) cell = inlineText;
        } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
            // Formula texts and error values such as "#N/A" both come back as plain text.
            if (hasValue) cell = unescaped(value);
        } else if (type == QLatin1String("b")) {
            if (hasValue) cell = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (hasValue) {
            bool ok = false;
            const double d = value.toDouble(&ok);
            // Going through a double drops digits that only reflect storage: "0.10000000000000001"
            // reads as 0.1. A value that does not parse is kept as it stands.
            cell = ok ? numberText(d) : value;
        }
        while (line.size() <= col) line.append(TableCell());
        // Skipped columns were filled with Null cells above; a cell that occurs twice keeps its
        // last value.
        line[col] = cell;
    }
    return true;
}

} // namespace hostkit
