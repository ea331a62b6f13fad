#pragma once
// The browser's texts in the host language, through the host kit's message catalog.
#include "hostkit/translator.h"

namespace browser {

inline QString uiText(const QString &english) { return hostkit::sharedTranslator()->tr(english); }

} // namespace browser
