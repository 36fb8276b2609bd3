/*
 * Runs the integration operations as coroutines and writes their results into IntegrationsState.
 * The operation methods are thin: they hand shared_from_this() and their arguments to a file-local
 * coroutine, which awaits the service and then updates the state. Those coroutines put the work
 * that can fail in an inner coroutine and take its outcome through platform::failureOf, so failure
 * handling sits in one place after it. Changes finish by publishing and reloading the list, while
 * exports store their answer under a key. Since other operations may run during a wait, mounted()
 * is tested and the state read afresh before a write.
 */
#include "shared/src/providers/integrations/integrations_controller.h"

#include <exception>
#include <functional>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/services/integrations/integration_registry.h"
#include "shared/src/services/integrations/integrations_service.h"

namespace tessarel {

namespace {

using Controller = std::shared_ptr<IntegrationsController>;
using Service = std::shared_ptr<IntegrationsService>;
using ExportAnswer = std::shared_ptr<const ExportResponse>;

constexpr const char* kFergusIntegrationId = "fergus";

std::string integrationsFailureText(const std::exception_ptr& failure) { return describeException(failure).text; }

LogProperties withFailure(LogProperties properties, const std::exception_ptr& failure) {
  properties.emplace_back("error", integrationsFailureText(failure));
  properties.emplace_back("stackTrace", "");
  return properties;
}

// Records a failure of an operation that started loading: logged, then the state not loading with its text.
void recordIntegrationsFailure(const Controller& self, const std::string& message, LogProperties properties,
                               const std::exception_ptr& failure) {
  logError(message, withFailure(std::move(properties), failure));
  // Loading ends and the error is set in one new state, while the maps stay, so a failed reload
  // does not empty the list.
  if (self->mounted()) self->setState(self->state().copyWith(false, integrationsFailureText(failure)));
}

void startIntegrationsLoading(const Controller& self) {
  if (self->mounted()) self->setState(self->state().copyWith(true));
}

// The descriptor of the record under `integrationId` at the end of its id's list; none for an id without a builder.
void appendIntegration(IntegrationsMap& map, const std::string& integrationId,
                       std::shared_ptr<const IntegrationSettings> settings) {
  std::shared_ptr<const Integration> integration = IntegrationRegistry::build(integrationId, std::move(settings));
  if (!integration) return;
  // The list is chosen by the built integration's own id, not by the argument, so accounts are
  // grouped by what the registry made of the record.
  const std::string id(integration->id());
  // A linear search keeps ids in order of first appearance: records of a, b, a give a with two
  // entries, then b with one.
  for (auto& [listedId, list] : map) {
    if (listedId == id) {
      list.push_back(std::move(integration));
      return;
    }
  }
  map.emplace_back(id, IntegrationList{std::move(integration)});
}

// self is taken by value: the shared pointer in the coroutine's frame keeps the controller alive
// across each wait, even if it is unmounted meanwhile.
platform::Future<void> integrationsLoading(Controller self) {
  startIntegrationsLoading(self);
  // The lambda captures nothing and receives self as a parameter, because parameters are kept in
  // the coroutine's frame while captures would die with the temporary lambda at the end of this
  // statement.
  platform::Future<void> attempt = [](Controller self) -> platform::Future<void> {
    platform::Future<Service> reading = self->readService();
    const Service service = co_await reading;
    platform::Future<std::vector<std::shared_ptr<const IntegrationSettings>>> listing = service->listIntegrations();
    const auto listed = co_await listing;
    // The map is built aside and handed over whole at the end, so watchers do not see a
    // half-filled list and a failure midway leaves the old one.
    IntegrationsMap map;
    for (const auto& record : listed) {
      if (!record->isConfigured()) continue;
      std::exception_ptr instancesFailure;
      try {
        platform::Future<std::vector<std::shared_ptr<const IntegrationSettings>>> instancesListing =
            service->listInstances(record->integrationId());
        const auto instances = co_await instancesListing;
        for (const auto& instance : instances) appendIntegration(map, instance->integrationId(), instance);
      } catch (...) {
        instancesFailure = std::current_exception();
      }
      // An empty answer adds nothing: a configured integration without accounts is then absent
      // from the map, as the fallback below serves failures only.
      if (!instancesFailure) continue;
      // A cancelled load must stop as a whole; treating it as a failed listing would go on to the
      // next record and publish fallback entries.
      if (platform::isCancellation(instancesFailure)) std::rethrow_exception(instancesFailure);
      logWarning("Failed to list instances for " + record->integrationId() + ", using default",
                 {{"error", integrationsFailureText(instancesFailure)}});
      appendIntegration(map, record->integrationId(), record);
    }
    std::size_t total = 0;
    for (const auto& [id, list] : map) total += list.size();
    logInfo("Loaded integrations",
            {{"providers", std::to_string(map.size())}, {"totalInstances", std::to_string(total)}});
    if (self->mounted()) self->setState(self->state().copyWith(false, std::nullopt, std::move(map)));
  }(self);
  // Cancellation::returned makes failureOf hand back a cancellation like any other failure instead
  // of raising it, so the code below can tell them apart.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure)) co_return;
  recordIntegrationsFailure(self, "Failed to load integrations", {}, failure);
}

struct ExportDestination {
  std::string integrationId;
  std::optional<std::string> instanceId;
};

// Exports once and returns the service's answer. An answer whose success() is false is still an
// answer: it is logged and kept in lastExports, and only an exception takes the failure path. The
// request must not be null, since its assessment id is read before the work starts.
platform::Future<ExportAnswer> assessmentExportingVia(Controller self, ExportDestination target,
                                                      std::shared_ptr<const ExportRequest> request) {
  startIntegrationsLoading(self);
  LogProperties properties{{"integrationId", target.integrationId}};
  if (target.instanceId) properties.emplace_back("instanceId", *target.instanceId);
  properties.emplace_back("assessmentId", request->assessmentId());
  platform::Future<ExportAnswer> attempt = [](Controller self, ExportDestination target,
                                              std::shared_ptr<const ExportRequest> request,
                                              LogProperties properties) -> platform::Future<ExportAnswer> {
    platform::Future<Service> reading = self->readService();
    const Service service = co_await reading;
    platform::Future<ExportAnswer> exporting =
        target.instanceId ? service->exportWithInstance(target.integrationId, *target.instanceId, request)
                          : service->exportAssessment(target.integrationId, request);
    ExportAnswer answer = co_await exporting;
    LogProperties logged = properties;
    logged.emplace_back("success", answer->success() ? "true" : "false");
    logInfo(target.instanceId ? "Exported via integration instance" : "Exported via integration", logged);
    if (self->mounted()) {
      // The map is copied from the state after the wait, not before it, so answers stored by other
      // exports meanwhile survive. Only this key is replaced: for "fergus" and "7" it is
      // "fergus:7".
      LastExports exports = self->state().lastExports();
      exports[IntegrationsState::exportKey(target.integrationId, target.instanceId)] = answer;
      self->setState(self->state().copyWith(false, std::nullopt, std::nullopt, std::move(exports)));
    }
    co_return answer;
  }(self, target, request, properties);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::isCancellation(failure)) {
    recordIntegrationsFailure(
        self, target.instanceId ? "Failed to export via integration instance" : "Failed to export via integration",
        properties, failure);
  }
  std::rethrow_exception(failure);
}

using IntegrationsServiceCall = std::function<platform::Future<void>(const IntegrationsService&)>;

struct IntegrationsChangeLog {
  std::string success;
  std::string failure;
  LogProperties properties;
};

// Runs one change against the service, then brings the list up to date. call is made only once the
// service is ready, so what it needs must be captured by value. A failure is recorded first,
// followed by a reload if the outcome is unconfirmed, then raised; a success is logged, published
// and followed by a reload.
platform::Future<void> integrationsChanging(Controller self, IntegrationsServiceCall call, IntegrationsChangeLog log) {
  startIntegrationsLoading(self);
  platform::Future<void> attempt = [](Controller self, IntegrationsServiceCall call) -> platform::Future<void> {
    platform::Future<Service> reading = self->readService();
    // call receives a bare reference, so this local pointer has to hold the service until the
    // change has completed.
    const Service service = co_await reading;
    platform::Future<void> changing = call(*service);
    co_await changing;
  }(self, std::move(call));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (failure) {
    if (!platform::isCancellation(failure)) recordIntegrationsFailure(self, log.failure, log.properties, failure);
    if (notConfirmed(failure) && self->mounted()) {
      // It may have landed: the list read again shows whether it did before the caller offers it again.
      platform::Future<void> reloading = self->loadIntegrations();
      co_await reloading;
    }
    // The reload does not turn the failure into a success, even if the list now shows the change;
    // the caller still has to handle it.
    std::rethrow_exception(failure);
  }
  logInfo(log.success, log.properties);
  // The change itself succeeded, so an unmounted controller ends normally here, without publishing
  // or reloading.
  if (!self->mounted()) co_return;
  // Published before the reload, so other listeners need not wait for this list, nor depend on its
  // success.
  self->publishChanged();
  // Its failure is the list's (recorded, kept), never the change's.
  platform::Future<void> reloading = self->loadIntegrations();
  co_await reloading;
}

// Reports a test result as a plain bool. A service answer of false and a thrown failure both give
// false, and only the log separates them: the first is an info entry with success "false", the
// second an error entry. A cancellation gives false with no entry. No state is written.
platform::Future<bool> connectionTestingVia(Controller self) {
  platform::Future<bool> attempt = [](Controller self) -> platform::Future<bool> {
    platform::Future<Service> reading = self->readService();
    const Service service = co_await reading;
    platform::Future<bool> testing = service->testConnection();
    const bool success = co_await testing;
    logInfo("Integration connection test",
            {{"integrationId", kFergusIntegrationId}, {"success", success ? "true" : "false"}});
    co_return success;
  }(std::move(self));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::isCancellation(failure)) {
    logError("Failed to test integration connection", withFailure({{"integrationId", kFergusIntegrationId}}, failure));
  }
  co_return false;
}

}  // namespace

platform::Future<std::shared_ptr<IntegrationsService>> IntegrationsController::readService() {
  return ref().future(integrationsServiceProvider);
}

void IntegrationsController::publishChanged() {
  if (mounted()) platform::publishChange(ref().container(), {record_kinds::integration});
}

platform::Future<void> IntegrationsController::loadIntegrations() { return integrationsLoading(shared_from_this()); }

platform::Future<ExportAnswer> IntegrationsController::exportViaIntegration(
    std::string integrationId, std::shared_ptr<const ExportRequest> request) {
  return assessmentExportingVia(shared_from_this(), ExportDestination{std::move(integrationId), std::nullopt},
                                std::move(request));
}

platform::Future<ExportAnswer> IntegrationsController::exportViaInstance(std::string integrationId,
                                                                         std::string instanceId,
                                                                         std::shared_ptr<const ExportRequest> request) {
  return assessmentExportingVia(shared_from_this(), ExportDestination{std::move(integrationId), std::move(instanceId)},
                                std::move(request));
}

platform::Future<void> IntegrationsController::createInstance(std::string displayName, FergusAuth auth,
                                                              std::optional<Json> customSettings) {
  const LogProperties properties{{"integrationId", kFergusIntegrationId}, {"displayName", displayName}};
  return integrationsChanging(shared_from_this(),
                              [displayName, auth, customSettings](const IntegrationsService& service) {
                                // The lambda owns copies of the arguments, as it runs after this
                                // method has returned if the service is not ready yet.
                                return service.createInstance(displayName, auth, customSettings);
                              },
                              {"Created integration instance", "Failed to create integration instance", properties});
}

platform::Future<void> IntegrationsController::updateInstance(std::string instanceId,
                                                              std::optional<std::string> displayName, FergusAuth auth,
                                                              std::optional<Json> customSettings) {
  const LogProperties properties{{"integrationId", kFergusIntegrationId}, {"instanceId", instanceId}};
  return integrationsChanging(shared_from_this(),
                              [instanceId, displayName, auth, customSettings](const IntegrationsService& service) {
                                return service.updateInstance(instanceId, displayName, auth, customSettings);
                              },
                              {"Updated integration instance", "Failed to update integration instance", properties});
}

platform::Future<void> IntegrationsController::deleteInstance(std::string instanceId) {
  const LogProperties properties{{"integrationId", kFergusIntegrationId}, {"instanceId", instanceId}};
  return integrationsChanging(
      shared_from_this(),
      [instanceId](const IntegrationsService& service) { return service.deleteInstance(instanceId); },
      {"Deleted integration instance", "Failed to delete integration instance", properties});
}

platform::Future<void> IntegrationsController::setDefaultInstance(std::string instanceId) {
  const LogProperties properties{{"integrationId", kFergusIntegrationId}, {"instanceId", instanceId}};
  return integrationsChanging(
      shared_from_this(),
      [instanceId](const IntegrationsService& service) { return service.setDefaultInstance(instanceId); },
      {"Set default integration instance", "Failed to set default instance", properties});
}

platform::Future<void> IntegrationsController::disableIntegration(std::string integrationId) {
  const LogProperties properties{{"integrationId", integrationId}};
  return integrationsChanging(
      shared_from_this(),
      [integrationId](const IntegrationsService& service) { return service.disable(integrationId); },
      {"Disabled integration", "Failed to disable integration", properties});
}

platform::Future<bool> IntegrationsController::testConnection() { return connectionTestingVia(shared_from_this()); }

// watch ties the caller's ref to the controller's state, so whatever is built with ref is worked
// out again when the state changes. The returned shared pointer stays usable after a newer state
// replaces the one it came from.
std::shared_ptr<const Integration> integrationFor(platform::Ref& ref, const std::string& integrationId) {
  return ref.watch(integrationsControllerProvider).getIntegration(integrationId);
}

const platform::NotifierProvider<IntegrationsController> integrationsControllerProvider =
    platform::NotifierProvider<IntegrationsController>("integrationsControllerProvider");

// The family takes the integration id as its key and delegates to integrationFor, so a direct call
// and a watched provider make the same pick.
const platform::ProviderFamily<std::shared_ptr<const Integration>, std::string> integrationProvider =
    platform::ProviderFamily<std::shared_ptr<const Integration>, std::string>(
        "integrationProvider",
        [](platform::Ref& ref, const std::string& integrationId) { return integrationFor(ref, integrationId); });

}  // namespace tessarel
