#pragma once
// What the history's triggers read on a SQLite connection of ours: who, which program and which edit the
// changes are made under, and whether the component store is recording them itself. SQL functions of the
// connection (cd_history_who(), cd_history_program(), cd_history_edit(), cd_history_quiet()) read it, so
// setting it sends no statement.
#include <QSqlDatabase>
#include <QString>

namespace hostkit {

bool registerHistoryFunctions(const QSqlDatabase &db, QString *error);
void setSqliteHistoryContext(const QSqlDatabase &db, const QString &who, const QString &program, const QString &edit);
void setSqliteHistoryQuiet(const QSqlDatabase &db, bool quiet);
// True when the connection's main database has the table.
bool sqliteHasTable(const QSqlDatabase &db, const QString &table);

} // namespace hostkit
