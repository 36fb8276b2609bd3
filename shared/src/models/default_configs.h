#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "shared/src/models/base_model.h"

namespace tessarel {

class HttpClientWrapper;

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

  // GET "/go-api/default-configs/<country>" through `httpClient`, else the signed-in user's client; none when the
  // backend has no defaults for the country (404). Every other failure passes through; cancelling `cancellation`
  // aborts the request.
  [[nodiscard]] static platform::Future<std::optional<DefaultConfigs>> getByCountry(
      std::string country, std::shared_ptr<HttpClientWrapper> httpClient = nullptr,
      platform::CancellationToken cancellation = {});
  // The passed client, else the signed-in user's one from the global provider container (StateError without one).
  [[nodiscard]] static platform::Future<std::shared_ptr<HttpClientWrapper>> sharedHttpClient(
      std::shared_ptr<HttpClientWrapper> httpClient = nullptr);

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
