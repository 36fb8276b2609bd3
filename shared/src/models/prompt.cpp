/*
 * Converts a stored prompt between JSON, its record form and a field map, with one field table
 * serving all three directions. The full ModelSetting type is included here because the header
 * only declares it and the table reads it as a nested record.
 */
#include "shared/src/models/prompt.h"

#include "shared/src/models/model_setting.h"
#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// Besides the id, only the name is marked required; the other members are optional or a pointer
// and may stay unset.
constexpr auto kPromptFields = recordFields(
    kRequiredId, field("name", &Prompt::name, text, {.required = true}), field("content", &Prompt::content, text),
    field("modelSetting", &Prompt::modelSetting, record<ModelSetting>),
    field("temperature", &Prompt::temperature, number), field("thinkingBudget", &Prompt::thinkingBudget, integer),
    field("maxTokens", &Prompt::maxTokens, integer), kDateFields);

}  // namespace

Prompt Prompt::fromJson(const Json& object) {
  Prompt prompt;
  readFields<kPromptFields>(prompt, expectObject(object, "Prompt"));
  return prompt;
}

Json Prompt::toJson() const { return writeFields<kPromptFields>(*this); }

FieldMap Prompt::toMap() const { return mapFields<kPromptFields>(*this); }

}  // namespace tessarel
