/*
 * Goes below Qt SQL to the native sqlite3 handle to register cint() and to ask whether a
 * transaction is open, and puts SQLite's damage errors into words. SQLite keeps functions per
 * connection, so registerSqlFunctions has to run on each connection whose queries use cint().
 */
#include "hostkit/sqlite.h"

#include "hostkit/transactions.h"

#include <ComponentDialogs/automation/variant.h>

#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QVariant>
#include <sqlite3.h>

namespace hostkit {

namespace {

sqlite3 *handleOf(const QSqlDatabase &db)
{
    // The variant holds a pointer, so constData() is the address of that pointer and is
    // dereferenced once. The type name is checked first because another driver's handle has
    // another type, and the cast would misread it.
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

void cint(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *arg = argv[0];
    double number = 0;
    switch (sqlite3_value_type(arg)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: number = sqlite3_value_double(arg); break;
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arg));
        bool ok = false;
        // Text such as " 12.5 " is trimmed and converted; empty text does not convert and raises
        // the mismatch error instead of counting as 0.
        number = QString::fromUtf8(text ? text : "").trimmed().toDouble(&ok);
        if (!ok) {
            sqlite3_result_error(ctx, "Type mismatch", -1);
            return;
        }
    }
    }
    // A C++ exception must not travel through SQLite's C code, so it ends here as an SQL error
    // with the same description.
    try {
        sqlite3_result_int(ctx, automation::toInt16(number));
    } catch (const automation::AutomationError &e) {
        sqlite3_result_error(ctx, e.description().toUtf8().constData(), -1);
    }
}

} // namespace

bool registerSqlFunctions(const QSqlDatabase &db, QString *error)
{
    sqlite3 *h = handleOf(db);
    if (!h) {
        if (error) *error = QStringLiteral("The connection hands out no SQLite handle.");
        return false;
    }
    const int rc = sqlite3_create_function_v2(h, "cint", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &cint, nullptr,
                                              nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
    }
    return true;
}

bool transactionOpen(const QSqlDatabase &db)
{
    if (dialectOf(db) != SqlDialect::SQLite) return serverTransactionOpen(db);
    sqlite3 *h = handleOf(db);
    // SQLite switches autocommit off while a transaction is open, hence the test for 0.
    return h && sqlite3_get_autocommit(h) == 0;
}

QString damagedFileText(const QString &file, const QSqlError &error)
{
    bool ok = false;
    // For example 267 (SQLITE_CORRUPT_VTAB) & 0xff gives 11, SQLITE_CORRUPT.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff; // the primary code of an extended one
    if (!ok) return {};
    const QString reason = error.databaseText().trimmed();
    if (code == SQLITE_CORRUPT) return QStringLiteral("its database %1 is damaged (%2)").arg(file, reason);
    if (code == SQLITE_NOTADB)
        return QStringLiteral("its database %1 is damaged or no database at all (%2)").arg(file, reason);
    return {};
}

QString damagedFileText(const QSqlDatabase &db, const QSqlError &error)
{
    if (db.driverName() != QLatin1String("QSQLITE")) return {};
    // The connection names its file as a URI with the open mode after '?'.
    QString name = db.databaseName();
    const QUrl url(name);
    if (url.isLocalFile()) name = url.toLocalFile();
    return damagedFileText(name, error);
}

} // namespace hostkit
