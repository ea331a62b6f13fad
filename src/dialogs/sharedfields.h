#pragma once
// Fields that several dialogs show: the data list item, the caption and the maximum length, named once.
// A dialog that captions or limits one differently says so where it places it.
#include "dialogs/declaration.h"

namespace ZodeUtil::fields {

inline Field text(const char *name, const char *caption, int maxLength)
{
    return Field{FieldKind::TextBox, QString::fromLatin1(name), QString::fromLatin1(caption), maxLength};
}
inline Field value(const char *name, const char *caption)
{
    return Field{FieldKind::ValueLabel, QString::fromLatin1(name), QString::fromLatin1(caption), 0};
}
inline Field list(const char *name)
{
    return Field{FieldKind::ListBox, QString::fromLatin1(name), QString(), 0};
}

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

} // namespace ZodeUtil::fields
