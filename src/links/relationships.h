#pragma once
// Relationship instances written when a process line changes its tag number.
#include <QString>
#include <cstdint>

namespace ZodeUtil {

// One type-95 row from the line to every component of its type-2 rows; a value without a fresh
// identifier gets no row.
void WriteRelationshipInstances(const QString &keytag);
// The largest identifier plus one. Raises when the largest cannot be read or leaves no room in 16 bits,
// rather than hand out an identifier that may already exist.
int16_t NextRelationshipId();

} // namespace ZodeUtil
