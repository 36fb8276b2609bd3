/*
 * Owns the current cloud-client library and moves it between backend environments. Configuration
 * starts a repair of the credential store, adds an identity and a storage client to the library
 * and configures them; a switch resets those clients, puts an empty library in place and
 * configures again. Switches run one after another through reconfigureOperation_, and the identity
 * client's store calls wait for the repair in repaired_. The accessors look the clients up in the
 * current library at each call, so they follow a switch.
 */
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

// Finishes when the operation does, whatever its outcome, which lets a later operation wait for it
// without inheriting its failure.
Future<void> swallowingErrors(Future<void> operation) {
  try {
    co_await operation;
  } catch (...) {
  }
}

// The identity client's credential store: every call waits for the repair of the store that its configuration
// started, so the repair reads and clears the version entry before the client touches the store, while nothing on
// the way to the first screen waits for the secret service (which may be slow to start, or prompt to unlock).
class StoreAfterRepair final : public platform::CredentialStore {
 public:
  StoreAfterRepair(std::shared_ptr<platform::CredentialStore> store, Future<void> repair)
      : store_(std::move(store)), repair_(std::move(repair)) {}

  Future<std::optional<std::string>> read(platform::CredentialKey key) override {
    return readAfter(store_, repair_, std::move(key));
  }
  Future<void> write(platform::CredentialKey key, std::string value) override {
    return writeAfter(store_, repair_, std::move(key), std::move(value));
  }
  Future<void> remove(platform::CredentialKey key) override { return removeAfter(store_, repair_, std::move(key)); }

 private:
  using Store = std::shared_ptr<platform::CredentialStore>;

  // Static, with the store and the repair passed by value, so a pending call keeps what it needs
  // even if the wrapper is destroyed meanwhile.
  static Future<std::optional<std::string>> readAfter(Store store, Future<void> repair, platform::CredentialKey key) {
    co_await repair;
    Future<std::optional<std::string>> reading = store->read(std::move(key));
    co_return co_await reading;
  }
  static Future<void> writeAfter(Store store, Future<void> repair, platform::CredentialKey key, std::string value) {
    co_await repair;
    Future<void> writing = store->write(std::move(key), std::move(value));
    co_await writing;
  }
  static Future<void> removeAfter(Store store, Future<void> repair, platform::CredentialKey key) {
    co_await repair;
    Future<void> removing = store->remove(std::move(key));
    co_await removing;
  }

  Store store_;
  Future<void> repair_;
};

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

// An installed instance takes precedence; otherwise the application's own is created at first use
// and kept. The reference does not keep an installed instance alive once install() replaces it.
CloudClients& CloudClients::instance() {
  if (const std::shared_ptr<CloudClients>& installed = installedClients()) return *installed;
  static const std::shared_ptr<CloudClients> application = create({});
  return *application;
}

// Installing null brings back the application's own instance.
void CloudClients::install(std::shared_ptr<CloudClients> clients) { installedClients() = std::move(clients); }

// Configuration hands the launcher to the identity client it creates, so it has to be set before
// that.
void CloudClients::setUrlLauncher(platform::UrlLauncher launcher) { options_.launcher = std::move(launcher); }

std::shared_ptr<CloudClientLibrary> CloudClients::library() {
  if (!library_) library_ = std::make_shared<CloudClientLibrary>();
  return library_;
}

// Throws CloudNotConfiguredError until a configuration has succeeded.
std::shared_ptr<platform::CognitoClient> CloudClients::identity() {
  return library()->client<CognitoAuthClient>()->cognito();
}

std::shared_ptr<platform::CognitoClient> CloudClients::effectiveIdentity() {
  std::shared_ptr<platform::CognitoClient> current = identity();
  // During a switch the old client can still be current while the environment already names
  // another pool. Reporting that as signed out keeps the old pool's session from being used for
  // the new environment.
  if (!isEffectivePool(current->config().userPoolId, current->config().clientId)) throw platform::SignedOutError();
  return current;
}

bool CloudClients::isEffectivePool(const std::string& userPoolId, const std::string& clientId) {
  const DeploymentSettings& settings = deploymentSettingsFor(cloudEnvironment());
  // Both must match: the same pool with another app client is not the effective one.
  return settings.userPoolId == userPoolId && settings.appClientId == clientId;
}

// Shows no providers, rather than failing, when there is no configured client, when its pool is
// not the effective one or when it has no hosted domain.
std::vector<platform::HostedProvider> CloudClients::hostedProviders() {
  try {
    const std::shared_ptr<CognitoAuthClient> auth = library()->client<CognitoAuthClient>();
    const platform::CognitoConfig& config = auth->cognito()->config();
    if (!isEffectivePool(config.userPoolId, config.clientId) || config.hostedDomain.empty()) return {};
    return auth->hostedProviders();
  } catch (const std::exception&) {
    return {};
  }
}

std::shared_ptr<StorageS3WithoutConfigureCleanup> CloudClients::storage() {
  return library()->client<StorageS3WithoutConfigureCleanup>();
}

Future<void> CloudClients::repairCorruptCredentialStore() {
  // Keeps this instance alive while the store is being read and changed.
  auto self = shared_from_this();
  try {
    const std::shared_ptr<platform::CredentialStore> store = options_.storeFactory();
    Future<std::optional<std::string>> reading = store->read(platform::credentialStoreVersionKey());
    const std::optional<std::string> version = co_await reading;
    // A missing marker, "v1" and "none" are left alone; any other value, say "v7", is removed.
    if (version && *version != "v1" && *version != "none") {
      // The identity client then finds no version marker, as in a fresh store.
      Future<void> removing = store->remove(platform::credentialStoreVersionKey());
      co_await removing;
      logWarning(kCorruptStoreVersionLog + ("\"" + *version + "\""));
    }
  } catch (const std::exception& error) {
    // Logged and not passed on, so a store that cannot be checked does not fail the calls waiting
    // for the repair.
    logError(kStoreVersionCheckFailedLog + std::string(error.what()));
  }
}

// Starts the repair without waiting for it and returns a ready future even when configuring
// failed. The failure is only logged; the library then stays unconfigured and its lookups throw.
Future<void> CloudClients::configureForCurrentEnvironment() {
  repaired_ = repairCorruptCredentialStore();
  try {
    const std::shared_ptr<CloudClientLibrary> current = library();
    // Captures this configuration's repair by value, so its stores keep waiting for that one after
    // a later switch has replaced repaired_.
    CredentialStoreFactory afterRepair = [factory = options_.storeFactory, repair = repaired_] {
      return std::make_shared<StoreAfterRepair>(factory(), repair);
    };
    auto auth = std::make_shared<CognitoAuthClient>(std::move(afterRepair), options_.launcher);
    auto storage = std::make_shared<StorageS3WithoutConfigureCleanup>();
    // Identity goes first because clients are configured in the order of addition and storage can
    // use the providers it registers. On a library that was already tried this throws, so a
    // further configuration needs replaceForReconfigure first.
    current->addClients({auth, storage});
    current->configure(options_.configText());
    logInfo("Identity and storage clients configured successfully");
  } catch (const std::exception& error) {
    logError(std::string("Configuring the identity and storage clients failed: ") + error.what());
  }
  return Future<void>::ready();
}

void CloudClients::replaceForReconfigure() {
  // The clients close what they opened before the library is let go. If a reset throws, the old
  // library stays in place.
  for (const std::shared_ptr<CloudClient>& client : library()->clients()) client->reset();
  library_ = std::make_shared<CloudClientLibrary>();
}

Future<void> CloudClients::reconfigureAfter(Future<void> previous) {
  auto self = shared_from_this();
  // Nothing is torn down until the switch before has ended, so two quick switches cannot mix their
  // resets and configurations.
  co_await previous;
  replaceForReconfigure();
  Future<void> configuring = configureForCurrentEnvironment();
  co_await configuring;
  // A switch shows its own page while it runs; the next one starts after this store repair.
  Future<void> repairing = repaired_;
  co_await repairing;
  const std::optional<ConfigEnvironment> chosen = Config::backendOverride();
  logInfo("Identity and storage clients reconfigured for backend override " +
          std::string(chosen ? chosen->value() : "default") + " at " + Config::goRestUrl());
}

Future<void> CloudClients::reconfigureForCurrentEnvironment() {
  auto self = shared_from_this();
  Future<void> chained = reconfigureAfter(reconfigureOperation_);
  // The new tail is stored before this coroutine first waits, so a call arriving meanwhile queues
  // behind this one. Errors are dropped from the tail only: this caller still gets its own through
  // the rethrow, and the next switch runs regardless.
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

// Acts on whichever instance is current at the call.
Future<void> configureCloudClientsForCurrentEnvironment() {
  return CloudClients::instance().configureForCurrentEnvironment();
}

Future<void> reconfigureCloudClientsForCurrentEnvironment() {
  return CloudClients::instance().reconfigureForCurrentEnvironment();
}

}  // namespace tessarel
