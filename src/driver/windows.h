#pragma once
// The library's own windows that a dialog opens (the stream manager, the document register), reached by
// themselves for screenshots: the one object of each, kept for the life of the library.
#include "forms/form.h"

namespace driver {

forms::Form &streamManager();
forms::Form &documentRegister();

} // namespace driver
