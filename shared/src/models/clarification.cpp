#include "shared/src/models/clarification.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// "source", the links and the dates are checked, not kept: the answer time only for its type, so a text that is no
// date is accepted there.
constexpr auto kClarificationFields = recordFields(
    field("id", &Clarification::id, text, {.required = true}),
    field("kind", &Clarification::kind, text, {.required = true}),
    field("severity", &Clarification::severity, text.orElse("info")),
    field("status", &Clarification::status, text, {.required = true}), checked("source", text),
    field("title", &Clarification::title, text, {.required = true}), field("context", &Clarification::context, text),
    field("interimAssumption", &Clarification::interimAssumption, text),
    field("options", &Clarification::options, textEntriesOfAnyValue),
    field("multiSelect", &Clarification::multiSelect, flag), field("answer", &Clarification::answer, text),
    checked("linkedLineItemUID", text), checked("linkedSheet", text), checked("createdAt", nonEmptyDate).required(),
    checked("updatedAt", nonEmptyDate).required(), checked("answeredAt", lenientDateText));

}  // namespace

Clarification Clarification::fromJson(const Json& object) {
  Clarification record;
  readFields<kClarificationFields>(record, expectObject(object, "clarification"));
  return record;
}

}  // namespace tessarel
