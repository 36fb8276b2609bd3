#pragma once

#include <optional>
#include <string>

#include "shared/src/models/base_model.h"

namespace tessarel {

// The AI model configuration carried inside a prompt. Its timestamps are neither read nor written.
class ModelSetting : public BaseModel {
 public:
  ModelSetting() = default;

  // "id", "name", "modelName" and "modelType" are required text; the costs any JSON number. Throws JsonTypeError.
  [[nodiscard]] static ModelSetting fromJson(const Json& object);
  // The four required keys always, the others when set.
  [[nodiscard]] Json toJson() const override;
  // All twelve keys, unset ones empty.
  [[nodiscard]] FieldMap toMap() const override;

  std::string name;
  std::string modelName;
  std::string modelType;
  std::optional<std::string> endpoint;
  std::optional<bool> useBedrock;
  std::optional<bool> useAzure;
  std::optional<std::string> region;
  std::optional<double> inputCostPerMillionTokens;
  std::optional<double> outputCostPerMillionTokens;
  std::optional<double> cachedInputCostPerMillionTokens;
  std::optional<double> cachedInputCreateCostPerMillionTokens;
};

}  // namespace tessarel
