#include "shared/src/models/usage.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

template <class Self, class Visit>
void Usage::visitFields(Self& self, Visit&& visit) {
  visit("cacheCreationInputTokens", self.cacheCreationInputTokens);
  visit("cacheReadInputTokens", self.cacheReadInputTokens);
  visit("inputTokens", self.inputTokens);
  visit("outputTokens", self.outputTokens);
  visit("maxTokens", self.maxTokens);
  visit("thinkingBudget", self.thinkingBudget);
  visit("duration", self.duration);
  visit("cost", self.cost);
  visit("temperature", self.temperature);
  visit("taskType", self.taskType);
  visit("modelName", self.modelName);
}

Usage Usage::fromJson(const Json& object) {
  expectObject(object, "Usage");
  Usage usage(requireString(object, "id"));
  visitFields(usage, [&object](const char* key, auto& field) { readField(object, key, field); });
  readField(object, "reasoning", usage.reasoning);
  readField(object, "createdAt", usage.createdAt);
  readField(object, "updatedAt", usage.updatedAt);
  return usage;
}

Json Usage::toJson() const {
  Json object = {{"id", jsonOrNull(id)}};
  visitFields(*this, [&object](const char* key, const auto& field) { writeField(object, key, field); });
  writeField(object, "createdAt", createdAt);
  writeField(object, "updatedAt", updatedAt);
  writeField(object, "reasoning", reasoning);
  return object;
}

FieldMap Usage::toMap() const {
  return {{"id", fieldValue(id)},
          {"cacheCreationInputTokens", fieldValue(cacheCreationInputTokens)},
          {"cacheReadInputTokens", fieldValue(cacheReadInputTokens)},
          {"inputTokens", fieldValue(inputTokens)},
          {"outputTokens", fieldValue(outputTokens)},
          {"maxTokens", fieldValue(maxTokens)},
          {"cost", fieldValue(cost)},
          {"thinkingBudget", fieldValue(thinkingBudget)},
          {"duration", fieldValue(duration)},
          {"temperature", fieldValue(temperature)},
          {"taskType", fieldValue(taskType)},
          {"modelName", fieldValue(modelName)},
          {"reasoning", fieldValue(reasoning)},
          {"createdAt", fieldValue(createdAt)},
          {"updatedAt", fieldValue(updatedAt)}};
}

}  // namespace tessarel
