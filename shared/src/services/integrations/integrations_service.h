#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "shared/src/models/export_response.h"
#include "shared/src/models/fergus_records.h"
#include "shared/src/models/integration_settings.h"
#include "shared/src/models/integrations/export_request.h"
#include "shared/src/models/integrations/fergus_auth.h"

namespace tessarel {

class HttpClientWrapper;

// A Fergus customer to create; the optional texts are sent only when given.
struct FergusCustomerDraft {
  std::string customerFullName;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> company;
  std::optional<std::string> email;
  std::optional<std::string> phone;
};

// A Fergus site to create; "address1" is always sent, the rest only when given.
struct FergusSiteDraft {
  std::string name;
  std::string streetAddress;
  std::optional<std::string> city;
  std::optional<std::string> postcode;
  std::optional<std::string> firstName;
  std::optional<std::string> lastName;
  std::optional<std::string> company;
};

// The one REST client of the backend's integrations under Config::goRestUrl + "/go-api/integrations": the
// integrations and their accounts (instances; the instance operations and the connection test address "fergus"),
// exports of an assessment, and the Fergus lookups and creates. Every call goes through the signed-in user's
// HttpClientWrapper with its default retries and time-out, is logged ("... successfully" with the duration in whole
// milliseconds) and timed, and a failure is recorded once with CentralizedErrorHandler::handleApiError and passed
// on unchanged: the HTTP client's own errors (every status outside 2xx) and the decoding errors of the answer. Any
// 2xx is the answer. Ids go into the path percent-encoded as one segment, query values form-encoded. Holds nothing
// but its client; main loop only.
class IntegrationsService {
 public:
  static constexpr int kLookupPageSize = 50;

  explicit IntegrationsService(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // "integrations" (absent: none), each read by its own "integrationId".
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<const IntegrationSettings>>> listIntegrations() const;
  // "instances" (absent: none), each read as the kind of `integrationId`, whatever its own id says.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<const IntegrationSettings>>> listInstances(
      std::string integrationId) const;
  [[nodiscard]] platform::Future<void> createInstance(std::string displayName, FergusAuth auth,
                                                      std::optional<Json> customSettings = std::nullopt) const;
  [[nodiscard]] platform::Future<void> updateInstance(std::string instanceId, std::optional<std::string> displayName,
                                                      FergusAuth auth,
                                                      std::optional<Json> customSettings = std::nullopt) const;
  [[nodiscard]] platform::Future<void> deleteInstance(std::string instanceId) const;
  [[nodiscard]] platform::Future<void> setDefaultInstance(std::string instanceId) const;
  [[nodiscard]] platform::Future<void> disable(std::string integrationId) const;
  // The answer's "success" (absent: false); any failure is recorded and gives false. Never fails.
  [[nodiscard]] platform::Future<bool> testConnection() const;
  // The answer read as the kind of `integrationId` (exact: "fergus", "xero", "quickbooks", "myob"; any other as
  // Fergus); one whose "success" is false is still an answer.
  [[nodiscard]] platform::Future<std::shared_ptr<const ExportResponse>> exportAssessment(
      std::string integrationId, std::shared_ptr<const ExportRequest> request) const;
  [[nodiscard]] platform::Future<std::shared_ptr<const ExportResponse>> exportWithInstance(
      std::string integrationId, std::string instanceId, std::shared_ptr<const ExportRequest> request) const;

  // One page of 50 from `offset` (the number already loaded); "search" and "instanceId" only when not empty.
  [[nodiscard]] platform::Future<FergusCustomerListResponse> getFergusCustomers(
      std::optional<std::string> instanceId, std::int64_t offset,
      std::optional<std::string> search = std::nullopt) const;
  [[nodiscard]] platform::Future<FergusSiteListResponse> getFergusSites(
      std::optional<std::string> instanceId, std::int64_t offset,
      std::optional<std::string> search = std::nullopt) const;
  [[nodiscard]] platform::Future<FergusJobListResponse> getFergusJobsByCustomer(
      std::int64_t customerId, std::optional<std::string> instanceId, std::int64_t offset,
      std::optional<std::string> search = std::nullopt) const;
  // The created record of the answer's "customer", "site" or "job" (missing: the decoding error).
  [[nodiscard]] platform::Future<FergusCustomer> createFergusCustomer(
      FergusCustomerDraft draft, std::optional<std::string> instanceId = std::nullopt) const;
  [[nodiscard]] platform::Future<FergusSite> createFergusSite(
      FergusSiteDraft draft, std::optional<std::string> instanceId = std::nullopt) const;
  [[nodiscard]] platform::Future<FergusJob> createFergusJob(std::string title, std::string description,
                                                            std::int64_t customerId, std::int64_t siteId,
                                                            std::optional<std::string> instanceId = std::nullopt) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

// A new service around each HTTP client of httpClientControllerProvider, which it watches. Kept for the life of the
// container; a failed client is not retried (the next sign-in builds one anew).
[[nodiscard]] platform::Future<std::shared_ptr<IntegrationsService>> loadIntegrationsService(platform::Ref ref);
extern const platform::FutureProvider<std::shared_ptr<IntegrationsService>> integrationsServiceProvider;

}  // namespace tessarel
