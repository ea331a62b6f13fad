#pragma once
// A project at plant scale, for measuring: the project's own top-level items copied over and over, each copy
// with a keytag of its own, its tag register row, its fields, and a tag number made unique by a running number.
#include "hostkit/projectdb.h"

#include <QString>

namespace hostkit {

// Adds count components to the open project in one transaction (nothing is added on failure). The copies
// follow the items they copy in the listing's order, and GetNextID goes on after the last keytag given.
bool addGeneratedComponents(ProjectDatabase &db, int count, QString *error);

} // namespace hostkit
