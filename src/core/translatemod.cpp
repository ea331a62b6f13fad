/*
 * Hands texts and dialogs to a translator reached through one application object that is kept in
 * the shared state. InitTranslation and TranslateDialog create that object on demand and throw
 * when it offers no translator, while Translate only uses an object that already exists.
 */
#include "core/translatemod.h"

#include "automation/registry.h"
#include "core/state.h"
#include "host/progids.h"

namespace TranslateMod {

using ZodeUtil::state;

static host::ApplicationPtr &app() { return state().entry.TranslateApp; }

// A created object of another type leaves app() null, so this throws and a later call tries again.
static void ensureApp()
{
    if (!app()) {
        auto object = automation::createObject(host::progid::Application);
        app() = std::dynamic_pointer_cast<host::Application>(object);
        if (!app()) throw automation::AutomationError::notSupported();
    }
}

bool InitTranslation(const QString &code)
{
    ensureApp();
    auto translator = app()->Translate();
    if (!translator) throw automation::AutomationError::notSet();
    translator->Init(code);
    return true;
}

QString Translate(const QString &text)
{
    try {
        if (!app()) return text;
        auto translator = app()->Translate();
        if (!translator) return text;
        QString t = text;
        return translator->Qm_Msg(t);
    } catch (const automation::AutomationError &) {
        return text;
    }
}

bool TranslateDialog(forms::Form &dialog)
{
    ensureApp();
    auto translator = app()->Translate();
    if (!translator) throw automation::AutomationError::notSet();
    translator->TranslateForm(dialog);
    app()->UpdateFonts(dialog);
    return true;
}

} // namespace TranslateMod
