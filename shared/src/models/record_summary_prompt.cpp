/*
 * Reads a summary prompt from its JSON object through one field list.
 */
#include "shared/src/models/record_summary_prompt.h"

#include "platform/json/json_rules.h"

namespace tessarel {

namespace {

constexpr auto kRecordSummaryPromptFields =
    recordFields(field("name", &RecordSummaryPrompt::name, text), field("title", &RecordSummaryPrompt::title, text),
                 field("description", &RecordSummaryPrompt::description, text));

}  // namespace

RecordSummaryPrompt RecordSummaryPrompt::fromJson(const Json& object) {
  RecordSummaryPrompt prompt;
  // The object check runs before the fields are read, so a non-object throws and no half-filled
  // prompt is returned.
  readFields<kRecordSummaryPromptFields>(prompt, expectObject(object, "RecordSummaryPrompt"));
  return prompt;
}

}  // namespace tessarel
