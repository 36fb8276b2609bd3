/*
 * Converts a prompt to and from JSON through one field list, filling a default prompt whose values
 * stand in for absent keys.
 */
#include "shared/src/models/custom_prompt.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

constexpr auto kCustomPromptFields = recordFields(
    field("id", &CustomPrompt::id, text), field("name", &CustomPrompt::name, text),
    field("content", &CustomPrompt::content, text), field("createdAt", &CustomPrompt::createdAt, nonEmptyDate),
    field("updatedAt", &CustomPrompt::updatedAt, nonEmptyDate));

}  // namespace

// updatedAt copies createdAt instead of reading the clock again, so a new prompt has two equal
// times. This relies on createdAt being declared first.
CustomPrompt::CustomPrompt() : createdAt(localNow()), updatedAt(createdAt) {}

CustomPrompt CustomPrompt::fromJson(const Json& object) {
  CustomPrompt prompt;
  readFields<kCustomPromptFields>(prompt, expectObject(object, "CustomPrompt"));
  return prompt;
}

Json CustomPrompt::toJson() const { return writeFields<kCustomPromptFields>(*this); }

}  // namespace tessarel
