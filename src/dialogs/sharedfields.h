#pragma once
// Fields that several dialogs show: the data list item, the caption and the maximum length, named once.
// A dialog that captions or limits one differently says so where it places it.
#include "dialogs/declaration.h"
#include "links/lookups.h"

namespace ZodeUtil::fields {

// Fields by kind; a name is a data list item or a control's name.
inline Field text(const QString &name, const char *caption, int maxLength)
{
    return Field{FieldKind::TextBox, name, QString::fromLatin1(caption), maxLength};
}
inline Field multiLine(const QString &name, const char *caption, int maxLength)
{
    return Field{FieldKind::MultiLineTextBox, name, QString::fromLatin1(caption), maxLength};
}
inline Field value(const QString &name, const char *caption)
{
    return Field{FieldKind::ValueLabel, name, QString::fromLatin1(caption), 0};
}
inline Field list(const QString &name) { return Field{FieldKind::ListBox, name, QString(), 0}; }
inline Field choice(const QString &name, const char *caption)
{
    return Field{FieldKind::DropDownList, name, QString::fromLatin1(caption), 0};
}
inline Field heading(const QString &name, const char *caption)
{
    return Field{FieldKind::Heading, name, QString::fromLatin1(caption), 0};
}
inline Field button(const QString &name, const char *caption)
{
    return Field{FieldKind::Button, name, QString::fromLatin1(caption), 0};
}
inline Field line(const QString &name) { return Field{FieldKind::Line, name, QString(), 0}; }

// Equipment and motors.
inline const Field Edesc = text("Edesc", "Description", 35);
inline const Field Eserv = text("Eserv", "Service", 20);
inline const Field Earea = text("Earea", "Area", 4);
inline const Field Ematl = text("Ematl", "Material", 10);
inline const Field Eins = text("Eins", "Insulation", 12);
inline const Field Ereqno = text("Ereqno", "Req No.", 16);
inline const Field Epow = text("Epow", "Power", 8);

// Makers, for equipment, valves and instruments alike.
inline const Field Manufact = text("Manufact", "Manufacturer", 25);
inline const Field Model = text("Model", "Model No", 25);
inline const Field ModelNumber = text("Model", "Model Number", 25);

// Instruments and the valves they control.
inline const Field Inst_desc = text("Inst_desc", "Description", 35);
inline const Field Iserv = text("Iserv", "Service", 50);
inline const Field Cvsize = text("Cvsize", "Size", 15);
inline const Field Ialarm = text("Ialarm", "Alarm", 4);
inline const Field Iarea = text("Iarea", "Area", 8);
inline const Field Req_no = text("Req_no", "Requisition No.", 20);
inline const Field Prev_tag = text("Prev_tag", "Previous Tag", 24);
inline const Field Assoc_eq = text("Assoc_eq", "Assoc Equip", 50);
inline const Field Fail_mode = text("Fail_mode", "Fail Mode", 50);

// The pipe runs a component sits in, and the runs of a process line.
inline const Field RunList = list(QStringLiteral("Run_name"));

// Pipe runs and process lines. The spec, nominal spec, area and service are lookup families, each
// editing a text box that holds the value and is placed hidden.
inline Field family(const ComboFamily &family, const char *caption)
{
    return Field{FieldKind::ComboFamily, family.family, QString::fromLatin1(caption), 0};
}
inline Field hidden(const QString &name, int maxLength)
{
    return Field{FieldKind::TextBox, name, QString(), maxLength};
}
inline const Field Psz = text("Psz", "Size", 10);
inline const Field Pclass = text("Pclass", "Class", 10);
inline const Field Popp = text("Popp", "Oper Pressure", 8);
inline const Field Popt = text("Popt", "Oper Temp.", 8);
inline const Field Pflow = text("Pflow", "Flow", 10);
inline const Field Psz_nom = text("Psz_nom", "Nom Size", 10);
inline const Field Popp_nom = text("Popp_nom", "Nom Op Press", 8);
inline const Field Popt_nom = text("Popt_nom", "Nom Op Temp", 8);
inline const Field Ptestp = text("Ptestp", "Test Press", 8);
inline const Field Pmatl = text("Pmatl", "Material", 10);
inline const Field Pins = text("Pins", "Insulation", 12);
inline const Field Ptrc = text("Ptrc", "Trace", 8);
inline const Field cmbSpecs = family(SpecFamily, "Spec");
inline const Field cmbPspecNom = family(NominalSpecFamily, "Nom Spec");
inline const Field cmbAreas = family(AreaFamily, "Area");
inline const Field cmbService = family(ServiceFamily, "Service");
inline const Field Pspec = hidden(SpecFamily.hiddenField, 10);
inline const Field Pspec_nom = hidden(NominalSpecFamily.hiddenField, 10);
inline const Field Parea = hidden(AreaFamily.hiddenField, 4);
inline const Field Pserv = hidden(ServiceFamily.hiddenField, 20);
inline const Field ToFromList = Field{FieldKind::ListBox, QStringLiteral("ToFromList"), QStringLiteral("To/From"), 0};

} // namespace ZodeUtil::fields
