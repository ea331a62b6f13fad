/*
 * Reads the tag register for the picker and keeps the result until the register may have changed.
 * A filter is applied twice: as a broad LIKE condition in the query, then exactly by TagFilter on
 * each row read. offeredTags() sends the host kit's own open project through its TagRegisterCache,
 * which compares a change stamp with the one it holds before it hands out a kept list; other
 * databases are read anew each time. On a server the stamp needs the counter and triggers that
 * addTagRegisterStamp() creates.
 */
#include "hostkit/tagregister.h"

#include "hostkit/diagnostics.h"
#include "hostkit/projectdb.h"
#include "hostkit/statements.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/data/sqltext.h>
#include <ComponentDialogs/host/recordset.h>

#include <QSqlError>
#include <QSqlQuery>

namespace hostkit {

namespace {

// Few filters exist (the dialogs use three); a host that makes up many keeps no more than these.
constexpr qsizetype MaxFiltersKept = 16;

// The order matters: the direct query reads these columns by position, in the order of TagRow's
// members.
const QString RegisterColumns = QStringLiteral("KEYTAG, TAG_NO, TAG_TYPE, DESCRIPTION");

QString registerQuery(const QString &filter)
{
    const QString condition = tagFilterCondition(filter);
    // Both values go in with one arg() call, which replaces in a single pass, so a "%1" arising
    // from the condition's LIKE text is not taken for a placeholder.
    return QStringLiteral("select %1 from tag_reg%2 order by TAG_NO")
        .arg(RegisterColumns, condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
}

bool isPlainAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

// The server's counter: one row, raised once by every transaction that changed the register, at its
// commit (a deferred trigger), so that a writer takes the counter's lock last and holds it only while it commits.
const char *const ServerStamp[] = {
    "CREATE TABLE tag_reg_stamp (STAMP BIGINT NOT NULL)",
    "INSERT INTO tag_reg_stamp (STAMP) VALUES (0)",
    "CREATE FUNCTION tag_reg_touched() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF current_setting('hostkit.tag_reg_stamped', true) IS DISTINCT FROM txid_current()::text THEN\n"
    "    PERFORM set_config('hostkit.tag_reg_stamped', txid_current()::text, true);\n"
    "    UPDATE tag_reg_stamp SET STAMP = STAMP + 1;\n"
    "  END IF;\n"
    "  RETURN NULL;\n"
    "END $$",
    "CREATE CONSTRAINT TRIGGER tag_reg_stamp AFTER INSERT OR UPDATE OR DELETE ON tag_reg DEFERRABLE INITIALLY "
    "DEFERRED FOR EACH ROW EXECUTE FUNCTION tag_reg_touched()",
    // TRUNCATE fires no row trigger; it takes the table's exclusive lock anyway, so the counter goes up at once.
    "CREATE TRIGGER tag_reg_truncated AFTER TRUNCATE ON tag_reg FOR EACH STATEMENT EXECUTE FUNCTION "
    "tag_reg_touched()",
};

} // namespace

TagFilter::TagFilter(const QString &filter)
{
    for (const QString &raw : filter.split(u',')) {
        const QString pattern = raw.trimmed();
        if (pattern.isEmpty()) continue;
        // Only "*" is special; everything else in a pattern is literal.
        QStringList pieces = pattern.split(u'*');
        // Escaping comes after the split, or the "*" would be escaped too. "A.B*" splits into
        // "A.B" and "", and becomes "A\.B.*"; the anchors around it keep "XA.B1" from matching.
        for (QString &piece : pieces) piece = QRegularExpression::escape(piece);
        patterns_.append(QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))),
                                            QRegularExpression::CaseInsensitiveOption));
    }
}

bool TagFilter::matches(const QString &tagType) const
{
    // A filter of nothing but commas and blanks leaves no patterns either and so matches every
    // type.
    if (patterns_.isEmpty()) return true;
    const QString type = tagType.trimmed();
    for (const QRegularExpression &rx : patterns_)
        if (rx.match(type).hasMatch()) return true;
    return false;
}

bool matchesTagFilter(const QString &tagType, const QString &filter) { return TagFilter(filter).matches(tagType); }

// " qm_eq* " is trimmed and raised to "QM_EQ*", then becomes "QM\_EQ%", as "_" would otherwise
// stand for any one character in LIKE. With the open ends sqlText() receives "%QM\_EQ%%", which
// also lets "XQM_EQ1" through for TagFilter to drop.
QString tagFilterCondition(const QString &filter)
{
    if (!isPlainAscii(filter)) return QString();
    QStringList likes;
    for (const QString &raw : filter.split(u',')) {
        const QString pattern = raw.trimmed().toUpper();
        if (pattern.isEmpty()) continue;
        QString like;
        for (QChar c : pattern) {
            if (c == u'*')
                like += u'%';
            else if (c == u'%' || c == u'_' || c == u'\\')
                like += QLatin1Char('\\') + c;
            else
                like += c;
        }
        // Open at both ends: a type stored with blanks around it still comes, and TagFilter has the last word.
        likes << QStringLiteral("upper(TAG_TYPE) LIKE %1 ESCAPE '\\'")
                     .arg(data::sqlText(QLatin1Char('%') + like + QLatin1Char('%')));
    }
    if (likes.isEmpty()) return QString();
    // The parentheses hold the OR chain together should the condition be joined with another one.
    return QLatin1Char('(') + likes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// rows, folded and tagNumbers run in parallel: index i means the same tag in all three. A row
// "P-101", "PUMP", "Feed Pump" is folded to "p-101", "pump" and "feed pump" with tabs between; the
// keytag is left out of the search.
OfferedTagsPtr makeOfferedTags(QList<TagRow> rows)
{
    auto offered = std::make_shared<OfferedTags>();
    offered->folded.reserve(rows.size());
    for (const TagRow &r : rows) {
        // Every column shown is searched; a tab never occurs in a cell, so no search spans two.
        offered->folded.append((r.tagNo + u'\t' + r.tagType + u'\t' + r.description).toCaseFolded());
        offered->tagNumbers.append(r.tagNo);
    }
    // Moved last, because the loop above still reads the rows.
    offered->rows = std::move(rows);
    return offered;
}

bool readTagRegister(host::ProjectDB &db, QList<TagRow> *rows, QString *error)
{
    return readTagRegister(db, QString(), rows, error);
}

// Rows are appended to what the list holds, so callers pass an empty one. Both ways of reading go
// through keep(), which drops rows without a tag number and applies the exact filter.
bool readTagRegister(host::ProjectDB &db, const QString &filter, QList<TagRow> *rows, QString *error)
{
    const TagFilter types(filter);
    // A register holds few tag types: each is matched once.
    QHash<QString, bool> matched;
    auto keep = [&](TagRow row) {
        if (row.tagNo.isEmpty()) return;
        auto it = matched.constFind(row.tagType);
        // The answer is stored per trimmed type: a thousand rows of five types cost five rounds of
        // pattern matching.
        if (it == matched.cend()) it = matched.insert(row.tagType, types.matches(row.tagType));
        if (*it) rows->append(std::move(row));
    };
    // The host kit's own project: straight through its connection, forward only.
    if (auto *own = dynamic_cast<ProjectDatabase *>(&db); own && own->isOpen()) {
        QSqlQuery q(own->connection());
        q.setForwardOnly(true);
        const QString sql = registerQuery(filter);
        noteStatement(sql);
        if (!q.exec(sql)) {
            *error = QStringLiteral("the query of tag_reg failed: %1").arg(q.lastError().text().trimmed());
            return false;
        }
        while (q.next())
            keep({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                  q.value(3).toString().trimmed()});
        // next() returns false at the end and on a failure alike; only the error tells them apart.
        // The rows read so far are dropped, so that part of a register does not pass for the
        // whole.
        if (q.lastError().isValid()) {
            *error = QStringLiteral("the query of tag_reg failed: %1").arg(q.lastError().text().trimmed());
            rows->clear();
            return false;
        }
        return true;
    }
    try {
        automation::Variant result;
        if (!db.ExecuteSQL(registerQuery(filter), result) || !result.isObject() || result.isNothing()) {
            *error = QStringLiteral("the query of tag_reg failed");
            return false;
        }
        auto rs = result.as<host::Recordset>();
        while (!rs->eof()) {
            keep({rs->value(QStringLiteral("KEYTAG")).toTextOr().trimmed(),
                  rs->value(QStringLiteral("TAG_NO")).toTextOr().trimmed(),
                  rs->value(QStringLiteral("TAG_TYPE")).toTextOr().trimmed(),
                  rs->value(QStringLiteral("DESCRIPTION")).toTextOr().trimmed()});
            // Runs for dropped rows too, since the return inside keep() leaves the lambda and not
            // this loop.
            rs->MoveNext();
        }
        rs->Close();
        return true;
    } catch (const automation::AutomationError &e) {
        *error = e.description();
        return false;
    }
}

// On SQLite the stamp covers the whole file, so a change to another table also causes a new read,
// which costs time but gives the right rows. On a server it moves with tag_reg alone.
QString tagRegisterStamp(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = dialectOf(db) == SqlDialect::SQLite
                            ? QStringLiteral("SELECT (SELECT data_version FROM pragma_data_version()), total_changes()")
                            : QStringLiteral("SELECT STAMP FROM tag_reg_stamp");
    noteStatement(sql);
    if (!q.exec(sql) || !q.next()) return QString();
    QString stamp = q.value(0).toString();
    // The slash keeps the two numbers apart: without it 1 and 23 would give the same stamp as 12
    // and 3.
    if (dialectOf(db) == SqlDialect::SQLite) stamp += QLatin1Char('/') + q.value(1).toString();
    return stamp;
}

void addTagRegisterStamp(const QSqlDatabase &db)
{
    if (dialectOf(db) == SqlDialect::SQLite) return;
    QSqlQuery q(db);
    const QString exists = QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = "
                                          "current_schema() AND table_name = 'tag_reg_stamp'");
    noteStatement(exists);
    // Ends here both when the look itself fails and when the counter already exists, so calling
    // this at every opening does no harm.
    if (!q.exec(exists) || q.next()) return;
    q.finish();
    // All or nothing: a counter without its trigger would keep a stale register.
    QSqlDatabase c = db;
    if (!c.transaction()) return;
    // The function must exist before the triggers that name it. It notes the transaction's id in a
    // setting local to that transaction: when 100 rows change, the row trigger fires 100 times,
    // but the counter goes up by 1.
    for (const char *statement : ServerStamp) {
        const QString sql = QString::fromLatin1(statement);
        noteStatement(sql);
        if (!q.exec(sql)) {
            diagnostics().add(QStringLiteral("Project database: the tag register's change counter was not added: "
                                             "%1 -- %2")
                                  .arg(sql, q.lastError().text().trimmed()));
            q.finish();
            c.rollback();
            return;
        }
    }
    q.finish();
    if (!c.commit()) c.rollback();
}

// Returns the kept list when the stamp still holds, otherwise reads and keeps a new one. The stamp
// is shared by all filters, so one change drops every kept list. The key is the filter text as
// given: "A*" and "a*" are kept apart although they match the same types.
OfferedTagsPtr TagRegisterCache::offered(ProjectDatabase &db, const QString &filter, QString *error)
{
    // The stamp is read before the rows: a change committed in between is seen at the next look.
    const QString stamp = tagRegisterStamp(db.connection());
    if (stamp.isEmpty() || stamp != stamp_) {
        byFilter_.clear();
        stamp_ = stamp;
    }
    if (!stamp.isEmpty())
        if (OfferedTagsPtr kept = byFilter_.value(filter)) return kept;
    QList<TagRow> rows;
    // A failed read stores nothing, so the next call tries again.
    if (!readTagRegister(db, filter, &rows, error)) return nullptr;
    OfferedTagsPtr offered = makeOfferedTags(std::move(rows));
    if (stamp.isEmpty()) return offered;
    // The 17th different filter empties the cache and is then stored alone. Lists already handed
    // out stay valid, as their holders share ownership.
    if (byFilter_.size() >= MaxFiltersKept) byFilter_.clear();
    byFilter_.insert(filter, offered);
    return offered;
}

void TagRegisterCache::clear()
{
    // An empty stamp never equals a usable one, so the next call of offered() reads the register
    // again.
    stamp_.clear();
    byFilter_.clear();
}

OfferedTagsPtr offeredTags(host::ProjectDB &db, const QString &filter, QString *error)
{
    if (auto *own = dynamic_cast<ProjectDatabase *>(&db); own && own->isOpen())
        return own->tagRegisterCache().offered(*own, filter, error);
    QList<TagRow> rows;
    if (!readTagRegister(db, filter, &rows, error)) return nullptr;
    return makeOfferedTags(std::move(rows));
}

} // namespace hostkit
