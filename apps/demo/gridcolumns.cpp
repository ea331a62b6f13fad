#include "gridcolumns.h"

#include "uitext.h"

#include "hostkit/queryrows.h"
#include "hostkit/specserver.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/entry/componentdialogs.h>

namespace browser {

namespace {

// The dialogs' pull-down lists and where their entries come from; a stored value they do not list is
// still offered, as the dialog adds it.
QStringList lookupEntries(hostkit::ProjectDatabase &db, const QString &item)
{
    const QString upper = item.toUpper();
    QStringList entries;
    if (upper == QLatin1String("PSPEC") || upper == QLatin1String("PSPEC_NOM")) {
        try {
            const host::SpecServerPtr server = hostkit::newSpecServer();
            automation::ObjectPtr project = db.shared_from_this();
            server->setProjDb(project);
            for (const host::SpecElement &spec : server->Specs()) entries << spec.Name;
        } catch (const automation::AutomationError &) {
            // No specs to offer: the column takes what is typed, as the dialog's list would stay empty.
        }
        return entries;
    }
    const QString table = upper == QLatin1String("PAREA")   ? QStringLiteral("AREA3D")
                          : upper == QLatin1String("PSERV") ? QStringLiteral("SERVICE3D")
                                                            : QString();
    if (table.isEmpty()) return entries;
    QList<QStringList> rows;
    if (hostkit::queryRows(db, QStringLiteral("select name from %1 order by name").arg(table), {QStringLiteral("NAME")},
                           &rows))
        for (const QStringList &r : rows) entries << r.at(0);
    return entries;
}

// The host setting that turns the pull-down lists into lists to choose from only.
bool pullDownListsChoiceOnly(hostkit::ProjectDatabase &db)
{
    try {
        const QString value = db.getini(QStringLiteral("General"), QStringLiteral("NoEditOfZodePullDownList"));
        return QStringList{QStringLiteral("1"), QStringLiteral("ON"), QStringLiteral("YES"), QStringLiteral("EDIT"),
                           QStringLiteral("TRUE")}
            .contains(value.trimmed().toUpper());
    } catch (const automation::AutomationError &) {
        return false;
    }
}

} // namespace

QList<GridColumn> gridColumnsOf(hostkit::ProjectDatabase &db, const QString &dialogName, const QSet<QString> &stored)
{
    const ComponentDialogs::DialogDescription description = ComponentDialogs::describe(dialogName);
    QList<const ComponentDialogs::DescribedField *> fields;
    for (const auto &f : description.frameFields) fields << &f;
    for (const auto &tab : description.tabs)
        for (const auto &f : tab.fields) fields << &f;

    QList<GridColumn> columns;
    QSet<QString> seen;
    const bool choiceOnly = pullDownListsChoiceOnly(db);
    for (const ComponentDialogs::DescribedField *f : fields) {
        if (f->kind == QLatin1String("list") || f->kind == QLatin1String("grid")) continue;
        QString upper = f->item.toUpper();
        // The tag frame's box shows the register's number, which the data list calls TAG_NO.
        const bool tagNo = upper == QLatin1String("TAG_NO");
        const bool status = upper == QLatin1String("PROJ_STAT");
        if (!tagNo && !status && !stored.contains(upper)) continue;
        if (seen.contains(upper)) continue;
        seen.insert(upper);
        GridColumn c;
        c.item = tagNo ? QStringLiteral("TAG_NO") : f->item;
        // The tag frame's name box has no caption of its own: the frame says what it is.
        const QString unlabelled = tagNo                                ? QStringLiteral("Tag Number")
                                   : upper == QLatin1String("RUN_NAME") ? QStringLiteral("Run")
                                                                        : f->item;
        c.caption = uiText(f->label.isEmpty() ? unlabelled : f->label);
        c.maxLength = f->maxLength;
        c.readOnly = f->readOnly;
        c.multiLine = f->kind == QLatin1String("multiLineText");
        if (f->kind == QLatin1String("lookup") || f->kind == QLatin1String("combo")
            || f->kind == QLatin1String("choice")) {
            c.offersChoices = true;
            c.choices = lookupEntries(db, f->item);
            c.choiceOnly = f->choiceOnly || (f->kind == QLatin1String("lookup") && choiceOnly);
        }
        columns << c;
    }
    return columns;
}

} // namespace browser
