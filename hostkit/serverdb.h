#pragma once
// A project whose database lives on a PostgreSQL server, reached natively (Qt's QPSQL driver) or through
// ODBC (QODBC over unixODBC with the PostgreSQL ODBC driver). The project's settings name the server:
//   [Database]
//   ConnectType=POSTGRESQL        or ODBC; SQLITE (the default) keeps the database in project.db
//   Server=db.example.org         a host name, an address, or the folder of the server's Unix socket
//   Port=5432
//   Database=plant_a
//   User=engineer
//   DSN=PlantA                    ODBC only: a data source of odbc.ini; without it Server/Port/Database
//   OdbcDriver=PostgreSQL Unicode ODBC only: the driver a connection without a data source uses
// The password is never a project setting: it comes from COMPONENTDIALOGS_DB_PASSWORD or from a credentials
// file readable by its owner only (see serverPassword()).
#include <QSqlDatabase>
#include <QString>

namespace hostkit {

class IniFile;

struct ServerConnection {
    QString connectType; // "POSTGRESQL" or "ODBC"
    QString server;
    int port = 5432;
    QString database;
    QString user;
    QString dsn;
    QString odbcDriver = QStringLiteral("PostgreSQL Unicode");

    bool odbc() const { return connectType == QLatin1String("ODBC"); }
    // "user@server:port/database" or "user@DSN" ("user@" only with a user): for messages, never with a password.
    QString describe() const;
};

// Why a server connection was not made; the command-line tool reports each as exit 2.
enum class ConnectFault { None, Settings, Credentials, Driver, Password, Unreachable, MissingDatabase, Refused };

// True when the project's [Database] section names a server: ConnectType POSTGRESQL, or ODBC with a DSN or
// a Server (ODBC alone keeps a project on its project.db file, reported as "ODBC").
bool namesServer(const IniFile &settings);
// The server connection of a project's settings; false with the missing or malformed setting.
bool serverConnectionFrom(const IniFile &settings, ServerConnection *connection, QString *error);

// The password of a connection: COMPONENTDIALOGS_DB_PASSWORD when set; otherwise the first matching line
// "server:port:database:user:password" ('*' matches anything, '\:' and '\\' stand for ':' and '\') of the
// credentials file COMPONENTDIALOGS_DB_CREDENTIALS names (default <host settings folder>/credentials). A file
// that others than its owner may read or write is refused. No file and no variable: no password (the server
// may trust local connections). An ODBC data source matches with its name as the server and "*" as the port.
// Without a password, *looked (when given) says where one was looked for, for a server that asks for one.
bool serverPassword(const ServerConnection &connection, QString *password, QString *error, QString *looked = nullptr);

// Opens a connection of the given name and checks it: standard_conforming_strings must be on (text
// literals double single quotes only), and client text is UTF-8. lockWaitMs bounds every lock wait as
// the SQLite busy timeout does. On failure the connection is removed again and *error names the cause.
bool openServerConnection(const ServerConnection &connection, const QString &connectionName, int lockWaitMs,
                          QSqlDatabase *db, ConnectFault *fault, QString *error);

} // namespace hostkit
