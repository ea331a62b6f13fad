/*
 * Keeps one process-wide function pointer in an atomic, loaded once per report so that the null
 * test and the call agree.
 */
#include "data/statements.h"

#include <atomic>

namespace data {

namespace {
std::atomic<StatementObserver> observer{nullptr};
}

void setStatementObserver(StatementObserver o) { observer.store(o, std::memory_order_release); }

void reportStatement(const QString &sql)
{
    if (const StatementObserver o = observer.load(std::memory_order_acquire)) o(sql);
}

} // namespace data
