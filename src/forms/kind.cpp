/*
 * Maps each control kind to a name string; TabControl, DocGrid and DataGrid give SSTab, MSFlexGrid
 * and VSFlexGrid, unlike their enumerators.
 */
#include "forms/controltable.h"

namespace forms {

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::TextBox: return QStringLiteral("TextBox");
    case Kind::Label: return QStringLiteral("Label");
    case Kind::ComboBox: return QStringLiteral("ComboBox");
    case Kind::ListBox: return QStringLiteral("ListBox");
    case Kind::CommandButton: return QStringLiteral("CommandButton");
    case Kind::Frame: return QStringLiteral("Frame");
    case Kind::Line: return QStringLiteral("Line");
    case Kind::TabControl: return QStringLiteral("SSTab");
    case Kind::DocGrid: return QStringLiteral("MSFlexGrid");
    case Kind::DataGrid: return QStringLiteral("VSFlexGrid");
    case Kind::StatusBar: return QStringLiteral("StatusBar");
    }
    // Reached only by a value outside the cases; without a default label, compilers can warn of a
    // missing enumerator.
    return QString();
}

} // namespace forms
