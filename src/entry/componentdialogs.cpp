#include "entry/componentdialogs.h"

#include "automation/registry.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "data/sqlvalue.h"
#include "dialogs/dialogtable.h"
#include "entry/dispatcher.h"
#include "forms/platform.h"
#include "host/progids.h"
#include "host/projectdb.h"
#include "host/recordset.h"
#include "streams/frmstreammanager.h"

#include <QSqlRecord>

using TranslateMod::Translate;
using ZodeUtil::state;

// Sets up the translation before any method can call Translate, whose results are also compared
// with data in dialogNameOf.
ComponentDialogs::ComponentDialogs() { TranslateMod::InitTranslation(QStringLiteral("PRD")); }

// The slot belongs to the shared state, not to this object, so it is empty once any instance has
// been destroyed.
ComponentDialogs::~ComponentDialogs() { state().dispatch.TagService.reset(); }

automation::ObjectPtr ComponentDialogs::projDb() const { return projDb_; }

// Changes this object's project only. The dialog lookup reads CurrentProjDb from the shared state,
// which Init sets.
void ComponentDialogs::setProjDb(automation::ObjectPtr &db) { projDb_ = db; }

automation::Variant ComponentDialogs::LoadAllForms()
{
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable()) {
        forms::Form &dialog = ZodeUtil::dialogObject(entry);
        if (!dialog.isLoaded()) dialog.load();
    }
    return {};
}

bool ComponentDialogs::EditByFormName(QString &sFormName, host::VariablesPtr &vDataList)
{
    bool result = false;
    try {
        result = ZodeUtil::EditComponent(sFormName, vDataList, this);
    } catch (...) {
        state().entry.CurrentTagType.clear();
        throw;
    }
    state().entry.CurrentTagType.clear();
    return result;
}

static host::ProjectDB &currentProjDb()
{
    // Turns a missing project into an automation error here, so callers can use the reference
    // without a null check.
    auto &db = state().entry.CurrentProjDb;
    if (!db) throw automation::AutomationError::notSet();
    return *db;
}

// The dialog the application's view names for the tag type, or "" when it names none. Both queries run
// prepared on the project's connection where it has one, through the project database otherwise; the
// rows are read the same way either way.
QString ComponentDialogs::dialogNameOf(const QString &tagType) const
{
    host::ProjectDB &db = currentProjDb();
    const host::ProjectDBPtr project = state().entry.CurrentProjDb;
    auto &prepared = state().entry.DialogLookup;
    // A Null cell reads as the empty text: one empty cell of a lookup table must not stop every edit.
    auto cell = [](const QSqlQuery &row, const QString &column) {
        return data::fromSql(row.value(row.record().indexOf(column))).toTextOr(QString());
    };

    const QString appQuery = QStringLiteral("select app_code from app_reg where regapp = ") + data::sqlText(appName_);
    QString view;
    // A Null app_code names no view.
    auto appCode = [&view](const QString &code) {
        const QString trimmed = code.trimmed();
        if (!trimmed.isEmpty()) view = trimmed + QStringLiteral("_view");
    };
    if (!prepared.run(project, appQuery, [&](const QSqlQuery &row) {
            appCode(cell(row, QStringLiteral("app_code")));
            return false; // the first row alone
        })) {
        automation::Variant rs;
        db.ExecuteSQL(appQuery, rs);
        if (auto apps = host::recordsetIn(rs)) {
            if (!apps->eof()) appCode(apps->value(QStringLiteral("app_code")).toTextOr(QString()));
            apps->Close();
        }
    }
    // The view name comes from data: anything but a plain name could change the statement. A tag type that
    // no statement can carry has no row in the view.
    if (view.isEmpty() || !data::isPlainIdentifier(view) || !data::isSqlWritable(tagType)) return QString();

    const QString viewQuery =
        QStringLiteral("select * from ") + view + QStringLiteral(" where tag_type = ") + data::sqlText(tagType);
    const QString f = Translate(QStringLiteral("F"));
    const QString t = Translate(QStringLiteral("T"));
    QString dialogName;
    // A Null view_def does not qualify its row; a Null dlg_name counts as blank.
    auto entry = [&](const QString &viewDef, const std::function<QString()> &dlgName) {
        const QString def = viewDef.trimmed().toUpper();
        if (!def.isEmpty() && (def == f || def == t)) dialogName = dlgName().trimmed();
        return dialogName.isEmpty();
    };
    if (!prepared.run(project, viewQuery, [&](const QSqlQuery &row) {
            return entry(cell(row, QStringLiteral("view_def")), [&] { return cell(row, QStringLiteral("dlg_name")); });
        })) {
        dialogName.clear();
        automation::Variant rows;
        db.ExecuteSQL(viewQuery, rows);
        if (auto entries = host::recordsetIn(rows)) {
            while (dialogName.isEmpty() && !entries->eof()) {
                entry(entries->value(QStringLiteral("view_def")).toTextOr(QString()),
                      [&] { return entries->value(QStringLiteral("dlg_name")).toTextOr(QString()); });
                entries->MoveNext();
            }
            entries->Close();
        }
    }
    return dialogName;
}

bool ComponentDialogs::EditByTagType(QString &sTagType, host::VariablesPtr &vDataList)
{
    // The parameter is a reference, so the caller's own string is changed to upper case as well.
    sTagType = sTagType.toUpper();
    state().entry.CurrentTagType = sTagType;
    // Without a project the user gets a message and the caller false, before the lookup is tried.
    if (!projDb_) {
        forms::MsgBox(
            Translate(QStringLiteral("Method [EditByTagType] is not available unless project is initialized.")),
            forms::vbCritical);
        return false;
    }
    return ZodeUtil::EditComponent(dialogNameFor(sTagType), vDataList, this);
}

QStringList ComponentDialogs::dialogNames()
{
    QStringList names;
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable())
        if (entry.create) names << entry.dialogName;
    return names;
}

bool ComponentDialogs::hasDialog(const QString &dialogName) { return ZodeUtil::findDialog(dialogName) != nullptr; }

void ComponentDialogs::showStreamManager(const host::ProjectDBPtr &project)
{
    auto &s = state();
    s.entry.CurrentProjDb = project;
    // The host application applies its fonts to the stream manager as it does to every dialog.
    if (!s.dispatch.HostApp)
        s.dispatch.HostApp =
            std::dynamic_pointer_cast<host::Application>(automation::createObject(host::progid::Application));
    ZodeUtil::ShowStreamManager();
}

void ComponentDialogs::releaseDialogs() { ZodeUtil::resetState(); }

QString ComponentDialogs::dialogNameFor(const QString &tagType) const
{
    const QString upper = tagType.toUpper();
    const QString dialogName = dialogNameOf(upper);
    // With no name found, the tag type itself serves as the dialog name: "abc" gives "ABC".
    return dialogName.isEmpty() ? upper : dialogName;
}

bool ComponentDialogs::Init(automation::Variant &obj, QString &app)
{
    // The type name picks one of two ways in: a ready ProjectDB object is adopted as it is, and a
    // string is taken as the project to open. Any other type returns false and changes nothing.
    const QString type = obj.typeName();
    if (type == QLatin1String("ProjectDB")) {
        projDb_ = obj.toObject();
        state().entry.CurrentProjDb = std::dynamic_pointer_cast<host::ProjectDB>(projDb_);
        appName_ = app;
        return true;
    }
    if (type != QLatin1String("String")) return false;

    const QString project = obj.toText();
    auto created = automation::createObject(host::progid::ProjectDB);
    auto db = std::dynamic_pointer_cast<host::ProjectDB>(created);
    // Thrown before anything is assigned, so an earlier project stays in place.
    if (!db) throw automation::AutomationError::notSupported();
    projDb_ = db;
    state().entry.CurrentProjDb = db;
    appName_ = app;

    // The members and the shared state already hold the new object at this point, and they keep it
    // when opening fails and false is returned.
    if (db->Init(project, 0)) return true;
    forms::MsgBox(Translate(QStringLiteral("Initialization of project [")) + project
                      + Translate(QStringLiteral("] failed")),
                  forms::vbCritical);
    return false;
}
