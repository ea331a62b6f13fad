#include "links/doclinks.h"

#include "automation/registry.h"
#include "automation/resume.h"
#include "binding/binding.h"
#include "binding/protocolitems.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "forms/platform.h"
#include "host/progids.h"
#include "host/recordset.h"
#include "links/frmselectdocfromreg.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <optional>

namespace ZodeUtil {

using automation::step;
using automation::Variant;
using TranslateMod::Translate;

namespace {

const QString &ListName = docfields::Doc_name;
const QString &EntryField = docfields::DOC_ID;
const QString EntryPrefix = docfields::DOC_ID + QLatin1Char('|');
const QString MlineItem = QStringLiteral("#MLINE");
// The value labels the selected document entry fills.
const QStringList ValueLabels{docfields::Doc_desc, docfields::Doc_type, docfields::Doc_fname, docfields::Doc_id,
                              docfields::Regapp};

QString trimBlanks(const QString &text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' ')) ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.mid(start, end - start);
}

// The keytag of the current data list: the first item named as KeytagItemName says, or "#MLINE".
// Showing, adding and deleting links all take it by this one rule, so a link is always removed under the
// keytag it was listed and added under. A keytag that is Null or empty is no keytag: a link row under it
// would belong to no component.
bool findKeytag(QString *keytag)
{
    const host::VariablesPtr list = state().load.CurrentDataList;
    if (!list) return false;
    QString name;
    step([&] { name = KeytagItemName(); });
    QList<host::ItemPtr> items;
    step([&] { items = list->items(); });
    for (const host::ItemPtr &item : std::as_const(items)) {
        QString itemName;
        if (!step([&] { itemName = item->name(); })) continue;
        if (itemName != name && itemName != MlineItem) continue;
        QString value;
        step([&] {
            const Variant v = item->value();
            if (!v.isNull()) value = v.toText();
        });
        if (value.isEmpty()) return false;
        *keytag = value;
        return true;
    }
    return false;
}

host::RecordsetPtr query(const QString &sql)
{
    Variant variable = Variant::nothing();
    step([&] {
        const host::ProjectDBPtr db = state().entry.CurrentProjDb;
        if (!db) throw automation::AutomationError::notSet();
        db->ExecuteSQL(sql, variable);
    });
    return host::recordsetIn(variable);
}

void closeQuietly(const host::RecordsetPtr &rs)
{
    if (rs) step([&] { rs->Close(); });
}

// Runs row() for every row; a recordset that cannot tell its end or move on ends the walk.
void forEachRow(const host::RecordsetPtr &rs, const std::function<void()> &row)
{
    for (;;) {
        bool atEnd = true;
        if (!step([&] { atEnd = rs->eof(); }) || atEnd) return;
        step(row);
        if (!step([&] { rs->MoveNext(); })) return;
    }
}

// Whether a host write went through: an error or an explicit False says it did not.
bool written(const std::function<Variant()> &write)
{
    Variant result;
    if (!step([&] { result = write(); })) return false;
    return !(result.type() == Variant::Type::Boolean && !result.toBool());
}

QString registerQuery(const QString &docId)
{
    return QStringLiteral("SELECT * FROM doc_reg WHERE doc_id = %1").arg(data::sqlText(docId));
}

// The register columns a document entry takes, in the entry's order.
const struct {
    const char *item, *column;
} EntryFields[] = {{"DOC_ID", "Doc_id"},     {"DOC_NAME", "Doc_name"},   {"DOC_DESC", "Doc_desc"},
                   {"DOC_TYPE", "Doc_type"}, {"DOC_FNAME", "Doc_fname"}, {"REGAPP", "Regapp"}};
constexpr int IdField = 0, NameField = 1;

// A document's register row as its entry takes it: the texts of EntryFields, in that order.
using RegisterRow = QStringList;

RegisterRow readRegisterRow(const host::RecordsetPtr &rs)
{
    RegisterRow row;
    for (const auto &f : EntryFields) row << FieldText(rs->value(QString::fromLatin1(f.column)));
    return row;
}

// Remembers the id the link row of a document entry holds.
void noteLinkId(const host::VariablesPtr &entry, const QString &linkId)
{
    auto &ids = state().docs.LinkIds;
    ids.removeIf([](const auto &known) { return known.first.expired(); });
    ids.append({entry, linkId});
}

// The id the link row of a document entry holds, when the entry was listed or added in this library; an
// entry the host handed over has none remembered.
std::optional<QString> linkIdOf(const host::ItemPtr &item)
{
    const host::VariablesPtr entry = NestedListOf(item);
    for (const auto &known : std::as_const(state().docs.LinkIds))
        if (known.first.lock() == entry) return known.second;
    return std::nullopt;
}

bool isDocumentEntry(const host::ItemPtr &item)
{
    return IsNestedEntry(item) && FieldNameOf(item->name()).compare(EntryField, Qt::CaseInsensitive) == 0;
}

// Adds a document's entry to the data list and its row to the list, both or neither. While a fill
// gathers its rows for one batched add, the row goes to shownRows instead. linkId is the document id
// as the link row holds it.
bool appendEntry(forms::Control &list, const RegisterRow &row, const QString &linkId, QStringList *shownRows = nullptr)
{
    const host::VariablesPtr dataList = state().load.CurrentDataList;
    if (!dataList) return false;
    bool added = false;
    step([&] {
        auto entry = std::dynamic_pointer_cast<host::Variables>(automation::createObject(host::progid::Variables));
        if (!entry) throw automation::AutomationError::notSupported();
        for (int i = 0; i < row.size(); ++i) entry->add(QString::fromLatin1(EntryFields[i].item), row.at(i));
        dataList->add(EntryPrefix + row.at(IdField), Variant(entry));
        noteLinkId(entry, linkId);
        if (shownRows) {
            shownRows->append(row.at(NameField));
        } else {
            try {
                list.addItem(row.at(NameField));
            } catch (const automation::AutomationError &) {
                dataList->remove(dataList->count()); // keep list and entries in step
                throw;
            }
        }
        added = true;
    });
    return added;
}

// The register row of one document; nothing when the register has none or cannot be read.
std::optional<RegisterRow> registerRow(const QString &docId)
{
    const host::RecordsetPtr rs = query(registerQuery(docId));
    if (!rs) return std::nullopt;
    std::optional<RegisterRow> row;
    step([&] {
        if (!rs->eof()) row = readRegisterRow(rs);
    });
    closeQuietly(rs);
    return row;
}

// The register rows of these documents, a few hundred ids to a query. A chunk whose answer cannot be
// placed id by id (the query failed, a row could not be read, or a row came back under an id spelt
// otherwise, as a case-blind or numeric column would answer) is read one document at a time instead, so
// that every document gets the row its own query gives.
QHash<QString, RegisterRow> registerRows(const QStringList &docIds)
{
    constexpr qsizetype ChunkSize = 300;
    QStringList distinct;
    QSet<QString> seen;
    for (const QString &id : docIds)
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct << id;
        }

    QHash<QString, RegisterRow> rows;
    for (qsizetype start = 0; start < distinct.size(); start += ChunkSize) {
        const QStringList chunk = distinct.mid(start, ChunkSize);
        const QSet<QString> wanted(chunk.cbegin(), chunk.cend());
        QStringList literals;
        for (const QString &id : chunk) literals << data::sqlText(id);
        QHash<QString, RegisterRow> answered;
        bool placed = false;
        if (const host::RecordsetPtr rs = query(
                QStringLiteral("SELECT * FROM doc_reg WHERE doc_id IN (%1)").arg(literals.join(QLatin1Char(','))))) {
            placed = true;
            for (;;) {
                bool atEnd = true;
                if (!step([&] { atEnd = rs->eof(); })) placed = false;
                if (!placed || atEnd) break;
                const bool read = step([&] {
                    const Variant id = rs->value(QStringLiteral("Doc_id"));
                    const QString key = id.isNull() || id.isObject() ? QString() : id.toText();
                    if (!wanted.contains(key)) {
                        placed = false;
                        return;
                    }
                    if (!answered.contains(key)) answered.insert(key, readRegisterRow(rs));
                });
                if (!read || !step([&] { rs->MoveNext(); })) placed = false;
            }
            closeQuietly(rs);
        }
        if (placed) {
            rows.insert(answered);
            continue;
        }
        for (const QString &id : chunk)
            if (const std::optional<RegisterRow> row = registerRow(id)) rows.insert(id, *row);
    }
    return rows;
}

// Appends the register row of a document to the list and its document entry to the data list, both or
// neither. False when the register has no such row.
bool appendDocument(forms::Control &list, const QString &docId)
{
    if (!state().load.CurrentDataList) return false;
    const std::optional<RegisterRow> row = registerRow(docId);
    return row && appendEntry(list, *row, docId);
}

void showSelectedEntry(forms::Control &list)
{
    step([&] { SelectListEntry(EntryField, QString(), QString(), automation::toInt16(list.listIndex())); });
}

void setListLive(forms::Control &list, bool live)
{
    step([&] { list.setEnabled(live); });
    step([&] { list.setBackColor(live ? forms::SysWindowBackground : forms::SysButtonFace); });
}

// Ends the hourglass however the fill ends.
struct Hourglass {
    Hourglass()
    {
        step([] { forms::setMousePointer(11); });
    }
    ~Hourglass()
    {
        step([] { forms::setMousePointer(0); });
    }
};

} // namespace

QString KeytagItemName()
{
    const host::VariablesPtr list = state().load.CurrentDataList;
    if (!list) throw automation::AutomationError::notSet();
    // The last item as the host handed the list over: the document entries this library appends (and
    // hands back with the list) come after it, and do not make a pipe run's list anyone else's.
    int32_t last = list->count();
    while (last > 0 && isDocumentEntry(list->item(last))) --last;
    if (last > 0) {
        const host::ItemPtr item = list->item(last);
        if (item->name() == QLatin1String("^TAG_TYPE")) {
            const Variant v = item->value();
            if (v.isString() && v.toText() == QLatin1String("QM_PIPERUN")) return QStringLiteral("MLINE");
        }
    }
    return items::KEYTAG;
}

QString FieldText(const Variant &value)
{
    if (value.isString()) return trimBlanks(value.toText());
    if (!value.isNull() && !value.isObject() && value.isNumeric()) return trimBlanks(value.toText());
    return QString();
}

void ShowDocumentLinks(forms::Form &dialog)
{
    auto &docs = state().docs;
    if (docs.DocListFilled) return;
    forms::Control *list = dialog.control(ListName);
    if (!list) return;
    // A control on a tab that is not in front stands far to the left: a positive Left means the
    // documents tab has just come to the front.
    bool due = false;
    step([&] { due = list->left() > 0 && list->listCount() == 0; });
    if (!due) return;

    docs.DocListFilled = true;
    Hourglass hourglass;
    QString keytag;
    const bool haveKeytag = findKeytag(&keytag);
    AdjustDocTabLayout(dialog);
    // No link row can hold a keytag that no statement can carry.
    if (!haveKeytag || !data::isSqlWritable(keytag)) return;

    const host::RecordsetPtr links =
        query(QStringLiteral("SELECT * FROM doc_link WHERE keytag = %1").arg(data::sqlText(keytag)));
    if (!links) return;
    QStringList docIds;
    forEachRow(links, [&] {
        const Variant docId = links->value(QStringLiteral("Doc_id"));
        if (!docId.isString()) return; // a Null id names no document
        docIds << docId.toText();
    });
    // The register is read for all links at once; a link whose document is gone adds nothing. A list box
    // takes its rows in one go at the end (nothing can look at it meanwhile), and should that fail the
    // entries go again, so that list and entries stay in step.
    const QHash<QString, RegisterRow> rows = registerRows(docIds);
    const bool gather = list->kind() == forms::Kind::ListBox;
    QStringList shownRows;
    for (const QString &docId : std::as_const(docIds)) {
        const auto row = rows.constFind(docId);
        if (row != rows.cend()) appendEntry(*list, *row, docId, gather ? &shownRows : nullptr);
    }
    if (!shownRows.isEmpty() && !step([&] { list->addItems(shownRows); })) {
        step([&] {
            const host::VariablesPtr dataList = state().load.CurrentDataList;
            for (qsizetype i = 0; i < shownRows.size(); ++i) dataList->remove(dataList->count());
        });
    }
    int count = 0;
    step([&] { count = list->listCount(); });
    if (count > 0) {
        setListLive(*list, true);
        step([&] { list->setListIndex(0); });
        showSelectedEntry(*list);
    }
    closeQuietly(links);
}

void AdjustDocTabLayout(forms::Form &dialog)
{
    QString language;
    step([&] {
        const host::ApplicationPtr app = state().dispatch.HostApp;
        if (!app) throw automation::AutomationError::notSet();
        language = app->getqmini(QStringLiteral("General"), QStringLiteral("Language"));
    });
    if (language.trimmed().toUpper() != QLatin1String("JPN")) return;

    step([&] {
        forms::Control &button = dialog.at(docfields::btnAddLink);
        button.setLeft(button.left() - 120);
        button.setWidth(button.width() + 160);
    });
    const struct {
        const char *name;
        int index;
    } labels[] = {{"labelx", 0},     {"labelx", 1},    {"Label18", 1},   {"Label22", 1}, {"Label26", 1},
                  {"Doc_fname", -1}, {"Doc_desc", -1}, {"Doc_type", -1}, {"Regapp", -1}, {"Doc_id", -1}};
    for (const auto &l : labels) {
        step([&] {
            const QString name = QString::fromLatin1(l.name);
            (l.index < 0 ? dialog.at(name) : dialog.at(name, l.index)).setAutoSize(true);
        });
    }
}

void AddDocumentLink(forms::Form &dialog)
{
    QString keytag;
    if (!findKeytag(&keytag)) {
        step([] {
            forms::MsgBox(Translate(QStringLiteral("Cannot determine keytag of current object")), forms::vbExclamation);
        });
        return;
    }
    // Refused before the person chooses a document: no statement could carry the keytag.
    if (!data::isSqlWritable(keytag)) {
        step([] {
            forms::MsgBox(Translate(QStringLiteral("No document can be linked: the keytag of the current object holds "
                                                   "the character U+0000, which the project database cannot store.")),
                          forms::vbExclamation);
        });
        return;
    }

    QString docId;
    step([&] {
        frmSelectDocFromReg &select = selectDocFromReg();
        select.load();
        select.showModal();
        docId = select.returnDocId;
        if (select.isLoaded()) select.unload();
    });
    if (docId.isEmpty()) return;

    forms::Control *list = dialog.control(ListName);
    // The row is written first: a link that did not reach the project is not shown as made.
    const bool stored = written([&] {
        const host::ProjectDBPtr db = state().entry.CurrentProjDb;
        if (!db) throw automation::AutomationError::notSet();
        return db->Append(QStringLiteral("doc_link"), QStringLiteral("(KEYTAG,DOC_ID)"),
                          QStringLiteral("(%1,%2)").arg(data::sqlText(keytag), data::sqlText(docId)));
    });
    if (!stored) {
        step([] {
            forms::MsgBox(Translate(QStringLiteral("The document link could not be saved in the project database.")),
                          forms::vbExclamation);
        });
        return;
    }
    if (!list) return;
    setListLive(*list, true);
    // A document gone from the register adds nothing, so list and entries stay aligned.
    if (!appendDocument(*list, docId)) return;
    step([&] { list->setListIndex(list->listCount() - 1); });
    showSelectedEntry(*list);
}

void DeleteDocumentLink(forms::Form &dialog)
{
    QString keytag;
    if (!findKeytag(&keytag)) return;
    forms::Control *list = dialog.control(ListName);
    QString docId;
    step([&] { docId = dialog.at(docfields::Doc_id).caption(); });
    if (!list || docId.isEmpty()) return;

    // The entries of the list, in list order, and the selected one's link row: the row holds the id as
    // it was written, which may differ from the trimmed id the entry shows.
    int current = -1;
    step([&] { current = list->listIndex(); });
    const host::VariablesPtr dataList = state().load.CurrentDataList;
    QList<int32_t> positions; // data list positions of the document entries, in list order
    QList<std::optional<QString>> linkIds;
    QStringList names;
    step([&] {
        const QList<host::ItemPtr> items = dataList->items();
        for (int32_t p = 0; p < items.size(); ++p) {
            if (!isDocumentEntry(items[p])) continue;
            positions << p + 1;
            linkIds << linkIdOf(items[p]);
            names << items[p]->name();
        }
    });
    const bool selectedEntry = current >= 0 && current < positions.size();
    const QString linkId = selectedEntry && linkIds[current] ? *linkIds[current] : docId;

    // Refused before the person is asked: no statement could carry the value, so no row can hold it.
    if (!data::isSqlWritable(keytag) || !data::isSqlWritable(linkId)) {
        const QString why =
            !data::isSqlWritable(keytag)
                ? Translate(QStringLiteral("No document link can be deleted: the keytag of the current object holds "
                                           "the character U+0000, which the project database cannot store."))
                : Translate(QStringLiteral("The document link cannot be deleted: its document id holds the character "
                                           "U+0000, which the project database cannot store."));
        step([&] { forms::MsgBox(why, forms::vbExclamation); });
        return;
    }

    QString shownName;
    step([&] { shownName = list->text(); });
    int answer = forms::vbNo;
    step([&] {
        answer =
            forms::MsgBox(Translate(QStringLiteral("Delete document link to [")) + shownName + QStringLiteral("]?"),
                          forms::vbYesNo + forms::vbInformation);
    });
    if (answer != forms::vbYes) return;

    const QString condition =
        QStringLiteral("where keytag = %1 and doc_id = %2").arg(data::sqlText(keytag), data::sqlText(linkId));
    const auto linkRows = [&]() -> std::optional<int> {
        const host::RecordsetPtr rs = query(QStringLiteral("SELECT * FROM doc_link %1").arg(condition));
        if (!rs) return std::nullopt;
        int rows = 0;
        forEachRow(rs, [&] { ++rows; });
        closeQuietly(rs);
        return rows;
    };
    // A delete that would remove nothing (another program removed the link) removes no entry either.
    const std::optional<int> before = linkRows();
    if (before && *before == 0) {
        step([] {
            forms::MsgBox(Translate(QStringLiteral(
                              "The document link is no longer in the project database; nothing was deleted.")),
                          forms::vbExclamation);
        });
        return;
    }
    const bool removed = written([&] {
        const host::ProjectDBPtr db = state().entry.CurrentProjDb;
        if (!db) throw automation::AutomationError::notSet();
        return db->Delete(QStringLiteral("doc_link"), condition, int16_t(0));
    });
    const std::optional<int> after = removed ? linkRows() : std::nullopt;
    if (!removed || (after && *after > 0)) {
        step([] {
            forms::MsgBox(
                Translate(QStringLiteral("The document link could not be deleted from the project database.")),
                forms::vbExclamation);
        });
        return;
    }

    // The statement removed every link of this component to the document under that id (a document
    // linked twice has two identical rows), so every entry of those rows goes, each list entry with its
    // document entry; an entry the host handed over stands for the id it is named by.
    int removedBefore = 0;
    bool removedAny = false;
    for (int n = int(positions.size()) - 1; n >= 0; --n) {
        const bool same = n == current || (linkIds[n] ? *linkIds[n] == linkId : names[n] == EntryPrefix + linkId);
        if (!same) continue;
        step([&] { list->removeItem(n); });
        step([&] { dataList->remove(positions[n]); });
        removedAny = true;
        if (n < current) ++removedBefore;
    }
    if (!removedAny) {
        // Entries that no document entry stands behind: the selected one goes alone.
        step([&] { list->removeItem(current); });
    }

    int count = 0;
    step([&] { count = list->listCount(); });
    const int next = current - removedBefore;
    step([&] { list->setListIndex(next < count ? next : count - 1); });
    if (count > 0) {
        showSelectedEntry(*list);
        return;
    }
    setListLive(*list, false);
    for (const QString &name : ValueLabels) {
        step([&] {
            forms::Control &label = dialog.at(name);
            label.setCaption(QString());
            label.setToolTipText(QString());
        });
    }
}

void ViewDocument(const QString &docId)
{
    host::DocViewerPtr viewer;
    step([&] {
        viewer = std::dynamic_pointer_cast<host::DocViewer>(automation::createObject(host::progid::DocViewer));
    });
    if (!viewer) {
        step([] { forms::MsgBox(Translate(QStringLiteral("Unable to create OrvelDocViewer")), forms::vbExclamation); });
        return;
    }
    if (docId.isEmpty()) {
        step([] {
            forms::MsgBox(Translate(QStringLiteral("No doc id provided in ViewDoc function")), forms::vbOKOnly);
        });
        return;
    }
    const host::ProjectDBPtr db = state().entry.CurrentProjDb;
    if (!db) {
        step([] {
            forms::MsgBox(Translate(QStringLiteral("Project object to initialized for ViewDoc Function")),
                          forms::vbOKOnly);
        });
        return;
    }

    QString fileName;
    step([&] {
        QString id = docId;
        fileName = db->GetDocFilename(id);
    });
    if (!fileName.isEmpty()) {
        step([&] { viewer->View(fileName, Variant(), true); });
        return;
    }

    QString location;
    if (const host::RecordsetPtr rs = query(registerQuery(docId))) {
        step([&] {
            if (!rs->eof()) location = NullToText(rs->value(QStringLiteral("Location")));
        });
        closeQuietly(rs);
    }
    step([&] {
        forms::MsgBox(Translate(QStringLiteral("Unknown location for doc_id: ")) + docId + QStringLiteral(" (")
                          + location + QStringLiteral(")"),
                      forms::vbExclamation);
    });
}

} // namespace ZodeUtil
