#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/models/integration_settings.h"

namespace tessarel {

// The settings of an integration that none of the four kinds claims, read leniently: "customSettings" only when it
// is an object, "updatedAt" only when it is text that parses; the other flags and texts strictly. Every key beyond
// the eight shared ones is kept and written back before them. Immutable.
class GenericIntegrationSettings final : public IntegrationSettings {
 public:
  // `fallbackId` fills "integrationId" when the object has none; the id kept is trimmed either way.
  [[nodiscard]] static GenericIntegrationSettings fromJson(const Json& object, std::string_view fallbackId);

  [[nodiscard]] const Json& extraFields() const { return extraFields_; }
  [[nodiscard]] Json toJson() const override;

 private:
  GenericIntegrationSettings(Fields fields, Json extraFields)
      : IntegrationSettings(std::move(fields)), extraFields_(std::move(extraFields)) {}

  Json extraFields_ = Json::object();
};

// The settings record of the kind that the id names: the given id, else the object's "integrationId" (text or
// null), trimmed and compared in lower case ("fergus", "xero", "quickbooks", "myob"); any other id gives
// GenericIntegrationSettings with the trimmed id as its fallback. Throws the kind's decoding errors.
[[nodiscard]] std::shared_ptr<const IntegrationSettings> integrationSettingsFromJson(
    const Json& object, const std::optional<std::string>& integrationId = std::nullopt);

}  // namespace tessarel
