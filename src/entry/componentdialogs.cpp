#include "entry/componentdialogs.h"

#include "automation/registry.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "data/sqltext.h"
#include "entry/dialogtable.h"
#include "entry/dispatcher.h"
#include "forms/platform.h"
#include "host/progids.h"
#include "host/projectdb.h"
#include "host/recordset.h"

using TranslateMod::Translate;
using ZodeUtil::state;

ComponentDialogs::ComponentDialogs() { TranslateMod::InitTranslation(QStringLiteral("PRD")); }

ComponentDialogs::~ComponentDialogs() { state().dispatch.TagService.reset(); }

automation::ObjectPtr ComponentDialogs::projDb() const { return projDb_; }

void ComponentDialogs::setProjDb(automation::ObjectPtr &db) { projDb_ = db; }

automation::Variant ComponentDialogs::LoadAllForms()
{
    for (const ZodeUtil::DialogEntry &entry : ZodeUtil::dialogTable()) {
        if (!entry.create) continue; // not built yet
        forms::Form &dialog = ZodeUtil::dialogObject(entry);
        if (!dialog.isLoaded()) dialog.load();
    }
    return {};
}

bool ComponentDialogs::EditByFormName(QString &sFormName, host::VariablesPtr &vDataList)
{
    const bool result = ZodeUtil::EditComponent(sFormName, vDataList, this);
    state().entry.CurrentTagType.clear();
    return result;
}

static host::ProjectDB &currentProjDb()
{
    auto &db = state().entry.CurrentProjDb;
    if (!db) throw automation::AutomationError::notSet();
    return *db;
}

// The dialog the application's view names for the tag type, or "" when it names none.
QString ComponentDialogs::dialogNameOf(const QString &tagType) const
{
    host::ProjectDB &db = currentProjDb();
    automation::Variant rs;
    db.ExecuteSQL(QStringLiteral("select app_code from app_reg where regapp = ") + data::sqlText(appName_), rs);
    QString view;
    if (auto apps = host::recordsetIn(rs)) {
        // A Null cell reads as the empty text: one empty cell of a lookup table must not stop every edit.
        // A Null app_code names no view.
        if (!apps->eof()) {
            const QString code = apps->value(QStringLiteral("app_code")).toTextOr(QString()).trimmed();
            if (!code.isEmpty()) view = code + QStringLiteral("_view");
        }
        apps->Close();
    }
    // The view name comes from data: anything but a plain name could change the statement.
    if (view.isEmpty() || !data::isPlainIdentifier(view)) return QString();

    automation::Variant rows;
    db.ExecuteSQL(
        QStringLiteral("select * from ") + view + QStringLiteral(" where tag_type = ") + data::sqlText(tagType), rows);
    QString dialogName;
    if (auto entries = host::recordsetIn(rows)) {
        const QString f = Translate(QStringLiteral("F"));
        const QString t = Translate(QStringLiteral("T"));
        while (dialogName.isEmpty() && !entries->eof()) {
            // A Null view_def does not qualify its row; a Null dlg_name counts as blank.
            const QString def = entries->value(QStringLiteral("view_def")).toTextOr(QString()).trimmed().toUpper();
            if (!def.isEmpty() && (def == f || def == t))
                dialogName = entries->value(QStringLiteral("dlg_name")).toTextOr(QString()).trimmed();
            entries->MoveNext();
        }
        entries->Close();
    }
    return dialogName;
}

bool ComponentDialogs::EditByTagType(QString &sTagType, host::VariablesPtr &vDataList)
{
    sTagType = sTagType.toUpper();
    state().entry.CurrentTagType = sTagType;
    if (!projDb_) {
        forms::MsgBox(
            Translate(QStringLiteral("Method [EditByTagType] is not available unless project is initialized.")),
            forms::vbCritical);
        return false;
    }
    return ZodeUtil::EditComponent(dialogNameFor(sTagType), vDataList, this);
}

QString ComponentDialogs::dialogNameFor(const QString &tagType) const
{
    const QString upper = tagType.toUpper();
    const QString dialogName = dialogNameOf(upper);
    return dialogName.isEmpty() ? upper : dialogName;
}

bool ComponentDialogs::Init(automation::Variant &obj, QString &app)
{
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
    if (!db) throw automation::AutomationError::notSupported();
    projDb_ = db;
    state().entry.CurrentProjDb = db;
    appName_ = app;

    if (db->Init(project, 0)) return true;
    forms::MsgBox(Translate(QStringLiteral("Initialization of project [")) + project
                      + Translate(QStringLiteral("] failed")),
                  forms::vbCritical);
    return false;
}
