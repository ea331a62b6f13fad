/*
 * Lets SQL on a connection read values set from C++, through functions without arguments that
 * share one heap Context. registerHistoryFunctions creates the Context and ties it to the
 * connection. The setters find it again by calling cd_history_context() and change its fields, so
 * later calls of the functions return the new values. On a connection without these functions the
 * setters do nothing.
 */
#include "hostkit/sqlitehistory.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace hostkit {

namespace {

// Owned by the connection: SQLite frees it when the functions go with the connection.
struct Context {
    // Kept as UTF-8, the encoding SQLite takes, so a call from SQL needs no conversion.
    QByteArray who;
    QByteArray program;
    QByteArray edit;
    bool quiet = false;
};

sqlite3 *handleOf(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

Context *contextOf(const QSqlDatabase &db)
{
    sqlite3 *h = handleOf(db);
    if (!h) return nullptr;
    // The functions carry the context; asking one for its user data needs a call, so it is kept here too.
    sqlite3_stmt *stmt = nullptr;
    Context *found = nullptr;
    // While cd_history_context() is not registered the prepare fails and the result stays null.
    // The type string has to equal the one in self(), or sqlite3_value_pointer yields null.
    if (sqlite3_prepare_v2(h, "SELECT cd_history_context()", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        found = static_cast<Context *>(sqlite3_value_pointer(sqlite3_column_value(stmt, 0), "cd_history"));
    sqlite3_finalize(stmt);
    return found;
}

void text(sqlite3_context *ctx, const QByteArray &value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a setter may replace the array
    // afterwards.
    sqlite3_result_text(ctx, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

void who(sqlite3_context *ctx, int, sqlite3_value **)
{
    text(ctx, static_cast<Context *>(sqlite3_user_data(ctx))->who);
}
void program(sqlite3_context *ctx, int, sqlite3_value **)
{
    text(ctx, static_cast<Context *>(sqlite3_user_data(ctx))->program);
}
void edit(sqlite3_context *ctx, int, sqlite3_value **)
{
    text(ctx, static_cast<Context *>(sqlite3_user_data(ctx))->edit);
}
void quiet(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, static_cast<Context *>(sqlite3_user_data(ctx))->quiet ? 1 : 0);
}
void self(sqlite3_context *ctx, int, sqlite3_value **)
{
    // To SQL this result looks like NULL; the address is handed out only to C code that names the
    // same type string. No destructor is given here because the function registration owns the
    // object.
    sqlite3_result_pointer(ctx, sqlite3_user_data(ctx), "cd_history", nullptr);
}

void destroy(void *p) { delete static_cast<Context *>(p); }

} // namespace

bool registerHistoryFunctions(const QSqlDatabase &db, QString *error)
{
    sqlite3 *h = handleOf(db);
    if (!h) {
        if (error) *error = QStringLiteral("The connection hands out no SQLite handle.");
        return false;
    }
    // Registering again would put a fresh Context in place of the one that holds the values
    // already set, so a second call changes nothing and succeeds.
    if (contextOf(db)) return true;
    auto *context = new Context;
    // The last function registered owns the context and frees it with the connection.
    struct Fn {
        const char *name;
        void (*call)(sqlite3_context *, int, sqlite3_value **);
    };
    const Fn fns[] = {{"cd_history_who", who},
                      {"cd_history_program", program},
                      {"cd_history_edit", edit},
                      {"cd_history_quiet", quiet},
                      {"cd_history_context", self}};
    for (std::size_t i = 0; i < std::size(fns); ++i) {
        // True only for cd_history_context at index 4. The functions share one pointer, so passing
        // the destructor with more than one of them would free it more than once.
        const bool last = i + 1 == std::size(fns);
        // The functions are not flagged deterministic, since a setter can change what they return
        // between two calls.
        const int rc = sqlite3_create_function_v2(h, fns[i].name, 0, SQLITE_UTF8, context, fns[i].call, nullptr,
                                                  nullptr, last ? destroy : nullptr);
        if (rc != SQLITE_OK) {
            if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
            return false;
        }
    }
    return true;
}

void setSqliteHistoryContext(const QSqlDatabase &db, const QString &whoName, const QString &programName,
                             const QString &editId)
{
    if (Context *c = contextOf(db)) {
        c->who = whoName.toUtf8();
        c->program = programName.toUtf8();
        c->edit = editId.toUtf8();
    }
}

void setSqliteHistoryQuiet(const QSqlDatabase &db, bool on)
{
    if (Context *c = contextOf(db)) c->quiet = on;
}

bool sqliteHasTable(const QSqlDatabase &db, const QString &table)
{
    sqlite3 *h = handleOf(db);
    if (!h) return false;
    // A null column name asks only whether the table exists. Naming "main" leaves temporary and
    // attached tables out, and a view does not count as a table.
    return sqlite3_table_column_metadata(h, "main", table.toUtf8().constData(), nullptr, nullptr, nullptr, nullptr,
                                         nullptr, nullptr)
           == SQLITE_OK;
}

} // namespace hostkit
