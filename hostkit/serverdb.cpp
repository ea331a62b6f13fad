/*
 * Turns a project's [Database] settings into an open PostgreSQL connection, through Qt's own
 * driver or through ODBC, or into a refusal with a fault kind and a readable reason. Settings are
 * first tested for naming a server, then read and checked into a ServerConnection; opening that
 * fetches the password, connects, and prepares the session before handing it over. The password is
 * kept out of ServerConnection and looked up at each opening. Finding none is no failure: the
 * connection is tried without it, and where it was sought is told only if the server asks for one.
 */
#include "hostkit/serverdb.h"

#include "hostkit/inifile.h"
#include "hostkit/paths.h"
#include "hostkit/statements.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace hostkit {

namespace {

QString setting(const IniFile &settings, const char *key)
{
    return settings.value(QStringLiteral("Database"), QString::fromLatin1(key)).trimmed();
}

// A field of a credentials line, with '\:' and '\\' read as ':' and '\'.
QStringList credentialFields(const QString &line)
{
    // Starts with one empty field, so an empty line gives one field and adjacent colons give empty
    // ones. From the fifth field on a colon is plain text, so "db1:*:plant:ann:a:b" ends in the
    // password "a:b". A backslash takes the next character as it stands, whatever it is; one at
    // the very end of the line is kept.
    QStringList fields{QString()};
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('\\') && i + 1 < line.size())
            fields.last() += line[++i];
        else if (c == QLatin1Char(':') && fields.size() < 5)
            fields.append(QString());
        else
            fields.last() += c;
    }
    return fields;
}

// The star counts only as the whole pattern, not inside a longer one, and the comparison is
// case-sensitive. An empty pattern matches an empty value, such as a connection without a user.
bool fieldMatches(const QString &pattern, const QString &value)
{
    return pattern == QLatin1String("*") || pattern == value;
}

// The server's message without anything a connection string may carry.
QString cleaned(QString text, const QString &password)
{
    // The password is masked before the white space is collapsed; the other way round, one with
    // two blanks in a row would no longer be found in the text. An empty password is skipped
    // because replacing an empty string would put stars between all characters.
    if (!password.isEmpty()) text.replace(password, QStringLiteral("***"));
    return text.simplified();
}

// Sorts a failed opening by the wording of its message, in any letter case. A text that fits no
// group, including one in another language, comes out as Refused.
ConnectFault classify(const QString &text)
{
    const QString t = text.toLower();
    // The driver manager's words for a data source or driver it cannot resolve.
    if (t.contains(QLatin1String("data source name not found")) || t.contains(QLatin1String("driver keyword syntax")))
        return ConnectFault::Settings;
    if (t.contains(QLatin1String("password authentication failed")) || t.contains(QLatin1String("no password supplied"))
        || t.contains(QLatin1String("authentication failed")))
        return ConnectFault::Password;
    if (t.contains(QLatin1String("database \"")) && t.contains(QLatin1String("does not exist")))
        return ConnectFault::MissingDatabase;
    // This group has to come last: the client library can begin a message with "connection to
    // server" and then report a wrong password or a missing database, which the tests above must
    // catch first.
    if (t.contains(QLatin1String("could not connect")) || t.contains(QLatin1String("connection refused"))
        || t.contains(QLatin1String("no such file or directory"))
        || t.contains(QLatin1String("could not translate host")) || t.contains(QLatin1String("timeout expired"))
        || t.contains(QLatin1String("connection to server")))
        return ConnectFault::Unreachable;
    return ConnectFault::Refused;
}

} // namespace

QString ServerConnection::describe() const
{
    // Without a user the data source's own, or the server's default, applies: no "@" before nothing.
    const QString as = user.isEmpty() ? QString() : user + QLatin1Char('@');
    if (odbc() && !dsn.isEmpty()) return QStringLiteral("%1%2 (ODBC data source)").arg(as, dsn);
    // User ann on server db1, port 5432, database plant reads "ann@db1:5432/plant", with " (ODBC)"
    // after it for a connection through that driver manager.
    return QStringLiteral("%1%2:%3/%4%5")
        .arg(as, server)
        .arg(port)
        .arg(database, odbc() ? QStringLiteral(" (ODBC)") : QString());
}

bool namesServer(const IniFile &settings)
{
    const QString type = setting(settings, "ConnectType").toUpper();
    // ODBC without a data source or a server is how older projects on a project.db file were set up to
    // take the ODBC branches: they stay on their file.
    return type == QLatin1String("POSTGRESQL")
           || (type == QLatin1String("ODBC")
               && (!setting(settings, "DSN").isEmpty() || !setting(settings, "Server").isEmpty()));
}

// On a refusal *c may be partly filled and is not to be used. The type is compared in upper case,
// so "odbc" in the settings works as well.
bool serverConnectionFrom(const IniFile &settings, ServerConnection *c, QString *error)
{
    auto refuse = [&](const QString &why) {
        if (error) *error = why;
        return false;
    };
    c->connectType = setting(settings, "ConnectType").toUpper();
    if (c->connectType != QLatin1String("POSTGRESQL") && c->connectType != QLatin1String("ODBC"))
        return refuse(QStringLiteral("the [Database] ConnectType %1 names no database server").arg(c->connectType));
    c->server = setting(settings, "Server");
    c->database = setting(settings, "Database");
    c->user = setting(settings, "User");
    c->dsn = setting(settings, "DSN");
    // The driver name and the port are overwritten only when the settings give them; otherwise *c
    // keeps the values it came with.
    if (const QString d = setting(settings, "OdbcDriver"); !d.isEmpty()) c->odbcDriver = d;
    if (const QString p = setting(settings, "Port"); !p.isEmpty()) {
        bool ok = false;
        c->port = p.toInt(&ok);
        // Accepts 1 to 65535. Text such as "5432x" fails the conversion, and 0 or 70000 fails the
        // range.
        if (!ok || c->port <= 0 || c->port > 65535)
            return refuse(QStringLiteral("the [Database] Port %1 is not a port number").arg(p));
    }
    // Checked before the data source returns early below, so a stored password is refused for
    // every kind of connection.
    if (!settings.value(QStringLiteral("Database"), QStringLiteral("Password")).isEmpty())
        return refuse(
            QStringLiteral("the project settings hold a [Database] Password; a password is not kept there "
                           "(use COMPONENTDIALOGS_DB_PASSWORD or a credentials file) and the connection is refused"));
    // A data source brings its own server and database, so neither is required here. When the
    // settings name both a data source and a server, the data source is the one used.
    if (c->odbc() && !c->dsn.isEmpty()) return true;
    if (c->server.isEmpty()) return refuse(QStringLiteral("the project settings name no [Database] Server"));
    if (c->database.isEmpty()) return refuse(QStringLiteral("the project settings name no [Database] Database"));
    return true;
}

// True means the search ended without an error, not that a password was found: *password may be
// empty. False is kept for a credentials file that exists but may not or cannot be used.
bool serverPassword(const ServerConnection &c, QString *password, QString *error, QString *looked)
{
    password->clear();
    const QByteArray fromEnv = qgetenv("COMPONENTDIALOGS_DB_PASSWORD");
    // The environment goes first and the credentials file is then not even looked at. A variable
    // set to nothing counts as not set.
    if (!fromEnv.isEmpty()) {
        *password = QString::fromUtf8(fromEnv);
        return true;
    }
    QString file = QString::fromLocal8Bit(qgetenv("COMPONENTDIALOGS_DB_CREDENTIALS"));
    if (file.isEmpty()) file = hostSettingsDir() + QStringLiteral("/credentials");
    const QFileInfo info(file);
    if (!info.exists()) {
        if (looked)
            *looked =
                QStringLiteral("COMPONENTDIALOGS_DB_PASSWORD is not set and there is no credentials file %1").arg(file);
        return true;
    }
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One bit for group or others is enough to refuse: mode 640 is turned down, 600 and 400 pass.
    // This comes before the file is opened, so nothing is read from a refused one.
    if (info.permissions() & others) {
        if (error)
            *error = QStringLiteral("the credentials file %1 may be read or written by others than its owner; "
                                    "it is not used until only its owner has access (chmod 600)")
                         .arg(file);
        return false;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("the credentials file %1 cannot be read: %2").arg(file, f.errorString());
        return false;
    }
    // For a data source the first field of a line is compared with its name, and the port and
    // database fields are ignored whatever they hold.
    const bool byDsn = c.odbc() && !c.dsn.isEmpty();
    const QString server = byDsn ? c.dsn : c.server;
    const QString port = byDsn ? QStringLiteral("*") : QString::number(c.port);
    const QString database = byDsn ? QStringLiteral("*") : c.database;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = credentialFields(line);
        // The splitting never makes more than five fields, so this drops lines with too few,
        // without a message.
        if (fields.size() != 5) continue;
        // The first matching line wins, so a line with stars must stand below the more specific
        // ones it would also match.
        if (fieldMatches(fields[0], server) && (byDsn || fieldMatches(fields[1], port))
            && (byDsn || fieldMatches(fields[2], database)) && fieldMatches(fields[3], c.user)) {
            *password = fields[4];
            return true;
        }
    }
    if (looked)
        *looked = byDsn ? QStringLiteral("no line of the credentials file %1 matched data source %2, user %3")
                              .arg(file, c.dsn, c.user)
                        : QStringLiteral("no line of the credentials file %1 matched server %2, port %3, "
                                         "database %4, user %5")
                              .arg(file, c.server, port, c.database, c.user);
    return true;
}

bool openServerConnection(const ServerConnection &c, const QString &name, int lockWaitMs, QSqlDatabase *out,
                          ConnectFault *fault, QString *error)
{
    QString password;
    QString why;
    QString looked;
    // Every failure leaves through here. The handle in *out is closed and emptied before the name
    // is removed, because Qt warns about removing a connection that is still in use. Afterwards
    // the name is free for another attempt.
    auto refuse = [&](ConnectFault f, const QString &text) {
        if (out->isValid()) out->close();
        *out = QSqlDatabase();
        if (QSqlDatabase::contains(name)) QSqlDatabase::removeDatabase(name);
        if (fault) *fault = f;
        if (error) *error = cleaned(text, password);
        return false;
    };
    if (!serverPassword(c, &password, &why, &looked)) return refuse(ConnectFault::Credentials, why);

    *out = QSqlDatabase::addDatabase(c.odbc() ? QStringLiteral("QODBC") : QStringLiteral("QPSQL"), name);
    if (!out->isValid())
        return refuse(ConnectFault::Driver, QStringLiteral("the %1 driver of Qt SQL is not installed")
                                                .arg(c.odbc() ? QStringLiteral("ODBC") : QStringLiteral("PostgreSQL")));
    if (c.odbc()) {
        // Braces keep a ';' in a value from ending it; the password goes the same way.
        auto braced = [](QString v) {
            // Plain values stay bare; blanks at either end also call for braces, as they could be
            // lost otherwise. Inside braces a closing brace is doubled, so "a;b}" becomes
            // "{a;b}}}".
            if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('{')) && !v.contains(QLatin1Char('}'))
                && v.trimmed() == v)
                return v;
            return QLatin1Char('{') + v.replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
        };
        if (c.dsn.isEmpty()) {
            QString text = QStringLiteral("DRIVER=%1;SERVER=%2;PORT=%3;DATABASE=%4")
                               .arg(braced(c.odbcDriver), braced(c.server))
                               .arg(c.port)
                               .arg(braced(c.database));
            // An empty user or password is left out altogether, rather than sent as an empty
            // value, so that the driver's own default can apply.
            if (!c.user.isEmpty()) text += QStringLiteral(";UID=") + braced(c.user);
            if (!password.isEmpty()) text += QStringLiteral(";PWD=") + braced(password);
            out->setDatabaseName(text);
        } else {
            // A bare name is what the driver takes as a data source: it writes "DSN=" before it and appends
            // ";UID=" and ";PWD=" with the user name and password, so those go separately.
            out->setDatabaseName(braced(c.dsn));
            out->setUserName(c.user.isEmpty() ? QString() : braced(c.user));
            out->setPassword(password.isEmpty() ? QString() : braced(password));
        }
        out->setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5"));
    } else {
        // Here the values go in as they stand, since the braces belong to ODBC connection strings
        // only.
        out->setHostName(c.server);
        out->setPort(c.port);
        out->setDatabaseName(c.database);
        out->setUserName(c.user);
        out->setPassword(password);
        out->setConnectOptions(QStringLiteral("connect_timeout=5"));
    }
    if (!out->open()) {
        // Error and description are taken before any refusal, which closes the connection. Both
        // texts are joined because the telling words may be in either.
        const QSqlError e = out->lastError();
        const QString text = (e.databaseText() + QLatin1Char(' ') + e.driverText()).trimmed();
        const ConnectFault f = classify(text);
        const QString where = c.describe();
        switch (f) {
        case ConnectFault::Settings:
            // Without a data source the name that was not found is the driver's.
            if (c.dsn.isEmpty())
                return refuse(
                    ConnectFault::Driver,
                    QStringLiteral("no ODBC driver %1 is registered (odbcinst.ini) (%2)").arg(c.odbcDriver, text));
            return refuse(f, QStringLiteral("no ODBC data source %1 with a driver is defined (odbc.ini: $ODBCINI, "
                                            "~/.odbc.ini or the system's) (%2)")
                                 .arg(c.dsn, text));
        case ConnectFault::Password:
            // Not the password's fault when none was found for this connection: say where it was looked for.
            if (password.isEmpty() && !looked.isEmpty())
                return refuse(ConnectFault::Credentials,
                              QStringLiteral("the database server asks for a password of %1 and none was found: %2 "
                                             "(%3)")
                                  .arg(where, looked, text));
            return refuse(f, QStringLiteral("the database server refused the password of %1 (%2)").arg(where, text));
        case ConnectFault::MissingDatabase:
            // A data source may be set up without a database name in the project; its own name is
            // shown then.
            return refuse(f, QStringLiteral("the database server has no database %1 (%2)")
                                 .arg(c.database.isEmpty() ? c.dsn : c.database, text));
        case ConnectFault::Unreachable:
            return refuse(f, QStringLiteral("the database server of %1 cannot be reached (%2)").arg(where, text));
        default:
            return refuse(f, QStringLiteral("the database server refused the connection %1 (%2)").arg(where, text));
        }
    }
    // With the setting off, a backslash in a quoted literal starts an escape, and 'C:\new' would
    // hold a line break. A server that does not know the setting is refused as well.
    QSqlQuery q(*out);
    noteStatement(QStringLiteral("SHOW standard_conforming_strings"));
    if (!q.exec(QStringLiteral("SHOW standard_conforming_strings")) || !q.next()
        || q.value(0).toString().trimmed().compare(QLatin1String("on"), Qt::CaseInsensitive) != 0)
        return refuse(ConnectFault::Refused,
                      QStringLiteral("the database server of %1 does not have standard_conforming_strings on; text "
                                     "literals would not mean what they say, so the connection is refused")
                          .arg(c.describe()));
    q.finish();
    // Both settings last for this session, so each new connection needs them. The lock wait is in
    // milliseconds, and 0 would mean waiting without limit, hence the minimum of 1.
    for (const QString &set : {QStringLiteral("SET client_encoding = 'UTF8'"),
                               QStringLiteral("SET lock_timeout = %1").arg(qMax(1, lockWaitMs))}) {
        noteStatement(set);
        if (!q.exec(set))
            return refuse(
                ConnectFault::Refused,
                QStringLiteral("the connection %1 cannot be prepared: %2").arg(c.describe(), q.lastError().text()));
    }
    return true;
}

} // namespace hostkit
