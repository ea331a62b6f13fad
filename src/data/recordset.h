#pragma once
// An updatable recordset opened on a connection: static cursor, optimistic locking.
// The rows are read when it opens; an edit is written back at once to the row it came from, matched on
// the row's key and on the value it had when read, so a row changed or removed by someone else since
// is reported as a conflict (AutomationError), never silently overwritten.
#include <ComponentDialogs/automation/variant.h>
#include <ComponentDialogs/componentdialogs_export.h>

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace data {

enum class CursorType { Static };
// ReadOnly: rows to read forward only; nothing is prepared for writing them back.
enum class LockType { Optimistic, ReadOnly };

class COMPONENTDIALOGS_EXPORT Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Runs a single-table select on the connection; raises AutomationError when it fails.
    void open(const QString &sql, const QSqlDatabase &connection, CursorType cursor = CursorType::Static,
              LockType lock = LockType::Optimistic);
    void close();
    bool isOpen() const;

    bool eof() const;
    bool bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int position() const; // 0-based current row
    void setPosition(int row);
    int32_t RecordCount() const;

    int fieldCount() const;
    QString fieldName(int position) const;
    int fieldPosition(const QString &name) const;  // without regard to case; -1 when none
    automation::Variant value(int position) const; // the current row
    automation::Variant value(const QString &name) const;
    automation::Variant valueAt(int row, int position) const;

    // Writes one field of a row back to its table (optimistic); raises on a conflict or a failure.
    void setValueAt(int row, int position, const automation::Variant &value);
    void setValue(int position, const automation::Variant &value);
    // Reads one field of a row again from its table, as after a conflict: the row then shows, and a
    // later edit is checked against, what is stored now. A row no longer there keeps its last value;
    // returns whether the row was found.
    bool resync(int row, int position);

    QString table() const; // the table the select reads

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace data
