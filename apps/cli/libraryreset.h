#pragma once
// The library keeps its dialogs (Qt objects) in its module state; they must go while the application
// object still exists. Declare one right after the application object.
#include <ComponentDialogs/entry/componentdialogs.h>

namespace cli {

struct LibraryReset {
    LibraryReset() = default;
    LibraryReset(const LibraryReset &) = delete;
    LibraryReset &operator=(const LibraryReset &) = delete;
    ~LibraryReset() { ComponentDialogs::releaseDialogs(); }
};

} // namespace cli
