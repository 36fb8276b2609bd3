#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/cloud_client_library.h"
#include "app/core/cognito_auth_client.h"
#include "app/core/storage_s3_without_configure_cleanup.h"
#include "platform/async/future.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike; each is followed by the value or the error.
inline constexpr const char* kCorruptStoreVersionLog = "Cleared corrupt Cognito credential-store version ";
inline constexpr const char* kStoreVersionCheckFailedLog = "Credential-store version check failed: ";

// Opens the identity client's credential store in the desktop secret service.
[[nodiscard]] CredentialStoreFactory authSecureStorageFactory();

// Keeps the application's one current cloud-client library instance and configures it for the effective backend
// environment: at start-up once, and again on every backend switch, one switch after another. Main loop only. Held
// by shared_ptr: every operation keeps it alive until it completes.
class CloudClients : public std::enable_shared_from_this<CloudClients> {
 public:
  struct Options {
    CredentialStoreFactory storeFactory = authSecureStorageFactory();
    // Opens the hosted sign-in page; see CognitoAuthClient.
    platform::UrlLauncher launcher;
    // The configuration text, read at each configuration.
    std::function<std::string()> configText;
  };

  // Without a configText, cloudConfig() is used.
  [[nodiscard]] static std::shared_ptr<CloudClients> create(Options options);
  // The application's own (the secret service store and cloudConfig(), no launcher until setUrlLauncher), unless
  // another was installed.
  [[nodiscard]] static CloudClients& instance();
  // Makes `clients` the instance everything uses (tests); null brings back the application's own.
  static void install(std::shared_ptr<CloudClients> clients);

  // Used by the identity clients created from now on.
  void setUrlLauncher(platform::UrlLauncher launcher);

  // The current library instance, created (unconfigured) when there is none.
  [[nodiscard]] std::shared_ptr<CloudClientLibrary> library();
  // The configured clients of the current instance; CloudNotConfiguredError while it is not configured.
  [[nodiscard]] std::shared_ptr<platform::CognitoClient> identity();
  // identity() while its user pool and app client are the effective environment's; SignedOutError when they are
  // another's (the previous environment's while a backend switch reconfigures), so that its tokens stay with it.
  [[nodiscard]] std::shared_ptr<platform::CognitoClient> effectiveIdentity();
  // Whether tokens of this user pool and app client may go to the effective environment's backend.
  [[nodiscard]] static bool isEffectivePool(const std::string& userPoolId, const std::string& clientId);
  [[nodiscard]] std::shared_ptr<StorageS3WithoutConfigureCleanup> storage();
  // The hosted sign-in providers of the effective environment's configuration; none while the identity client is
  // not configured or is another environment's.
  [[nodiscard]] std::vector<platform::HostedProvider> hostedProviders();

  // Starts the repair of the credential store, then adds fresh identity and storage clients to the current instance
  // and configures it, without waiting for the repair: the identity client's store calls wait for it instead. Never
  // fails: a failure is logged and leaves the instance unconfigured, so that every later identity or storage call
  // fails with CloudNotConfiguredError.
  [[nodiscard]] platform::Future<void> configureForCurrentEnvironment();
  // The repair the last configuration started (done before the first). Never fails.
  [[nodiscard]] platform::Future<void> credentialStoreRepaired() const { return repaired_; }

  // Resets the clients of the current instance, replaces it by a new one and configures that; done once its store
  // repair is too. Runs only once the previous reconfiguration has finished, whatever its outcome. Fails (after
  // logging) with the error of the reset.
  [[nodiscard]] platform::Future<void> reconfigureForCurrentEnvironment();

 private:
  explicit CloudClients(Options options);

  // Deletes a "version" entry of the credential store that is neither "v1" nor "none". Never fails.
  [[nodiscard]] platform::Future<void> repairCorruptCredentialStore();
  void replaceForReconfigure();
  [[nodiscard]] platform::Future<void> reconfigureAfter(platform::Future<void> previous);

  Options options_;
  std::shared_ptr<CloudClientLibrary> library_;
  // The last reconfiguration with its error swallowed, so that a failure never blocks the next one.
  platform::Future<void> reconfigureOperation_ = platform::Future<void>::ready();
  platform::Future<void> repaired_ = platform::Future<void>::ready();
};

// The application instance's configureForCurrentEnvironment and reconfigureForCurrentEnvironment.
[[nodiscard]] platform::Future<void> configureCloudClientsForCurrentEnvironment();
[[nodiscard]] platform::Future<void> reconfigureCloudClientsForCurrentEnvironment();

}  // namespace tessarel
