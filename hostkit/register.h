#pragma once
// Registers every host component of the kit under its ProgID, and installs its help viewer.

namespace hostkit {
void registerComponents();
}
