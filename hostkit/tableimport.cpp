// Comparing a table file with the project, and storing the accepted changes.
#include "hostkit/tableimport.h"

#include "hostkit/componentsql.h"
#include "hostkit/csvfile.h"
#include "hostkit/itemvalues.h"
#include "hostkit/xlsxfile.h"

#include <QFile>
#include <QSet>
#include <QSqlQuery>

namespace hostkit {

namespace {

// 256 MiB, that is 268,435,456 bytes. The limit guards the CSV path of readLines(), which takes
// the whole file into memory at once, so the size is tested before the read.
constexpr qint64 MaxTableFileSize = qint64(256) << 20;

// Folds Null and empty text into one, so that comparisons made through it treat them alike. The
// cells put into a change are kept as they are, and there the two stay distinct.
QString plain(const TableCell &cell) { return cell ? *cell : QString(); }

bool readLines(const QString &path, QList<TableLine> *lines, QString *error)
{
    if (tableFormatOf(path) == TableFormat::Xlsx) return readXlsx(path, lines, error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > MaxTableFileSize) {
        *error = QStringLiteral("%1 is larger than a table file can be").arg(path);
        return false;
    }
    QString why;
    if (!readCsv(file.readAll(), lines, &why)) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return true;
}

// True for a line without cells too. Cells are not trimmed: a line holding a single space is not
// blank, so it counts as a row and is then refused when its KEYTAG is empty.
bool blank(const TableLine &line)
{
    for (const TableCell &c : line)
        if (c && !c->isEmpty()) return false;
    return true;
}

// Why the value may not go into the column, empty when it may.
QString refusalOf(const TableColumn &column, bool storedReadOnly, const QString &value)
{
    // The first reason found is the one reported. The caller asks only for cells that would change
    // the project, so an untouched read-only cell never becomes a refusal.
    if (column.readOnly || storedReadOnly) return QStringLiteral("the field is read-only");
    // An empty value passes, which lets a person clear a number. Blanks around the number are
    // ignored for this test only; the value itself goes on untrimmed.
    if (column.number && !value.isEmpty() && !isNumberText(value.trimmed()))
        return QStringLiteral("the column holds numbers and \"%1\" is not one").arg(value);
    // A length of zero or less sets no limit. The size counts UTF-16 units, so a character outside
    // the basic plane counts as two.
    if (column.maxLength > 0 && value.size() > column.maxLength)
        return QStringLiteral("the value is %1 characters long; the field takes at most %2")
            .arg(value.size())
            .arg(column.maxLength);
    // With a list, the value must equal a choice exactly, case included, or be empty. Without a
    // list nothing can be compared, so even clearing the field is refused.
    if (column.choiceOnly) {
        if (column.choices.isEmpty())
            return QStringLiteral("the field takes only a choice the dialog offers; choose it there");
        if (!value.isEmpty() && !column.choices.contains(value))
            return QStringLiteral("\"%1\" is not one of the choices (%2)")
                .arg(value, column.choices.join(QStringLiteral(", ")));
    }
    return {};
}

// Empty when the component is not found, which lets the caller tell a deleted component from one
// of another type. A store::StoreError may come out of the read; the caller turns it into its own
// *error.
QString tagTypeOfComponent(const QSqlDatabase &db, const QString &keytag)
{
    store::Component c;
    return store::readComponent(db, keytag, &c) ? c.tagType : QString();
}

} // namespace

// The quotes keep an empty text, shown as "", apart from Null.
QString cellText(const TableCell &cell)
{
    return cell ? QLatin1Char('"') + *cell + QLatin1Char('"') : QStringLiteral("Null");
}

// Works in passes: find the special columns, settle the tag type, read the project's current
// table, match the file's columns, then compare row by row. Nothing is written to the project. The
// preview is reset first and filled along the way, so after a false return it may hold partial
// results and must not be used.
bool previewImport(ProjectDatabase &db, const QString &path, const QString &tagType, const TableColumnsOf &columnsOf,
                   ImportPreview *preview, QString *error, const TableProgress &progress)
{
    *preview = ImportPreview();
    preview->path = path;
    if (!db.isOpen()) {
        *error = QStringLiteral("the project is not open");
        return false;
    }
    QList<TableLine> lines;
    if (!readLines(path, &lines, error)) return false;
    if (lines.isEmpty() || blank(lines.first())) {
        *error = QStringLiteral("%1 holds no table: its first line names no columns").arg(path);
        return false;
    }
    const TableLine header = lines.first();
    // -1 stands for a column the header lacks.
    int keytagAt = -1, typeAt = -1, baselineAt = -1;
    QSet<QString> seen;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = plain(header[i]).trimmed();
        if (name.isEmpty()) continue;
        // Names are compared in upper case, so "Width" and "WIDTH" count as twice the same. Two
        // such columns would otherwise give one field two values in the same row.
        if (seen.contains(name.toUpper())) {
            *error = QStringLiteral("%1: the column [%2] appears twice").arg(path, name);
            return false;
        }
        seen.insert(name.toUpper());
        if (name.compare(KeytagColumn, Qt::CaseInsensitive) == 0) keytagAt = i;
        if (name.compare(TagTypeColumn, Qt::CaseInsensitive) == 0) typeAt = i;
        if (name.compare(BaselineColumn, Qt::CaseInsensitive) == 0) baselineAt = i;
    }
    // The tag type column may be missing, since the type can also come from the caller or a
    // baseline. Without the keytag no component is found, and without the baseline an edit in the
    // file cannot be told from one in the project.
    if (keytagAt < 0 || baselineAt < 0) {
        *error = QStringLiteral("%1 is no exported table: it lacks the column [%2]; export the table and edit that")
                     .arg(path, keytagAt < 0 ? KeytagColumn : BaselineColumn);
        return false;
    }
    // Gives Null for an absent column (-1) and for a line shorter than the header. A row cut short
    // therefore reads as Null in its last columns, and counts as edited there if the export had a
    // text.
    auto cellOf = [](const TableLine &line, int at) { return at >= 0 && at < line.size() ? line[at] : TableCell(); };

    // The tag type: the one asked for, or the first row's.
    QString type = tagType.trimmed().toUpper();
    // Only the first row that is not blank decides: its type cell, or failing that the type inside
    // its baseline. Later rows are measured against that type below.
    for (qsizetype l = 1; l < lines.size() && type.isEmpty(); ++l) {
        if (blank(lines[l])) continue;
        type = plain(cellOf(lines[l], typeAt)).trimmed().toUpper();
        Baseline b;
        if (type.isEmpty() && readBaseline(plain(cellOf(lines[l], baselineAt)), &b)) type = b.tagType.toUpper();
        break;
    }
    if (type.isEmpty()) {
        *error = QStringLiteral("%1 names no tag type (its rows have no [%2])").arg(path, TagTypeColumn);
        return false;
    }
    preview->tagType = type;
    preview->columns = columnsOf(type);
    if (preview->columns.isEmpty()) {
        *error = QStringLiteral("%1: the tag type %2 has no dialog whose fields a table shows").arg(path, type);
        return false;
    }
    ComponentTable now;
    // The empty list asks for all components of the type. The same progress callback serves this
    // read and the row loop below, so its counts start over between them.
    if (!readComponentTable(db, type, preview->columns, {}, &now, error, progress)) return false;
    QHash<QString, int> columnOf;
    for (int i = 0; i < preview->columns.size(); ++i) columnOf.insert(preview->columns[i].item.toUpper(), i);
    // Keytags are matched as written, case included, unlike the column names.
    QHash<QString, qsizetype> rowOf;
    for (qsizetype i = 0; i < now.rows.size(); ++i) rowOf.insert(now.rows[i].keytag, i);

    // The file's columns: each known one, or refused as a whole.
    QList<QPair<int, int>> fileColumns; // (file column, table column)
    for (int i = 0; i < header.size(); ++i) {
        // The special columns are skipped by position. The others become pairs of file column and
        // table column, so their order in the file does not matter and a column left out of the
        // file changes nothing.
        if (i == keytagAt || i == typeAt || i == baselineAt) continue;
        const QString name = plain(header[i]).trimmed();
        if (name.isEmpty()) {
            bool any = false;
            // A nameless column is reported only if some row has text in it; an empty one is
            // passed over in silence.
            for (qsizetype l = 1; l < lines.size() && !any; ++l) any = !plain(cellOf(lines[l], i)).isEmpty();
            if (any)
                preview->refused << ImportRefusal{
                    1,  {},
                    {}, QStringLiteral("(column %1)").arg(i + 1),
                    {}, QStringLiteral("the column has no name; its values are not imported")};
            continue;
        }
        const int at = columnOf.value(name.toUpper(), -1);
        if (at < 0) {
            preview->refused << ImportRefusal{
                1,
                {},
                {},
                name,
                {},
                QStringLiteral("unknown column: the table of %1 has no field [%2]; its values are not imported").arg(type, name)};
            continue;
        }
        fileColumns << qMakePair(i, at);
    }

    const QSqlDatabase c = db.connection();
    QSet<QString> keytagsSeen;
    int nextId = 1;
    for (qsizetype l = 1; l < lines.size(); ++l) {
        if (progress && l % 200 == 0 && !progress(l, lines.size())) {
            *error = QStringLiteral("cancelled");
            return false;
        }
        const TableLine &line = lines[l];
        if (blank(line)) continue;
        ++preview->rows;
        const int lineNo = int(l) + 1;
        const QString keytag = plain(cellOf(line, keytagAt)).trimmed();
        // Refuses the row as a whole: item and value stay empty, and the caller goes on with the
        // next row. The tagNo is passed only once the component has been found.
        auto refuseRow = [&](const QString &why, const QString &tagNo = QString()) {
            preview->refused << ImportRefusal{lineNo, keytag, tagNo, {}, {}, why};
        };
        if (keytag.isEmpty()) {
            refuseRow(QStringLiteral("the row names no component (its [KEYTAG] is empty)"));
            continue;
        }
        const QString rowType = plain(cellOf(line, typeAt)).trimmed().toUpper();
        if (!rowType.isEmpty() && rowType != type) {
            refuseRow(QStringLiteral("wrong tag type: the row is of %1, the import of %2").arg(rowType, type));
            continue;
        }
        // The current table holds this type only, so a miss means either a deleted component or
        // one of another type. The extra lookup tells which.
        const auto found = rowOf.constFind(keytag);
        if (found == rowOf.cend()) {
            QString other;
            try {
                other = tagTypeOfComponent(c, keytag);
            } catch (const store::StoreError &e) {
                *error = e.text;
                return false;
            }
            refuseRow(other.isEmpty()
                          ? QStringLiteral("the component no longer exists in the project")
                          : QStringLiteral("wrong tag type: the component is a %1, the import of %2").arg(other, type));
            continue;
        }
        const TableRow &current = now.rows[*found];
        if (keytagsSeen.contains(keytag)) {
            refuseRow(QStringLiteral("the component has a row further up already"), current.tagNo);
            continue;
        }
        // Marked before the baseline is checked, so a second row of the component is refused even
        // when the first one failed that check.
        keytagsSeen.insert(keytag);
        Baseline baseline;
        // The baseline must name the row's own keytag. If cells were moved between rows, the
        // values would otherwise be compared with another component's export and show edits nobody
        // made.
        if (!readBaseline(plain(cellOf(line, baselineAt)), &baseline) || baseline.keytag != keytag
            || (!baseline.tagType.isEmpty() && baseline.tagType.toUpper() != type)) {
            refuseRow(QStringLiteral("the row's [%1] is not the one exported with it").arg(BaselineColumn),
                      current.tagNo);
            continue;
        }
        for (const auto &[fileColumn, column] : fileColumns) {
            const TableColumn &col = preview->columns[column];
            const TableCell value = cellOf(line, fileColumn);
            const TableCell held = current.values[column];
            // A column the export did not have: its values compare with the project's alone.
            const auto exportedIt = baseline.values.constFind(col.item.toUpper());
            const TableCell exported = exportedIt == baseline.values.cend() ? held : *exportedIt;
            // Three-way comparison. With "10" exported and "12" in the project, a file value of
            // "10" is unedited and the project's "12" stays, counted in keptFromProject.
            if (plain(value) == plain(exported)) {
                if (plain(held) != plain(exported)) ++preview->keptFromProject;
                continue;
            }
            // In the same case a file value of "12" is already what the project holds, so there is
            // nothing to store or refuse.
            if (plain(value) == plain(held)) continue;
            const QString why = refusalOf(col, current.readOnly[column], plain(value));
            if (!why.isEmpty()) {
                preview->refused << ImportRefusal{lineNo, keytag, current.tagNo, col.item, value, why};
                continue;
            }
            // A file value of "15" gets here and is marked as a conflict, because "12" differs
            // from "10". Ids are given to changes only, not to refusals, and applyImport() selects
            // by them.
            preview->changes << ImportChange{
                nextId++,    lineNo, keytag,   current.tagNo, col.item,
                col.caption, held,   exported, value,         plain(held) != plain(exported)};
        }
    }
    return true;
}

// Gathers the accepted changes into one edit per component and hands all of them to the store in a
// single call. Ids that the preview does not have are ignored.
StoreResult applyImport(ProjectDatabase &db, const ImportPreview &preview, const QList<int> &accepted)
{
    const QSet<int> wanted(accepted.cbegin(), accepted.cend());
    QList<ComponentEdit> edits;
    // Holds positions in edits rather than pointers, because the list may move its elements as it
    // grows.
    QHash<QString, qsizetype> editOf;
    for (const ImportChange &change : preview.changes) {
        if (!wanted.contains(change.id)) continue;
        auto at = editOf.constFind(change.keytag);
        if (at == editOf.cend()) {
            QString error;
            // A component whose data cannot be built ends the whole import. The store has not been
            // called yet at this point, so no other component's changes are stored either.
            const host::VariablesPtr list = buildDataList(db, change.keytag, &error);
            if (!list) {
                StoreResult refused;
                refused.error = QStringLiteral("Nothing was stored: ") + error;
                return refused;
            }
            at = editOf.insert(change.keytag, edits.size());
            // Two separate copies of the same list: one becomes the state before the edit, the
            // other the state after it. Sharing one would make every change invisible to the
            // store.
            edits << ComponentEdit{change.keytag, deepCopy(*list), deepCopy(*list)};
        }
        ComponentEdit &edit = edits[*at];
        // The store starts from what the preview showed: a cell changed after it is a conflict there.
        // An empty text stays one (a null QString would be written as Null).
        const auto variant = [](const TableCell &cell) {
            return cell ? automation::Variant(cell->isNull() ? QStringLiteral("") : *cell)
                        : automation::Variant::null();
        };
        host::ItemPtr from, to;
        // Both lists come from one source and grow together below, so an index found in one names
        // the same item in the other. Items holding objects are passed over, as they carry no cell
        // value.
        const QList<host::ItemPtr> fromItems = edit.handedOut->items(), toItems = edit.edited->items();
        for (qsizetype i = 0; i < fromItems.size(); ++i)
            if (!fromItems[i]->value().isObject()
                && store::fieldNameOf(fromItems[i]->name()).compare(change.item, Qt::CaseInsensitive) == 0) {
                from = fromItems[i];
                to = toItems[i];
                break;
            }
        if (from) {
            from->setValue(variant(change.current));
            to->setValue(variant(change.value));
        } else {
            // The component's list has no such item yet. It is added to both sides, which keeps
            // their indexes in step and gives the store a before value to check.
            edit.handedOut->add(change.item, variant(change.current));
            edit.edited->add(change.item, variant(change.value));
        }
    }
    // Nothing accepted counts as success, and the store is not called.
    if (edits.isEmpty()) {
        StoreResult nothing;
        nothing.ok = true;
        return nothing;
    }
    return storeChangesTogether(db, edits);
}

} // namespace hostkit
