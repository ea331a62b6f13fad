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
// The largest identifier plus one. The kind of database chooses the query for the largest; where that
// query cannot answer (its 16-bit conversion overflows past 32767, the database lacks its function) the
// identifiers are read and compared here, so identifiers stay unique beyond the 16-bit range. Raises when
// the largest cannot be read at all, rather than hand out an identifier that may already exist.
int64_t NextRelationshipId();

} // namespace ZodeUtil
