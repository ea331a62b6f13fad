#pragma once
// Qt keeps per-user runtime files in XDG_RUNTIME_DIR. Where the session sets none (a container, CI, a
// service), Qt falls back to a folder of its own and warns on every run; the host kit's programs prepare that
// folder themselves, private to the user as the runtime folder must be, and say so only when they cannot.

namespace hostkit {

// Call before the application object exists. Leaves a set XDG_RUNTIME_DIR alone.
void prepareRuntimeDir();

} // namespace hostkit
