/*
 * Reads, writes and maps a usage record through one field table, so the three agree on keys and
 * types. A new field needs its entry in that table; the methods themselves stay as they are.
 */
#include "shared/src/models/usage.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// "deletedAt" is neither read nor written; "reasoning" is written after the dates but mapped before them.
constexpr auto kUsageFields = recordFields(
    kRequiredId, field("cacheCreationInputTokens", &Usage::cacheCreationInputTokens, integer),
    field("cacheReadInputTokens", &Usage::cacheReadInputTokens, integer),
    field("inputTokens", &Usage::inputTokens, integer), field("outputTokens", &Usage::outputTokens, integer),
    field("maxTokens", &Usage::maxTokens, integer), field("thinkingBudget", &Usage::thinkingBudget, integer),
    field("duration", &Usage::duration, number), field("cost", &Usage::cost, number, {.mapAfter = "maxTokens"}),
    field("temperature", &Usage::temperature, number), field("taskType", &Usage::taskType, text),
    field("modelName", &Usage::modelName, text),
    field("createdAt", &Usage::createdAt, date, {.merge = Merge::never, .mapAfter = "reasoning"}),
    field("updatedAt", &Usage::updatedAt, date, {.merge = Merge::never, .mapAfter = "createdAt"}),
    field("reasoning", &Usage::reasoning, text));

}  // namespace

Usage Usage::fromJson(const Json& object) {
  Usage usage;
  // The object is checked before any field is read. If a read throws, the local record is dropped
  // and the caller never sees a half-filled one.
  readFields<kUsageFields>(usage, expectObject(object, "Usage"));
  return usage;
}

Json Usage::toJson() const { return writeFields<kUsageFields>(*this); }

FieldMap Usage::toMap() const { return mapFields<kUsageFields>(*this); }

// The noexcept matters: a growing std::vector moves its elements only if that cannot throw, and
// would otherwise copy every text of this copyable type.
Usage::Usage(Usage&&) noexcept = default;
Usage::~Usage() = default;

}  // namespace tessarel
