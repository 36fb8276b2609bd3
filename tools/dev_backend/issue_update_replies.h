#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// The changes that an issue update body {"set": {...}, "remove": {...}} makes to the stored record, as SeedStore's
// update takes them (a null removes the field); none when the body is no object or either half is no object.
//   "remove": a true or a plain value clears the field; {"id": x} clears a to-one relation that names x; a list of
//   {"id": x} disconnects those entries of a to-many relation.
//   "set": a plain value replaces the field; {"id": x} links the record, a list of {"id": x} connects those not yet
//   connected. Links are written as {"$ref": collection, "id": x} for the fields named in `refs` (field to
//   collection), so that replies expand them, else as {"id": x}.
// "remove" is applied before "set", so a body that moves a relation from one record to another ends linked.
[[nodiscard]] std::optional<Json> issueUpdateChanges(const Json& stored, const Json& body, const Json& refs);

}  // namespace tessarel::devbackend
