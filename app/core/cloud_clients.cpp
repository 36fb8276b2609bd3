#include "app/core/cloud_clients.h"

#include <utility>

#include "app/core/cloud_config.h"
#include "platform/identity/cognito_error.h"
#include "platform/identity/secret_credential_store.h"
#include "shared/src/config/config.h"
#include "shared/src/config/deployment_settings.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

using platform::Future;

Future<void> swallowingErrors(Future<void> operation) {
  try {
    co_await operation;
  } catch (...) {
  }
}

}  // namespace

CredentialStoreFactory authSecureStorageFactory() {
  return [] { return std::make_shared<platform::SecretCredentialStore>(); };
}

std::shared_ptr<CloudClients> CloudClients::create(Options options) {
  if (!options.configText) options.configText = cloudConfig;
  return std::shared_ptr<CloudClients>(new CloudClients(std::move(options)));
}

CloudClients::CloudClients(Options options) : options_(std::move(options)) {}

namespace {

std::shared_ptr<CloudClients>& installedClients() {
  static std::shared_ptr<CloudClients> installed;
  return installed;
}

}  // namespace

CloudClients& CloudClients::instance() {
  if (const std::shared_ptr<CloudClients>& installed = installedClients()) return *installed;
  static const std::shared_ptr<CloudClients> application = create({});
  return *application;
}

void CloudClients::install(std::shared_ptr<CloudClients> clients) { installedClients() = std::move(clients); }

void CloudClients::setUrlLauncher(platform::UrlLauncher launcher) { options_.launcher = std::move(launcher); }

std::shared_ptr<CloudClientLibrary> CloudClients::library() {
  if (!library_) library_ = std::make_shared<CloudClientLibrary>();
  return library_;
}

std::shared_ptr<platform::CognitoClient> CloudClients::identity() {
  return library()->client<CognitoAuthClient>()->cognito();
}

std::shared_ptr<platform::CognitoClient> CloudClients::effectiveIdentity() {
  std::shared_ptr<platform::CognitoClient> current = identity();
  if (!isEffectivePool(current->config().userPoolId, current->config().clientId)) throw platform::SignedOutError();
  return current;
}

bool CloudClients::isEffectivePool(const std::string& userPoolId, const std::string& clientId) {
  const DeploymentSettings& settings = deploymentSettingsFor(cloudEnvironment());
  return settings.userPoolId == userPoolId && settings.appClientId == clientId;
}

std::shared_ptr<StorageS3WithoutConfigureCleanup> CloudClients::storage() {
  return library()->client<StorageS3WithoutConfigureCleanup>();
}

Future<void> CloudClients::repairCorruptCredentialStore() {
  auto self = shared_from_this();
  try {
    const std::shared_ptr<platform::CredentialStore> store = options_.storeFactory();
    Future<std::optional<std::string>> reading = store->read(platform::credentialStoreVersionKey());
    const std::optional<std::string> version = co_await reading;
    if (version && *version != "v1" && *version != "none") {
      // The identity client then finds no version marker, as in a fresh store.
      Future<void> removing = store->remove(platform::credentialStoreVersionKey());
      co_await removing;
      logWarning("Cleared corrupt Cognito credential-store version \"" + *version + "\"");
    }
  } catch (const std::exception& error) {
    logError(std::string("Credential-store version check failed: ") + error.what());
  }
}

Future<void> CloudClients::configureForCurrentEnvironment() {
  auto self = shared_from_this();
  Future<void> repairing = repairCorruptCredentialStore();
  co_await repairing;
  try {
    const std::shared_ptr<CloudClientLibrary> current = library();
    auto auth = std::make_shared<CognitoAuthClient>(options_.storeFactory, options_.launcher);
    auto storage = std::make_shared<StorageS3WithoutConfigureCleanup>();
    current->addClients({auth, storage});
    current->configure(options_.configText());
    logInfo("Identity and storage clients configured successfully");
  } catch (const std::exception& error) {
    logError(std::string("Configuring the identity and storage clients failed: ") + error.what());
  }
}

void CloudClients::replaceForReconfigure() {
  for (const std::shared_ptr<CloudClient>& client : library()->clients()) client->reset();
  library_ = std::make_shared<CloudClientLibrary>();
}

Future<void> CloudClients::reconfigureAfter(Future<void> previous) {
  auto self = shared_from_this();
  co_await previous;
  replaceForReconfigure();
  Future<void> configuring = configureForCurrentEnvironment();
  co_await configuring;
  const std::optional<ConfigEnvironment> chosen = Config::backendOverride();
  logInfo("Identity and storage clients reconfigured for backend override " +
          std::string(chosen ? chosen->value() : "default") + " at " + Config::goRestUrl());
}

Future<void> CloudClients::reconfigureForCurrentEnvironment() {
  auto self = shared_from_this();
  Future<void> chained = reconfigureAfter(reconfigureOperation_);
  reconfigureOperation_ = swallowingErrors(chained);
  try {
    co_await chained;
  } catch (const std::exception& error) {
    logError(std::string("Reconfiguring the identity and storage clients for the selected backend environment "
                         "failed: ") +
             error.what());
    throw;
  }
}

Future<void> configureCloudClientsForCurrentEnvironment() {
  return CloudClients::instance().configureForCurrentEnvironment();
}

Future<void> reconfigureCloudClientsForCurrentEnvironment() {
  return CloudClients::instance().reconfigureForCurrentEnvironment();
}

}  // namespace tessarel
