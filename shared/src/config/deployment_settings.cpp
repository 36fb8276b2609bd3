/*
 * Supplies the deployment settings for an environment, from one of two sources. The built-in sets
 * are function-local statics, while a replacement, once installed, answers for every environment
 * alike. deploymentSettingsFor looks for the replacement on each call, so installing or dropping
 * one affects the next read. It returns a reference into whichever source answered.
 */
#include "shared/src/config/deployment_settings.h"

#include <optional>
#include <utility>

namespace tessarel {
namespace {

// The endpoint hosts and the pool ids spell the region out again, so a change here has to be made
// there too.
constexpr const char* kRegion = "eu-central-1";
constexpr std::uint16_t kRedirectPort = 48001;
constexpr const char* kUserPoolEndpoint = "https://cognito-idp.eu-central-1.amazonaws.com/";
constexpr const char* kIdentityPoolEndpoint = "https://cognito-identity.eu-central-1.amazonaws.com/";
// Without a trailing "/": readDeploymentFile refuses a storage endpoint that has a path, so a file
// written from these settings could not be read back with one.
constexpr const char* kStorageEndpoint = "https://s3.eu-central-1.amazonaws.com";

// Every built-in environment offers updates from the same pages.
std::vector<std::string> updateTrustedHosts() { return {"tessarel.com", "api.tessarel.com", "api.test.tessarel.com"}; }

// Test and development share the non-production buckets, identity pool, user pool and hosted sign-in domain.
DeploymentSettings nonProduction(std::string restUrl, std::string webAppUrl) {
  // Designated initialisers must follow the declaration order of DeploymentSettings; a string
  // field left out would silently be empty.
  return DeploymentSettings{
      .restUrl = std::move(restUrl),
      .webAppUrl = std::move(webAppUrl),
      .bucket = "tessarel-content-nonprod",
      .dataBucket = "tessarel-data-nonprod",
      .region = kRegion,
      .identityPoolId = "eu-central-1:6f1d2c8e-4b7a-4e0f-9a3c-2d5e8b1f0a47",
      .userPoolId = "eu-central-1_tSrLnPd01",
      .appClientId = "4k2v9q7c1m8h3n5p0r6t2w4y8z",
      .hostedSignInDomain = "auth.test.tessarel.com",
      .hostedSignInRedirectPort = kRedirectPort,
      .userPoolEndpoint = kUserPoolEndpoint,
      .identityPoolEndpoint = kIdentityPoolEndpoint,
      .hostedSignInEndpoint = "https://auth.test.tessarel.com",
      .storageEndpoint = kStorageEndpoint,
      .updateTrustedHosts = updateTrustedHosts(),
  };
}

// The first call builds all three sets, whichever is asked for; they then last until the process
// ends, so references to them stay valid.
const DeploymentSettings& builtIn(ConfigEnvironment environment) {
  static const DeploymentSettings development = nonProduction("http://127.0.0.1:28082", "http://127.0.0.1:48000");
  static const DeploymentSettings test =
      nonProduction("https://api.test.tessarel.com", "https://app.test.tessarel.com");
  static const DeploymentSettings production{
      .restUrl = "https://api.tessarel.com",
      .webAppUrl = "https://app.tessarel.com",
      .bucket = "tessarel-content-prod",
      .dataBucket = "tessarel-data-prod",
      .region = kRegion,
      .identityPoolId = "eu-central-1:c3a9e5b2-7d14-4f86-b0e1-58a2c6d9f3b0",
      .userPoolId = "eu-central-1_PrDtSrL02",
      .appClientId = "7n3b5x1d9f2g6j8k0l4q2s6u1v",
      .hostedSignInDomain = "auth.tessarel.com",
      .hostedSignInRedirectPort = kRedirectPort,
      .userPoolEndpoint = kUserPoolEndpoint,
      .identityPoolEndpoint = kIdentityPoolEndpoint,
      .hostedSignInEndpoint = "https://auth.tessarel.com",
      .storageEndpoint = kStorageEndpoint,
      .updateTrustedHosts = updateTrustedHosts(),
  };
  switch (environment.member()) {
    case ConfigEnvironment::dev:
      return development;
    case ConfigEnvironment::test:
      return test;
    case ConfigEnvironment::prod:
      return production;
  }
  return production;
}

std::optional<DeploymentSettings>& replacement() {
  static std::optional<DeploymentSettings> settings;
  return settings;
}

}  // namespace

const DeploymentSettings& deploymentSettingsFor(ConfigEnvironment environment) {
  if (replacement()) return *replacement();
  return builtIn(environment);
}

void useDeploymentSettings(DeploymentSettings settings) { replacement() = std::move(settings); }

// Destroys the replacement, so a reference that deploymentSettingsFor returned to it must not be
// used afterwards.
void useBuiltInDeploymentSettings() { replacement().reset(); }

}  // namespace tessarel
