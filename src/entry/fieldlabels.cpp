// Which caption names which field: read off the dialog's declaration, the caption of each field the
// person sees as it reads on the screen.
#include "dialogs/componentdialog.h"
#include "dialogs/dialogtable.h"
#include "entry/componentdialogs.h"

#include <QSet>

namespace {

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
    const auto *dialog = dynamic_cast<const ZodeUtil::ComponentDialog *>(&ZodeUtil::dialogObject(*entry));
    if (!dialog) return labels;
    QSet<QString> named;
    for (const ZodeUtil::FieldCaption &declared : dialog->declaredCaptions()) {
        const QString label = readable(declared.caption);
        if (label.isEmpty() || named.contains(declared.field.toUpper())) continue;
        named.insert(declared.field.toUpper());
        labels.push_back({declared.field, label});
    }
    return labels;
}
