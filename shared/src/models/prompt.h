#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/base_model.h"

namespace tessarel {

class ModelSetting;

// A prompt the backend keeps by name, with the model configuration and sampling settings that go with it.
class Prompt : public BaseModel {
 public:
  Prompt() = default;

  // "id" and "name" are required text; "temperature" any JSON number; the token counts integers; "modelSetting" an
  // object. Throws JsonTypeError or DateFormatError and makes no prompt.
  [[nodiscard]] static Prompt fromJson(const Json& object);
  // "id" and "name" always, the set fields, then the dates.
  [[nodiscard]] Json toJson() const override;
  // All ten keys, unset ones empty.
  [[nodiscard]] FieldMap toMap() const override;

  std::string name;
  std::optional<std::string> content;
  std::shared_ptr<ModelSetting> modelSetting;
  std::optional<double> temperature;
  std::optional<std::int64_t> thinkingBudget;
  std::optional<std::int64_t> maxTokens;
};

}  // namespace tessarel
