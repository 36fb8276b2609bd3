#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/core/cloud_client.h"
#include "platform/identity/cognito_client.h"
#include "platform/identity/credential_store.h"

namespace tessarel {

// Opens the credential store in which the identity client keeps its sessions.
using CredentialStoreFactory = std::function<std::shared_ptr<platform::CredentialStore>()>;

// The identity client of the cloud-client library: configured from the "auth" section, it creates the Cognito
// client and offers its tokens ("AMAZON_COGNITO_USER_POOLS") and its identity-pool credentials ("AWS_IAM") to the
// clients configured after it. Main loop only.
class CognitoAuthClient final : public CloudClient {
 public:
  // How this identity client names itself in activity descriptions and analytics.
  static constexpr const char* kLibraryName = "Cognito";

  // `launcher` opens the hosted sign-in page in the system browser; without one, hosted sign-in fails.
  CognitoAuthClient(CredentialStoreFactory storeFactory, platform::UrlLauncher launcher);

  // Throws CloudConfigurationError without an "auth" section, and the Cognito client's error for bad settings.
  void configure(const Json& config, CloudAuthProviders& providers) override;
  void reset() override;

  // CloudNotConfiguredError before configuration and after reset.
  [[nodiscard]] std::shared_ptr<platform::CognitoClient> cognito() const;
  // The hosted sign-in providers the "auth" section lists under "signIn" "socialProviders" ("GOOGLE", "APPLE"), in
  // its order, others left out; none before configuration and after reset.
  [[nodiscard]] const std::vector<platform::HostedProvider>& hostedProviders() const { return hostedProviders_; }

  // The settings of the "auth" section in the identity client's terms.
  [[nodiscard]] static platform::CognitoConfig cognitoConfigOf(const Json& auth);
  [[nodiscard]] static std::vector<platform::HostedProvider> hostedProvidersOf(const Json& auth);

 private:
  CredentialStoreFactory storeFactory_;
  platform::UrlLauncher launcher_;
  std::shared_ptr<platform::CognitoClient> cognito_;
  std::vector<platform::HostedProvider> hostedProviders_;
};

}  // namespace tessarel
