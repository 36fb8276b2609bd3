#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/integrations/export_request.h"
#include "shared/src/models/integrations/fergus_auth.h"
#include "shared/src/providers/integrations/integrations_state.h"

namespace tessarel {

class IntegrationsService;

// Changes the shared integrations picture, always through the IntegrationsService that integrationsServiceProvider
// holds at the start of each operation. Every operation but testConnection sets the loading flag and clears the
// error first; operations do not exclude each other, so the last write wins. The exports and changes record a
// failure as the state's error (its text form) and raise it unchanged; a cancellation is neither logged nor
// recorded. Lives as long as its container; main loop only.
class IntegrationsController : public platform::Notifier<IntegrationsState>,
                               public std::enable_shared_from_this<IntegrationsController> {
 public:
  [[nodiscard]] IntegrationsState build() override { return {}; }

  // Lists the integrations and the accounts of each configured one; an integration whose account listing fails
  // falls back to its own record (warning "Failed to list instances for <id>, using default"), keeping the accounts
  // already listed. A failed list keeps the previous map and sets the error. Never fails.
  [[nodiscard]] platform::Future<void> loadIntegrations();
  // The answer, also kept in lastExports under the integration id (with ":" and the instance id for an account).
  [[nodiscard]] platform::Future<std::shared_ptr<const ExportResponse>> exportViaIntegration(
      std::string integrationId, std::shared_ptr<const ExportRequest> request);
  [[nodiscard]] platform::Future<std::shared_ptr<const ExportResponse>> exportViaInstance(
      std::string integrationId, std::string instanceId, std::shared_ptr<const ExportRequest> request);
  // Each change, once the backend took it, loads the integrations again to completion.
  [[nodiscard]] platform::Future<void> createInstance(std::string displayName, FergusAuth auth,
                                                      std::optional<Json> customSettings = std::nullopt);
  [[nodiscard]] platform::Future<void> updateInstance(std::string instanceId, std::optional<std::string> displayName,
                                                      FergusAuth auth,
                                                      std::optional<Json> customSettings = std::nullopt);
  [[nodiscard]] platform::Future<void> deleteInstance(std::string instanceId);
  [[nodiscard]] platform::Future<void> setDefaultInstance(std::string instanceId);
  [[nodiscard]] platform::Future<void> disableIntegration(std::string integrationId);
  // The Fergus connection test; leaves the state alone and never fails (false on any failure).
  [[nodiscard]] platform::Future<bool> testConnection();

  // For the operations' coroutines.
  [[nodiscard]] platform::Future<std::shared_ptr<IntegrationsService>> readService();
  // Publishes a change of the integrations to the change hub (record_kinds::integration).
  void publishChanged();
};

// Created once and kept while the application runs, whether or not a screen watches it.
extern const platform::NotifierProvider<IntegrationsController> integrationsControllerProvider;

// "integrationProvider(<id>)": the default account of the id, else its first, else none; follows the state.
[[nodiscard]] std::shared_ptr<const Integration> integrationFor(platform::Ref& ref, const std::string& integrationId);
extern const platform::ProviderFamily<std::shared_ptr<const Integration>, std::string> integrationProvider;

}  // namespace tessarel
