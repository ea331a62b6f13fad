#pragma once
// Relationship instances written when a process line changes its tag number.
#include <QString>
#include <cstdint>

namespace ZodeUtil {

// Ignored: every step that fails is skipped (a value without a fresh identifier gets no row).
// Raised: the first failure of a query or an insert ends the call with an error, so that a save writing
// the rows in a transaction can undo them all instead of losing a relationship without a word.
enum class RelationshipFailures { Ignored, Raised };

// One type-95 row from the line to every component of its type-2 rows.
void WriteRelationshipInstances(const QString &keytag, RelationshipFailures failures = RelationshipFailures::Ignored);
// The largest identifier plus one. Raises when the largest cannot be read or leaves no room in 16 bits,
// rather than hand out an identifier that may already exist.
int16_t NextRelationshipId();

} // namespace ZodeUtil
