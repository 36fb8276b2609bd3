#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/src/models/base_model.h"

namespace tessarel {

// One call of an AI model that the backend made for a record, as the backend reports it. "deletedAt" is
// neither read nor written.
class Usage : public BaseModel {
 public:
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  Usage(const Usage&) = default;
  Usage(Usage&&) noexcept;
  Usage& operator=(const Usage&) = default;
  Usage& operator=(Usage&&) noexcept = default;
  ~Usage() override;
  Usage() = default;
  explicit Usage(std::optional<std::string> id) : BaseModel(std::move(id)) {}

  // "id" must be text; token counts take integers only, the reals any number, texts text; "createdAt" and
  // "updatedAt" ISO-8601. Throws JsonTypeError or DateFormatError.
  [[nodiscard]] static Usage fromJson(const Json& object);
  // "id" always, then every set field; "reasoning" last, after the dates.
  [[nodiscard]] Json toJson() const override;
  // Fifteen keys, set or not; no "deletedAt".
  [[nodiscard]] FieldMap toMap() const override;

  std::optional<std::int64_t> cacheCreationInputTokens;
  std::optional<std::int64_t> cacheReadInputTokens;
  std::optional<std::int64_t> inputTokens;
  std::optional<std::int64_t> outputTokens;
  std::optional<std::int64_t> maxTokens;
  std::optional<std::int64_t> thinkingBudget;
  std::optional<double> duration;
  std::optional<double> cost;
  std::optional<double> temperature;
  std::optional<std::string> taskType;
  std::optional<std::string> modelName;
  std::optional<std::string> reasoning;
};

}  // namespace tessarel
