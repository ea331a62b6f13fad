// Reading a tag type's components into a table and writing it out.
#include "hostkit/tableexport.h"

#include "hostkit/componentsql.h"
#include "hostkit/csvfile.h"
#include "hostkit/xlsxfile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

namespace hostkit {

namespace {

QString cancelledText() { return QStringLiteral("cancelled; nothing was written"); }

} // namespace

TableFormat tableFormatOf(const QString &path)
{
    // Any other ending, or none, means CSV.
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? TableFormat::Xlsx : TableFormat::Csv;
}

// Works in two passes: the first query makes one row per component in SEQ order, the second puts
// the field values into those rows by keytag and column. An empty keytags list selects all
// components of the type. After a false return the table may be partly filled and must not be
// used.
bool readComponentTable(ProjectDatabase &db, const QString &tagType, const QList<TableColumn> &columns,
                        const QStringList &keytags, ComponentTable *table, QString *error,
                        const TableProgress &progress)
{
    table->tagType = tagType.trimmed().toUpper();
    table->columns = columns;
    table->rows.clear();
    if (!db.isOpen()) {
        *error = QStringLiteral("the project is not open");
        return false;
    }
    const QSqlDatabase c = db.connection();
    QHash<QString, int> columnOf;
    // Items are matched in upper case. If two columns had the same item, the later index would
    // win, so the columns should be unique, as tableColumns delivers them.
    for (int i = 0; i < columns.size(); ++i) columnOf.insert(columns[i].item.toUpper(), i);
    // -1 stands for an item that is not among the columns; the code below then skips it.
    const int tagNoColumn = columnOf.value(QStringLiteral("TAG_NO"), -1);
    const int statusColumn = columnOf.value(QStringLiteral("PROJ_STAT"), -1);
    const int codeColumn = columnOf.value(QStringLiteral("TAG_CODE"), -1);
    try {
        QHash<QString, qsizetype> rowOf;
        // The left join keeps a component that has no tag register entry; its tag number and code
        // stay Null.
        QSqlQuery q = store::run(c,
                                 QStringLiteral("SELECT c.KEYTAG, t.TAG_NO, t.TAG_CODE, c.PROJ_STAT, c.TAG_NO_READONLY "
                                                "FROM component c LEFT JOIN tag_reg t ON t.KEYTAG = c.KEYTAG "
                                                "WHERE upper(c.TAG_TYPE) = upper(?) ORDER BY c.SEQ"),
                                 {table->tagType});
        const QSet<QString> wanted(keytags.cbegin(), keytags.cend());
        while (q.next()) {
            const QString keytag = q.value(0).toString();
            if (!wanted.isEmpty() && !wanted.contains(keytag)) continue;
            TableRow row;
            row.keytag = keytag;
            row.tagNo = q.value(1).toString();
            // Each cell starts as Null and open to change, so an item without a stored field needs
            // no further step.
            row.values = TableLine(columns.size());
            row.readOnly = QList<bool>(columns.size(), false);
            // A database NULL leaves the cell as nullopt, which keeps it apart from an empty text.
            auto set = [&](int column, int field) {
                if (column >= 0 && !q.isNull(field)) row.values[column] = q.value(field).toString();
            };
            set(tagNoColumn, 1);
            set(codeColumn, 2);
            set(statusColumn, 3);
            if (tagNoColumn >= 0) row.readOnly[tagNoColumn] = q.value(4).toInt() != 0;
            // Taken before the row is appended, so the size is the index the row is about to get.
            rowOf.insert(keytag, table->rows.size());
            table->rows << row;
            // Called after 500, 1000 and so on rows, with 0 as the total because it is not known
            // yet. A false answer cancels the read.
            if (progress && table->rows.size() % 500 == 0 && !progress(table->rows.size(), 0)) {
                *error = QStringLiteral("cancelled");
                return false;
            }
        }
        // One unknown keytag fails the whole read, so the caller never gets fewer components than
        // it named. A keytag given twice still yields one row.
        for (const QString &k : keytags)
            if (!rowOf.contains(k)) {
                *error = QStringLiteral("the project has no %1 with keytag \"%2\"").arg(table->tagType, k);
                return false;
            }
        // Reads the fields of all components of the type, even when only some were asked for; the
        // lookup in rowOf drops the rest.
        QSqlQuery f = store::run(c,
                                 QStringLiteral("SELECT f.KEYTAG, upper(f.NAME), f.VALUE, f.READ_ONLY FROM "
                                                "component_field f JOIN component c ON c.KEYTAG = f.KEYTAG "
                                                "WHERE upper(c.TAG_TYPE) = upper(?)"),
                                 {table->tagType});
        qsizetype read = 0;
        while (f.next()) {
            const auto row = rowOf.constFind(f.value(0).toString());
            const int column = columnOf.value(f.value(1).toString(), -1);
            // The three items filled by the first query are skipped here, so a component_field row
            // of the same name cannot replace their values.
            if (row == rowOf.cend() || column < 0 || column == tagNoColumn || column == statusColumn
                || column == codeColumn)
                continue;
            TableRow &r = table->rows[*row];
            if (!f.isNull(2)) r.values[column] = f.value(2).toString();
            // Set even when the value is NULL, so an empty field can be read-only too.
            r.readOnly[column] = f.value(3).toInt() != 0;
            // Counts fields that went into a cell, not rows, hence 0 as the rows done; the total
            // is known by now.
            if (progress && ++read % 2000 == 0 && !progress(0, table->rows.size())) {
                *error = QStringLiteral("cancelled");
                return false;
            }
        }
    } catch (const store::StoreError &e) {
        *error = QStringLiteral("the components cannot be read: ") + e.text;
        return false;
    }
    return true;
}

// Packs the keytag, type and values into compact JSON and then URL-safe Base64 without padding.
// The result has only letters, digits, "-" and "_", so it fits into one cell without quoting. A
// Null cell becomes JSON null and stays distinct from an empty text.
QString baselineText(const QString &keytag, const QString &tagType, const QList<TableColumn> &columns,
                     const TableLine &values)
{
    QJsonObject byItem;
    for (int i = 0; i < columns.size() && i < values.size(); ++i)
        byItem.insert(columns[i].item.toUpper(), values[i] ? QJsonValue(*values[i]) : QJsonValue(QJsonValue::Null));
    const QJsonObject content{
        {QStringLiteral("keytag"), keytag}, {QStringLiteral("tagType"), tagType}, {QStringLiteral("values"), byItem}};
    return QString::fromLatin1(QJsonDocument(content)
                                   .toJson(QJsonDocument::Compact)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool readBaseline(const QString &text, Baseline *baseline)
{
    // Decoding stops at the first invalid character instead of skipping it, so a damaged cell is
    // refused rather than read as something else.
    const auto decoded = QByteArray::fromBase64Encoding(
        text.trimmed().toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return false;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(*decoded, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) return false;
    const QJsonObject o = doc.object();
    // The keytag and values are required; a missing tagType is accepted and reads as empty.
    if (!o.value(QStringLiteral("keytag")).isString() || !o.value(QStringLiteral("values")).isObject()) return false;
    baseline->keytag = o.value(QStringLiteral("keytag")).toString();
    baseline->tagType = o.value(QStringLiteral("tagType")).toString();
    baseline->values.clear();
    const QJsonObject values = o.value(QStringLiteral("values")).toObject();
    // Only text and null can come from baselineText, so a number, list or other value fails the
    // read. The baseline may then be partly filled.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->isString())
            baseline->values.insert(it.key(), it->toString());
        else if (it->isNull())
            baseline->values.insert(it.key(), TableCell());
        else
            return false;
    }
    return true;
}

bool writeComponentTable(const ComponentTable &table, const QString &path, QString *error,
                         const TableProgress &progress)
{
    QList<TableLine> lines;
    // Keytag and tag type come first and the baseline last, so the items start at index 2; the
    // sheet settings below rely on this order.
    TableLine header{KeytagColumn, TagTypeColumn};
    for (const TableColumn &column : table.columns) header << column.item;
    header << BaselineColumn;
    lines << header;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const TableRow &row = table.rows[i];
        TableLine line{row.keytag, table.tagType};
        line << row.values;
        // Built from the same values as the cells, so it keeps them as exported even if the cells
        // are edited later.
        line << baselineText(row.keytag, table.tagType, table.columns, row.values);
        lines << line;
        // With 1200 rows this reports 1, 501, 1001 and 1200. The target has not been touched yet,
        // so cancelling here writes nothing.
        if (progress && (i % 500 == 0 || i + 1 == table.rows.size()) && !progress(i + 1, table.rows.size())) {
            *error = cancelledText();
            return false;
        }
    }
    if (tableFormatOf(path) == TableFormat::Csv) {
        // QSaveFile writes to a temporary file and replaces the target at commit(); if an earlier
        // step fails, the existing file stays.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(csvText(lines)) < 0 || !file.commit()) {
            *error = QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
            return false;
        }
        return true;
    }
    XlsxSheet sheet;
    sheet.name = table.tagType;
    sheet.lines = lines;
    // The offset skips the keytag and tag type: column 0 of the table is column 2 of the sheet.
    for (int i = 0; i < table.columns.size(); ++i)
        if (table.columns[i].number) sheet.numberColumns.insert(i + 2);
    // The baseline is the last column: with three items the header has six cells and index 5 is
    // hidden.
    sheet.hiddenColumns.insert(int(header.size()) - 1);
    // Written beside the target and moved over it, so that a failure leaves an existing file as it was.
    const QFileInfo target(path);
    // For tags.xlsx this is .tags.xlsx.part in the same folder, so the rename does not have to
    // cross file systems.
    const QString part = target.dir().filePath(QStringLiteral(".%1.part").arg(target.fileName()));
    if (!writeXlsx(part, sheet, error)) return false;
    QFile::remove(path);
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        *error = QStringLiteral("%1 cannot be written").arg(path);
        return false;
    }
    return true;
}

} // namespace hostkit
