#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/base_model.h"

namespace tessarel {

// The backend's default pricing and tax settings for one country.
class DefaultConfigs : public BaseModel {
 public:
  DefaultConfigs() = default;
  DefaultConfigs(std::optional<std::string> id, std::string country)
      : BaseModel(std::move(id)), country(std::move(country)) {}

  // "id" and "country" must be text; the rates any JSON number; the texts text; the dates ISO-8601. Throws
  // JsonTypeError or DateFormatError and makes no record.
  [[nodiscard]] static DefaultConfigs fromJson(const Json& object);
  // "id" and "country" always, the set rates and texts, then the dates.
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  std::string country;
  std::optional<double> labourRate;
  std::optional<double> marginRate;
  std::optional<double> materialRate;
  std::optional<double> taxRate;  // a fraction
  std::optional<std::string> taxName;
  std::optional<std::string> currency;
  std::optional<std::string> currencySymbol;
};

}  // namespace tessarel
