#pragma once
// The layout every component dialog shares, as control-table rows: the tag frame, the tab control, the
// "Associated Docs" tab and the button row. Geometry in twips; controls on a tab are relative to the
// tab control.
#include "dialogs/declaration.h"
#include "forms/controltable.h"

#include <QString>
#include <QStringList>

namespace ZodeUtil::layout {

constexpr int DialogWidth = 6405;
constexpr int DialogHeight = 5175;
constexpr int TextBoxHeight = 312;
constexpr int LabelHeight = 252;
constexpr int ButtonWidth = 1140;
constexpr int ButtonHeight = 330;

inline const QString MainTabName = QStringLiteral("MainTab");

forms::FormDef dialogDef(const QString &caption);

// Single rows, placed on the form (container ""), in a frame, or on a tab of MainTab (tab >= 0).
struct Place {
    QString container;
    int tab = -1;
};
forms::ControlDef textBox(const Place &at, const QString &name, int left, int top, int width, int maxLength);
forms::ControlDef label(const Place &at, const QString &name, const QString &caption, int left, int top, int width);
// A label without a caption of its own that shows a value.
forms::ControlDef valueLabel(const Place &at, const QString &name, int left, int top, int width);
forms::ControlDef button(const Place &at, const QString &name, const QString &caption, int left, int top,
                         int width = ButtonWidth, int height = ButtonHeight, unsigned flags = forms::NoFlags);
forms::ControlDef listBox(const Place &at, const QString &name, int left, int top, int width, int height,
                          int columns = 0);

// Place on a tab of MainTab.
Place onTab(int tab);

// The tag frame ("Tag Number" unless the dialog names it otherwise) with Tag_no, Proj_stat and the "Status" caption.
forms::ControlTable tagFrame(const DialogFrame &frame = {});
// MainTab with these tab captions; the first is the dialog's caption, the last "Associated Docs".
forms::ControlTable mainTab(const QStringList &tabCaptions, const DialogFrame &frame = {});
// The document list, its buttons and the register fields of the chosen document, on that tab.
forms::ControlTable associatedDocsTab(int tab, const DocumentsTabLayout &shape = {});
// OK (Enter), Cancel (Esc) and Help, or OK alone.
forms::ControlTable buttonRow(const DialogFrame &frame = {});

} // namespace ZodeUtil::layout
