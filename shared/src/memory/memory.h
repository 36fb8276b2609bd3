#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The scopes a memory lives in: the signed-in user's own, the company's shared ones, one assessment's.
enum class MemoryScope : std::uint8_t { user, company, assessment };

// "user", "company", "assessment": sent as "scope".
[[nodiscard]] std::string memoryScopeValue(MemoryScope scope);
// "My Memory", "Company Memory", "Assessment Memory".
[[nodiscard]] std::string memoryScopeLabel(MemoryScope scope);
// "MemoryScope.user", as a family member's name prints it.
[[nodiscard]] std::string toString(MemoryScope scope);

// A named markdown note that the backend agent keeps as standing context. Optional texts absent on the wire are
// held as "". Immutable once read.
struct Memory {
  friend bool operator==(const Memory&, const Memory&) = default;

  // Strict: "uid", "name" and "content" must be texts that are not blank ("Memory.<key> must be a non-empty
  // string"), kept untrimmed; "createdAt" and "updatedAt" such texts that are ISO-8601 ("Memory.<key> must be an
  // ISO-8601 timestamp"); the optional texts absent, null or text ("Memory.<key> must be a string when present").
  // Each failure is a FormatError; a value that is no object a JsonTypeError.
  [[nodiscard]] static Memory fromJson(const Json& value);
  // All ten keys, the optional texts as held, the timestamps in UTC.
  [[nodiscard]] Json toJson() const;

  std::string uid;
  std::string name;
  std::string description;
  std::string content;
  std::string userUid;
  std::string boardUid;
  std::string assessmentUid;
  std::string category;
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  DateTime updatedAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
};

// Which memories one list holds: a scope and, for the assessment scope, the assessment's uid.
struct MemoryQuery {
  friend bool operator==(const MemoryQuery&, const MemoryQuery&) = default;

  MemoryScope scope = MemoryScope::user;
  std::optional<std::string> assessmentUid;
};

// "(MemoryScope.assessment, asm-1)"; "none" for no uid.
[[nodiscard]] std::string toString(const MemoryQuery& query);

}  // namespace tessarel

template <>
struct std::hash<tessarel::MemoryQuery> {
  [[nodiscard]] std::size_t operator()(const tessarel::MemoryQuery& query) const {
    const std::size_t uid = query.assessmentUid ? std::hash<std::string>()(*query.assessmentUid) : 0x9e3779b9U;
    return uid * 31 + static_cast<std::size_t>(query.scope);
  }
};
