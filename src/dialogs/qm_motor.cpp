/*
 * Lays out the motor dialog and ties a picker button to its driven equipment field. The control
 * table is built first and given to the base class; the constructor then attaches the button's
 * click, and initialization matches the button's state to the field's.
 */
#include "dialogs/equipmentdialogs.h"

#include "dialogs/standardlayout.h"
#include "tags/tags.h"

namespace ZodeUtil {

using layout::Field;

// Runs while the base class is still being constructed, so it must not use any member of the
// dialog.
forms::ControlTable Qm_Motor::table()
{
    const QString caption = QStringLiteral("Motor Data");
    const QVector<layout::FieldRow> rows{
        {480, {QStringLiteral("Edesc"), QStringLiteral("Description"), 35, 4572}, {}},
        {900, {QStringLiteral("Etag"), QStringLiteral("Driven Equip"), 24},
            {QStringLiteral("Earea"), QStringLiteral("Area"), 4}},
        {1320, {QStringLiteral("Eserv"), QStringLiteral("Service"), 20},
            {QStringLiteral("Epow"), QStringLiteral("Power"), 8}},
        {1740, {QStringLiteral("Ematl"), QStringLiteral("Material"), 10},
            {QStringLiteral("Evolt"), QStringLiteral("Voltage"), 8}},
        {2160, {QStringLiteral("Eins"), QStringLiteral("Insulation"), 12},
            {QStringLiteral("Eamp"), QStringLiteral("Amps"), 8}},
        {2580, {QStringLiteral("Ereqno"), QStringLiteral("Req No."), 16},
            {QStringLiteral("Enclass"), QStringLiteral("Enclosure Class"), 16}},
        {3000, {QStringLiteral("Manufact"), QStringLiteral("Manufacturer"), 25},
            {QStringLiteral("Model"), QStringLiteral("Model No"), 25}},
    };
    forms::ControlTable fields = layout::fieldGrid(0, rows, layout::RightCaptions{3300, 1212});
    // The picker button follows Etag in the tab order.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Found by name, so rows can be added or moved without adjusting an index. The button
        // shares the row at 900 and ends at 2840 + 375 = 3215, just before the right captions at
        // 3300.
        if (fields[i].name == QLatin1String("Etag")) {
            fields.insert(i + 1,
                layout::button(
                    layout::onTab(0), QStringLiteral("cmdAssocEqp"), QStringLiteral("..."), 2840, 900, 375, 255));
            break;
        }
    }

    forms::ControlTable table = layout::tagFrame();
    // The tab numbers follow the caption order: the fields sit on tab 0, the documents on tab 1.
    table << layout::mainTab({caption, QStringLiteral("Associated Docs")}) << fields << layout::associatedDocsTab(1)
          << layout::buttonRow();
    return table;
}

Qm_Motor::Qm_Motor()
    : ComponentDialog(QStringLiteral("Qm_Motor"), layout::dialogDef(QStringLiteral("Motor Data")), table())
{
    // Etag is looked up at the click, and the pattern limits the choice to names beginning with
    // QM_EQ.
    onClick(QStringLiteral("cmdAssocEqp"),
        [this] { PickTag(QStringLiteral("EQUIP_ID"), at(QStringLiteral("Etag")), QStringLiteral("QM_EQ*")); });
}

bool Qm_Motor::LocalInitialize()
{
    ComponentDialog::LocalInitialize();
    // Must follow the base call, which settles whether Etag is enabled; a read-only tag then
    // cannot be changed through the picker.
    at(QStringLiteral("cmdAssocEqp")).setEnabled(at(QStringLiteral("Etag")).enabled());
    return true;
}

} // namespace ZodeUtil
