#pragma once
// What the component store's reading and writing share: statements that throw on failure, and the
// component's own row. Internal to the host kit.
#include <ComponentDialogs/host/variables.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace hostkit::store {

struct StoreError {
    QString text;
};

// Runs one prepared statement; StoreError with the statement and the driver's reason on failure.
QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

struct Component {
    QString keytag;
    QString tagType;
    QString parent;
    QString projStat;
    bool tagNoReadOnly = false;
};

bool readComponent(const QSqlDatabase &db, const QString &keytag, Component *c);
QString tagRegValue(const QSqlDatabase &db, const QString &keytag, const QString &column);

// The data list of a component as stored now; StoreError when it cannot be read.
host::VariablesPtr buildList(const QSqlDatabase &db, const QString &keytag);

// The field an item name stands for: without a leading "#" and without a "|suffix".
QString fieldNameOf(const QString &itemName);
QString suffixOf(const QString &itemName);

} // namespace hostkit::store
