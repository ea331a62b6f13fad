// Which caption label names which field: read off the dialog's control table the way a person reads the
// screen, the label that stands nearest left of the box on the same row of the same tab.
#include "dialogs/dialogtable.h"
#include "entry/componentdialogs.h"
#include "forms/controltable.h"
#include "links/lookups.h"

#include <QSet>

namespace {

bool showsData(const forms::ControlDef &c)
{
    if (c.name.isEmpty() || (c.flags & forms::Hidden)) return false;
    switch (c.kind) {
    case forms::Kind::TextBox:
    case forms::Kind::ComboBox:
    case forms::Kind::ListBox: return true;
    case forms::Kind::Label: return c.caption.isEmpty(); // a label without a caption of its own shows a value
    default: return false;
    }
}

// The caption as it reads: the accelerator marks gone ("&&" stays one '&'), a trailing colon too.
QString readable(const QString &caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        else if (caption[i] == QLatin1Char('&'))
            continue;
        text += caption[i];
    }
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

} // namespace

QVector<ComponentDialogs::FieldLabel> ComponentDialogs::fieldLabels(const QString &dialogName)
{
    QVector<FieldLabel> labels;
    const ZodeUtil::DialogEntry *entry = ZodeUtil::findDialog(dialogName.trimmed());
    if (!entry) return labels;
    const forms::ControlTable &table = ZodeUtil::dialogObject(*entry).table();
    QSet<QString> named;
    for (const forms::ControlDef &box : table) {
        if (!showsData(box)) continue;
        // A lookup family's combo boxes show its hidden field: the data list item the label names is that one.
        const QString field = (box.flags & forms::ShowsOtherField) ? ZodeUtil::HiddenFieldOf(box.name) : box.name;
        if (field.isEmpty() || named.contains(field.toUpper())) continue;
        const forms::ControlDef *nearest = nullptr;
        for (const forms::ControlDef &c : table) {
            if (c.kind != forms::Kind::Label || c.caption.isEmpty() || (c.flags & forms::Hidden)) continue;
            if (c.container != box.container || c.tab != box.tab) continue;
            const bool sameRow = c.top < box.top + box.height && box.top < c.top + c.height;
            if (!sameRow || c.left + c.width > box.left + 15) continue; // a twip's rounding of overlap allowed
            if (!nearest || c.left > nearest->left) nearest = &c;
        }
        if (!nearest) continue;
        const QString label = readable(nearest->caption);
        if (label.isEmpty()) continue;
        named.insert(field.toUpper());
        labels.push_back({field, label});
    }
    return labels;
}
