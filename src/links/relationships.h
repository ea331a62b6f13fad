#pragma once
// Relationship instances written when a process line changes its tag number.
#include <QString>
#include <cstdint>

namespace ZodeUtil {

void WriteRelationshipInstances(const QString &keytag);
int16_t NextRelationshipId();

} // namespace ZodeUtil
