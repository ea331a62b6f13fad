#include "core/state.h"

namespace ZodeUtil {

LibraryState &state()
{
    static LibraryState s;
    return s;
}

void resetState() { state() = LibraryState{}; }

} // namespace ZodeUtil
