#pragma once
// The host's tag-number object: the settings a dialog makes, the tag-number prompt, and what it reads back.
#include "host/projectdb.h"

namespace hostkit {

// A tag-number object working on the given open project; the project must outlive it.
host::TagNumberObjectPtr makeTagNumberObject(host::ProjectDB &db);

} // namespace hostkit
