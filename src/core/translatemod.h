#pragma once
// Translation of user-visible texts and dialogs through the host application's translator.
// Depends on nothing else of entry/, so every subsystem can use it.
#include <QString>

namespace forms {
class Form;
}

namespace TranslateMod {

// Creates the application object if needed and initialises its translator; errors pass to the caller.
bool InitTranslation(const QString &code);
// The translated text, or the text unchanged when no translator is available or it fails.
QString Translate(const QString &text);
// Translates the dialog's captions and applies the host's fonts; errors pass to the caller.
bool TranslateDialog(forms::Form &dialog);

} // namespace TranslateMod
