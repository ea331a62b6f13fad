#pragma once
// The host kit's built-in files (message catalogs, help pages) under ":/hostkit". The host kit is a static
// library, so its resources are registered by a call rather than by a static initialiser the linker may drop.

namespace hostkit {

// Registers the resources; safe to call any number of times.
void useResources();

} // namespace hostkit
