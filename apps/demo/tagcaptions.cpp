/*
 * Reads the project's tag definitions row by row into a hash from tag type to caption, treating a
 * failed query or an automation error as having no captions.
 */
#include "tagcaptions.h"

#include <ComponentDialogs/automation/error.h>
#include <ComponentDialogs/host/recordset.h>

namespace browser {

QHash<QString, QString> tagCaptions(host::ProjectDB &db)
{
    QHash<QString, QString> captions;
    // A project without the definitions still lists its components, by code.
    try {
        automation::Variant result;
        if (!db.ExecuteSQL(QStringLiteral("select TAG_TYPE, TAG_CAPTION from pid_tagdef"), result) || !result.isObject()
            || result.isNothing())
            return captions;
        auto rs = result.as<host::Recordset>();
        while (!rs->eof()) {
            const QString tagType = rs->value(QStringLiteral("TAG_TYPE")).toTextOr().trimmed().toUpper();
            const QString caption = rs->value(QStringLiteral("TAG_CAPTION")).toTextOr().trimmed();
            // Rows with either side blank are skipped; if two rows give the same type, the later
            // caption wins.
            if (!tagType.isEmpty() && !caption.isEmpty()) captions.insert(tagType, caption);
            rs->MoveNext();
        }
        rs->Close();
    } catch (const automation::AutomationError &) {
        // Drops what was read before the error, so a caller never gets a partial set.
        captions.clear();
    }
    return captions;
}

} // namespace browser
