/*
 * Turns backend JSON into Memory values and back, and gives the memory scopes and queries their
 * texts. Reading goes through three small field readers that put the failing key into the error
 * message, so fromJson itself is only a mapping of keys to members. Nothing is kept between calls.
 */
#include "shared/src/memory/memory.h"

#include <array>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Indexed by the numeric value of MemoryScope, as is the label table below, so both must follow
// the enum's order: assessment is 2 and gives "assessment" and "Assessment Memory". A new scope
// needs an entry in each; at() throws std::out_of_range for a value beyond the table.
constexpr std::array<const char*, 3> kMemoryScopeValues = {"user", "company", "assessment"};
constexpr std::array<const char*, 3> kMemoryScopeLabels = {"My Memory", "Company Memory", "Assessment Memory"};

std::string memoryRequiredString(const Json& object, const std::string& key) {
  const Json* value = findValue(object, key);
  // The type test must come before get_ref, which throws the JSON library's own error on a value
  // that is not a string. Trimming serves the test only: "  " is refused, while " a " is returned
  // with its spaces.
  if (value == nullptr || !value->is_string() || trimText(value->get_ref<const std::string&>()).empty()) {
    throw FormatError("Memory." + key + " must be a non-empty string");
  }
  return value->get<std::string>();
}

std::string memoryOptionalString(const Json& object, const std::string& key) {
  const Json* value = findValue(object, key);
  if (value == nullptr) return {};
  if (!value->is_string()) throw FormatError("Memory." + key + " must be a string when present");
  return value->get<std::string>();
}

DateTime memoryRequiredDateTime(const Json& object, const std::string& key) {
  const std::string text = memoryRequiredString(object, key);
  // A blank or missing timestamp has already failed above with the non-empty message; only text
  // that does not parse gets here, and its date error is rethrown as a FormatError that names the
  // key.
  try {
    return DateTime::parse(text);
  } catch (const DateFormatError&) {
    throw FormatError("Memory." + key + " must be an ISO-8601 timestamp");
  }
}

}  // namespace

std::string memoryScopeValue(MemoryScope scope) { return kMemoryScopeValues.at(static_cast<std::size_t>(scope)); }

std::string memoryScopeLabel(MemoryScope scope) { return kMemoryScopeLabels.at(static_cast<std::size_t>(scope)); }

std::string toString(MemoryScope scope) { return "MemoryScope." + memoryScopeValue(scope); }

Memory Memory::fromJson(const Json& value) {
  const Json& object = expectObject(value, "Memory");
  // Braced initializers run in the order written, so with several bad fields the first one listed
  // decides the error: a blank name is reported before a malformed createdAt.
  return Memory{.uid = memoryRequiredString(object, "uid"),
                .name = memoryRequiredString(object, "name"),
                .description = memoryOptionalString(object, "description"),
                .content = memoryRequiredString(object, "content"),
                .userUid = memoryOptionalString(object, "user_uid"),
                .boardUid = memoryOptionalString(object, "board_uid"),
                .assessmentUid = memoryOptionalString(object, "assessment_uid"),
                .category = memoryOptionalString(object, "category"),
                .createdAt = memoryRequiredDateTime(object, "createdAt"),
                .updatedAt = memoryRequiredDateTime(object, "updatedAt")};
}

Json Memory::toJson() const {
  // The keys mix two styles, snake case for the uids and camel case for the timestamps, and must
  // stay identical to those fromJson reads.
  return Json{{"uid", uid},
              {"name", name},
              {"description", description},
              {"content", content},
              {"user_uid", userUid},
              {"board_uid", boardUid},
              {"assessment_uid", assessmentUid},
              {"category", category},
              {"createdAt", createdAt.toIso8601Utc()},
              {"updatedAt", updatedAt.toIso8601Utc()}};
}

std::string toString(const MemoryQuery& query) {
  return "(" + toString(query.scope) + ", " + query.assessmentUid.value_or("none") + ")";
}

}  // namespace tessarel
