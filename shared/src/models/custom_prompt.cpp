#include "shared/src/models/custom_prompt.h"

#include "platform/json/json_rules.h"

namespace tessarel {

namespace {

constexpr auto kCustomPromptFields =
    recordFields(field("id", &CustomPrompt::id, text), field("name", &CustomPrompt::name, text),
                 field("content", &CustomPrompt::content, text), field("createdAt", &CustomPrompt::createdAt, text),
                 field("updatedAt", &CustomPrompt::updatedAt, text));

}  // namespace

CustomPrompt CustomPrompt::fromJson(const Json& object) {
  CustomPrompt prompt;
  readFields<kCustomPromptFields>(prompt, expectObject(object, "CustomPrompt"));
  return prompt;
}

}  // namespace tessarel
