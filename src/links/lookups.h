#pragma once
// Lookup lists of the pipe run and process line dialogs. Each lookup field is a combo family: two
// combo boxes of one name at one place (member 0 takes typing, member 1 is a choice-only list) and a
// hidden text box that holds the value and is the field the binding engine loads and saves. Two host
// settings decide whether the typing member is offered and whether the spec and the nominal spec are
// kept equal.
#include "forms/form.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace ZodeUtil {

inline const QString AreaQuery = QStringLiteral("select name from AREA3D order by name");
inline const QString ServiceQuery = QStringLiteral("select name from SERVICE3D order by name");

// A family and the hidden field it shows; partner is the family kept in step with it (or empty); query
// lists its entries (column "NAME"), empty for the names of the project's piping specs.
struct ComboFamily {
    QString family;
    QString hiddenField;
    QString partner;
    QString query;
};

// The families, named once here: the declarations place them, the dialogs fill them in this order.
inline const ComboFamily SpecFamily{QStringLiteral("cmbSpecs"), QStringLiteral("Pspec"), QStringLiteral("cmbPspecNom"),
                                    QString()};
inline const ComboFamily NominalSpecFamily{QStringLiteral("cmbPspecNom"), QStringLiteral("Pspec_nom"),
                                           QStringLiteral("cmbSpecs"), QString()};
inline const ComboFamily AreaFamily{QStringLiteral("cmbAreas"), QStringLiteral("Parea"), QString(), AreaQuery};
inline const ComboFamily ServiceFamily{QStringLiteral("cmbService"), QStringLiteral("Pserv"), QString(), ServiceQuery};

// cmbSpecs / Pspec, cmbPspecNom / Pspec_nom, cmbAreas / Parea, cmbService / Pserv.
const QVector<ComboFamily> &ComboFamilies();
// The hidden field of a family, empty when the name is no family's.
QString HiddenFieldOf(const QString &family);

// Reads "NoEditOfZodePullDownList" and "SpecFieldsInSyncInZode" of section "General" into the two flags.
// A failing read passes to the caller; the flag it was for keeps its value.
void ReadEditOptions();

// Empties the family, lists the column (empty: "NAME") of every row of the query in both members and
// shows the hidden field's value. A failure ends the fill quietly, keeping the entries listed so far.
void FillComboFamilyFromQuery(forms::Form &dialog, const QString &family, const QString &hiddenField,
                              const QString &query, const QString &column = QString());
// The same with the names of the project's piping specs from a new spec server, in its order.
void FillComboFamilyFromSpecServer(forms::Form &dialog, const QString &family, const QString &hiddenField);
// The family's fill: from its query, or from the spec server when it has none.
void FillComboFamily(forms::Form &dialog, const ComboFamily &family);
// Member 0 takes the hidden field's text; member 1 selects the first entry equal to it (letter case
// counts), or gets it added as the last entry and selected. An empty value leaves member 1 unselected.
void ShowFieldInComboFamily(forms::Form &dialog, const QString &family, const QString &hiddenField);
// With the spec fields kept in step, shows the source hidden field's text in the partner family and
// its hidden field. The partner's own notifications are held meanwhile, so nothing echoes back.
void SyncSpecFamily(forms::Form &dialog, const QString &partnerFamily, const QString &sourceHiddenField);
// Leaves no combo box text of the dialog highlighted.
void ClearComboSelections(forms::Form &dialog);

// Shows member 1 (the choice-only list) of each family when typing is not allowed, member 0 otherwise.
void ShowComboFamilyMembers(forms::Form &dialog, const QStringList &families);
// Wires a family of the dialog (once, when the dialog object is created): a choice in either member,
// or a change of member 0's text, goes into the hidden field, and a family with a partner then brings
// it in step (SyncSpecFamily).
void ConnectComboFamily(forms::Form &dialog, const ComboFamily &family);

} // namespace ZodeUtil
