#pragma once
// The widget kinds a control table can name, each with the adapter that makes and drives its widget.
#include "forms/controltable.h"

#include <memory>

namespace forms {

class Control;
class KindAdapter;

using AdapterFactory = std::unique_ptr<KindAdapter> (*)(Control &control);

struct KindEntry {
    Kind kind;
    QLatin1StringView name; // the run-time type name
    AdapterFactory make;
};

// The entry of a kind, or of a run-time type name (nullptr when no kind has that name).
const KindEntry &kindEntry(Kind kind);
const KindEntry *kindEntry(QStringView name);

// Each kind's factory, defined in the kind's own file.
std::unique_ptr<KindAdapter> makeTextBox(Control &control);
std::unique_ptr<KindAdapter> makeLabel(Control &control);
std::unique_ptr<KindAdapter> makeComboBox(Control &control);
std::unique_ptr<KindAdapter> makeListBox(Control &control);
std::unique_ptr<KindAdapter> makeButton(Control &control);
std::unique_ptr<KindAdapter> makeFrame(Control &control);
std::unique_ptr<KindAdapter> makeLine(Control &control);
std::unique_ptr<KindAdapter> makeTabControl(Control &control);
std::unique_ptr<KindAdapter> makeDocGrid(Control &control);
std::unique_ptr<KindAdapter> makeDataGrid(Control &control);
std::unique_ptr<KindAdapter> makeStatusBar(Control &control);

} // namespace forms
