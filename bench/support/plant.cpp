/*
 * Sets up a project with one component per tag type and makes the data lists that benchmarks edit.
 * The constructor opens the project and fills the map from tag type to keytag, which dataList and
 * linkDocuments then look up. The two free functions work on finished lists without touching the
 * database: copyList recurses into nested lists, and withNozzles uses it to multiply one nozzle
 * entry. Setup failures end the program through qFatal, so callers get no error to handle.
 */
#include "plant.h"

#include "hostkit/componentstore.h"
#include "hostkit/sampleproject.h"
#include "hostkit/variables.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace bench {

Plant::Plant(const QString &home)
{
    if (home.isEmpty()) {
        home_ = dir_.filePath(QStringLiteral("plant"));
        QString error;
        if (!hostkit::createSampleProject(home_, &error)) qFatal("the sample project: %s", qPrintable(error));
    } else {
        home_ = home;
    }
    // Set ahead of Init, which is passed the project's name but no folder.
    qputenv("COMPONENTDIALOGS_HOME", QFile::encodeName(home_));
    db_ = std::make_shared<hostkit::ProjectDatabase>();
    if (!db_->Init(hostkit::SampleProjectName, 0)) qFatal("the sample project does not open");
    // The first component listed for a tag type is kept; later ones of the same type are ignored.
    for (const hostkit::ComponentRow &row : hostkit::listComponents(*db_))
        if (!keytagOf_.contains(row.tagType)) keytagOf_.insert(row.tagType, row.keytag);
}

host::VariablesPtr Plant::dataList(const QString &tagType)
{
    QString error;
    // A tag type without a component gives an empty keytag here; hasComponent tells beforehand.
    host::VariablesPtr list = hostkit::buildDataList(*db_, keytagOf_.value(tagType), &error);
    if (!list) qFatal("no data list for %s: %s", qPrintable(tagType), qPrintable(error));
    return list;
}

void Plant::linkDocuments(const QString &tagType, int count)
{
    QSqlDatabase c = db_->connection();
    const QString keytag = keytagOf_.value(tagType);
    auto run = [&c](const QString &sql, const QVariantList &values = {}) {
        QSqlQuery q(c);
        q.prepare(sql);
        for (const QVariant &v : values) q.addBindValue(v);
        if (!q.exec()) qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    };
    // One transaction spans the deletes and inserts; a failing statement ends the program before
    // the commit.
    c.transaction();
    run(QStringLiteral("DELETE FROM doc_link WHERE KEYTAG = ?"), {keytag});
    // Ids start again at BENCH-00001 on each call, so those of an earlier call have to go before
    // the inserts.
    run(QStringLiteral("DELETE FROM doc_reg WHERE DOC_ID LIKE 'BENCH-%'"));
    for (int n = 1; n <= count; ++n) {
        const QString id = QStringLiteral("BENCH-%1").arg(n, 5, 10, QLatin1Char('0'));
        run(QStringLiteral("INSERT INTO doc_reg (DOC_ID, DOC_NAME, DOC_DESC, DOC_TYPE, DOC_FNAME, REGAPP, LOCATION) "
                           "VALUES (?, ?, ?, 'DWG', ?, 'PID', '')"),
            {id, QStringLiteral("Document %1").arg(n), QStringLiteral("Benchmark document %1").arg(n),
             id + QStringLiteral(".pdf")});
        run(QStringLiteral("INSERT INTO doc_link (KEYTAG, DOC_ID) VALUES (?, ?)"), {keytag, id});
    }
    if (!c.commit()) qFatal("the documents are not stored");
}

host::VariablesPtr copyList(const host::VariablesPtr &list)
{
    host::VariablesPtr copy = hostkit::newVariables();
    for (const host::ItemPtr &item : list->items()) {
        const automation::Variant value = item->value();
        // Only values that hold a Variables list are recursed into; other values, other objects
        // included, are added as they are.
        const auto nested = value.isObject() && !value.isNothing() ? value.as<host::Variables>() : nullptr;
        copy->add(item->name(), nested ? automation::Variant(copyList(nested)) : value);
    }
    return copy;
}

host::VariablesPtr withNozzles(const host::VariablesPtr &list, int count)
{
    host::VariablesPtr model;
    for (const host::ItemPtr &item : list->items())
        if (item->name().startsWith(QLatin1String("NOZKEY|"))) {
            model = item->value().as<host::Variables>();
            break;
        }
    if (!model) qFatal("the data list has no nozzle entry to model the others on");

    host::VariablesPtr result = hostkit::newVariables();
    // The new entries all go where the first nozzle entry stood, and later nozzle entries are
    // dropped. With count 2, the items A, NOZKEY|X, B, NOZKEY|Y become A, NOZKEY|NZ1, NOZKEY|NZ2,
    // B.
    bool placed = false;
    for (const host::ItemPtr &item : list->items()) {
        if (!item->name().startsWith(QLatin1String("NOZKEY|"))) {
            result->add(item->name(), item->value());
            continue;
        }
        if (placed) continue;
        placed = true;
        for (int n = 1; n <= count; ++n) {
            // Each entry needs its own copy, since the loop below overwrites its key and tag.
            host::VariablesPtr entry = copyList(model);
            for (const host::ItemPtr &field : entry->items()) {
                const QString name = field->name().toUpper();
                if (name == QLatin1String("NOZKEY")) field->setValue(QStringLiteral("NZ%1").arg(n));
                if (name == QLatin1String("NOZTAG")) field->setValue(QStringLiteral("N%1").arg(n));
            }
            result->add(QStringLiteral("NOZKEY|NZ%1").arg(n), automation::Variant(entry));
        }
    }
    return result;
}

} // namespace bench
