/*
 * Ties each kind to its run-time type name and adapter factory in one constant table. Lookup by
 * kind indexes the table directly, which holds only because the order is checked at compile time.
 * Lookup by name scans the entries and can come back empty-handed.
 */
#include "forms/kinds/registry.h"

#include "forms/kinds/adapter.h"

#include <iterator>

namespace forms {

namespace {

using namespace Qt::StringLiterals;

// In the order of Kind.
constexpr KindEntry Kinds[] = {
    {Kind::TextBox, "TextBox"_L1, makeTextBox},
    {Kind::Label, "Label"_L1, makeLabel},
    {Kind::ComboBox, "ComboBox"_L1, makeComboBox},
    {Kind::ListBox, "ListBox"_L1, makeListBox},
    {Kind::CommandButton, "CommandButton"_L1, makeButton},
    {Kind::Frame, "Frame"_L1, makeFrame},
    {Kind::Line, "Line"_L1, makeLine},
    {Kind::TabControl, "SSTab"_L1, makeTabControl},
    {Kind::DocGrid, "MSFlexGrid"_L1, makeDocGrid},
    {Kind::DataGrid, "VSFlexGrid"_L1, makeDataGrid},
    {Kind::StatusBar, "StatusBar"_L1, makeStatusBar},
};

constexpr bool inKindOrder()
{
    for (std::size_t i = 0; i < std::size(Kinds); ++i)
        if (static_cast<std::size_t>(Kinds[i].kind) != i) return false;
    return true;
}
// The size is measured against StatusBar as the last kind, so a kind added after it must move this
// bound too.
static_assert(std::size(Kinds) == static_cast<std::size_t>(Kind::StatusBar) + 1 && inKindOrder(),
              "every kind has its entry, in the order of Kind");

} // namespace

// No range check here: the kind must be one the table holds.
const KindEntry &kindEntry(Kind kind) { return Kinds[static_cast<std::size_t>(kind)]; }

const KindEntry *kindEntry(QStringView name)
{
    for (const KindEntry &entry : Kinds)
        if (entry.name == name) return &entry;
    return nullptr;
}

QString kindName(Kind kind)
{
    const auto at = static_cast<std::size_t>(kind);
    // Unlike kindEntry, a value past the table is tolerated and gives an empty name.
    return at < std::size(Kinds) ? QString(Kinds[at].name) : QString();
}

} // namespace forms
