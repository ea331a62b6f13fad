#pragma once
// Every statement the project database sends to its database is noted here, in one place: queries and
// statements of ExecuteSQL, recordset opens and write-backs, the keytag counter's steps, transaction
// statements, reads of the catalogue, the tag register and the component store. Noting one is an atomic
// increment; the texts are kept only while a StatementLog is alive, and with COMPONENTDIALOGS_SQL_TRACE=1
// each text goes to stderr as it is sent (statements carry no password or connection string: those go
// to the driver, never into a statement).
#include <QString>
#include <QStringList>
#include <cstdint>

namespace hostkit {

void noteStatement(const QString &sql);

// Statements sent by every connection of this program since it started.
std::uint64_t statementCount();

// The statements sent from its construction on, with their texts: what a test or a benchmark reads when
// it asks how many statements an action sends, and which.
class StatementLog {
public:
    StatementLog();
    ~StatementLog();
    StatementLog(const StatementLog &) = delete;
    StatementLog &operator=(const StatementLog &) = delete;

    int count() const;
    QStringList texts() const;
    // The texts that begin with the prefix (compared without case), e.g. "select * from doc_reg".
    int countStartingWith(const QString &prefix) const;
    void clear();

private:
    friend void noteStatement(const QString &sql);
    QStringList texts_;
};

// Makes the recordsets of the data layer note theirs too; the project database calls it when it connects.
void noteRecordsetStatements();

} // namespace hostkit
