#include "app/core/cognito_auth_client.h"

#include <utility>

#include "app/core/cloud_configuration_error.h"
#include "platform/storage/identity_credentials_provider.h"

namespace tessarel {
CognitoAuthClient::CognitoAuthClient(CredentialStoreFactory storeFactory, platform::UrlLauncher launcher)
    : storeFactory_(std::move(storeFactory)), launcher_(std::move(launcher)) {}

platform::CognitoConfig CognitoAuthClient::cognitoConfigOf(const Json& auth) {
  const Json& userPool = requireObject(auth, "userPool");
  platform::CognitoConfig config;
  config.userPoolId = requireString(userPool, "poolId");
  config.clientId = requireString(userPool, "appClientId");
  // Each section names its service's address: the deployment's, never one derived from the region.
  config.userPoolEndpoint = requireString(userPool, "endpoint");
  if (const Json* identityPool = readObject(auth, "identityPool")) {
    config.identityPoolId = requireString(*identityPool, "poolId");
    config.identityEndpoint = requireString(*identityPool, "endpoint");
  }
  if (const Json* hosted = readObject(auth, "hostedSignIn")) {
    config.hostedDomain = requireString(*hosted, "endpoint");
    if (const Json* scopes = readArray(*hosted, "scopes")) {
      config.scopes.clear();
      for (const Json& scope : *scopes) config.scopes.push_back(asString(scope, "scope").value_or(""));
    }
    const std::int64_t port = readInt(*hosted, "loopbackRedirectPort").value_or(0);
    if (port < 0 || port > 65535) throw CloudConfigurationError("The hosted sign-in's loopback port is out of range.");
    config.redirectPort = static_cast<std::uint16_t>(port);
  }
  return config;
}

std::vector<platform::HostedProvider> CognitoAuthClient::hostedProvidersOf(const Json& auth) {
  std::vector<platform::HostedProvider> listed;
  const Json* signIn = readObject(auth, "signIn");
  const Json* social = signIn ? readArray(*signIn, "socialProviders") : nullptr;
  if (!social) return listed;
  for (const Json& entry : *social) {
    const std::string name = asString(entry, "social provider").value_or("");
    if (name == "GOOGLE") listed.push_back(platform::HostedProvider::google);
    if (name == "APPLE") listed.push_back(platform::HostedProvider::apple);
  }
  return listed;
}

void CognitoAuthClient::configure(const Json& config, CloudAuthProviders& providers) {
  const Json* auth = readObject(config, "auth");
  if (auth == nullptr) throw CloudConfigurationError("No Auth Cognito plugin config detected.");
  cognito_ = platform::CognitoClient::create(cognitoConfigOf(*auth), storeFactory_(), launcher_);
  hostedProviders_ = hostedProvidersOf(*auth);
  providers.userPools = cognito_;
  providers.awsIam = std::make_shared<platform::IdentityCredentialsProvider>(cognito_);
}

void CognitoAuthClient::reset() {
  // Work of the environment being left may still hold the client: a token refresh it finishes must not put a session
  // back into the store that the next environment's client reads.
  if (cognito_) cognito_->close();
  cognito_.reset();
  hostedProviders_.clear();
}

std::shared_ptr<platform::CognitoClient> CognitoAuthClient::cognito() const {
  if (!cognito_) throw CloudNotConfiguredError();
  return cognito_;
}

}  // namespace tessarel
