// The tag-number button: added beside Tag_no at run time, it starts the edit when the left mouse
// button goes down on it, or Space or Enter is pressed on it.
#include "tags/tags.h"

#include "automation/resume.h"
#include "core/state.h"
#include "core/translatemod.h"
#include "forms/platform.h"
#include "links/doclinks.h"

namespace ZodeUtil {

using automation::step;

namespace {

forms::ControlDef tagButtonRow(const forms::Control &tagNo)
{
    // On the dialog itself, not in the frame that holds Tag_no: the place is worked out from Tag_no's own
    // size and place, which puts it 100 twips right of the text box in the standard layout. It stands
    // level with the box, whose top counts from its frame's.
    forms::ControlDef def;
    def.kind = forms::Kind::CommandButton;
    def.name = QStringLiteral("ctrlbtn");
    def.caption = QStringLiteral("...");
    const forms::Control *frame = tagNo.container();
    def.top = (frame ? frame->top() : 0) + tagNo.top();
    def.left = tagNo.width() + 400;
    def.height = tagNo.height();
    def.width = 300;
    return def;
}

} // namespace

void AddTagNumberButton()
{
    forms::Form *dialog = state().dispatch.CurrentDialog;
    if (!dialog) return;
    for (forms::Control *control : dialog->controls()) {
        const QString name = control->name().toUpper();
        if (name == tagfields::Tag_no.toUpper()) {
            forms::Control *button = nullptr;
            step([&] { button = dialog->addControl(tagButtonRow(*control)); });
            if (!button) continue;
            // A tag number the host supplied read-only ("#TAG_NO") is not the person's to renumber: the host
            // would drop the new number while the status said "REN".
            step([&] { button->setEnabled(control->tag() == QLatin1String("x")); });
            step([&] { button->setVisible(true); });
            step([&] { button->setToolTipText(TranslateMod::Translate(QStringLiteral("Edit Tag Number"))); });
            step([&] { control->setEnabled(false); });
            step([&] { button->bringToFront(); });
            // The button keeps its own handling of the press; the edit runs first.
            step([&] { forms::installLeftButtonFilter(*button, [] { TagButtonLeftButtonDown(); }); });
            // A person at the keyboard renumbers with Space or Enter on the focused button.
            step([&] { forms::installKeyActivation(*button, [] { TagButtonLeftButtonDown(); }); });
        } else if (name == docfields::Regapp.toUpper() || name == docfields::Doc_id.toUpper()) {
            step([&] { control->setLeft(control->left() + 25); });
        } else if (name == QLatin1String("LABELX")) {
            step([&] { control->setAutoSize(true); });
        }
    }
}

void TagButtonLeftButtonDown()
{
    step([] { EditTagNumber(); });
}

} // namespace ZodeUtil
