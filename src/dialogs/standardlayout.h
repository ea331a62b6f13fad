#pragma once
// The layout every component dialog shares, as control-table rows: the tag frame, the tab control, the
// "Associated Docs" tab and the button row. Geometry in twips; controls on a tab are relative to the
// tab control.
#include "dialogs/declaration.h"
#include "forms/controltable.h"
#include "links/doclinks.h"
#include "tags/tags.h"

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
// The button row's buttons.
inline const QString btnOk = QStringLiteral("btnOk");
inline const QString btnCancel = QStringLiteral("btnCancel");
inline const QString btnHelp = QStringLiteral("btnHelp");

// The tag frame's fields in its order, each with the caption that names it.
inline const Field TagNo{FieldKind::TextBox, tagfields::Tag_no, QString(), 24};
inline const Field ProjStat{FieldKind::TextBox, tagfields::Proj_stat, QStringLiteral("Status"), 16};
inline const QVector<Field> TagFrameFields{TagNo, ProjStat};

// A register field of the chosen document on the documents tab: a value label with its caption label. The
// caption labels are members of control arrays: items and the tag-number and translation steps reach them
// by these names ("Label22" takes a caption mark, "labelx" grows to fit).
struct DocumentDetail {
    Field field; // a value label and its caption
    QString label;
    int labelIndex = 1;
    int captionLeft = 120;
    int left = 0;
    int top = 0;
    int width = 0;
};
// The documents tab's register fields in the order the tab places them.
QVector<DocumentDetail> documentDetails(const DocumentsTabLayout &shape = {});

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
