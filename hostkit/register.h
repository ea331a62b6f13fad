#pragma once
// Registers every host component of the kit under its ProgID.

namespace hostkit {
void registerComponents();
}
