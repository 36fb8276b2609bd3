#include "shared/src/config/deployment_settings.h"

namespace tessarel {
namespace {

constexpr std::string_view kRegion = "eu-central-1";
constexpr std::uint16_t kRedirectPort = 48001;

// Test and development share the non-production buckets, identity pool, user pool and hosted sign-in domain.
constexpr std::string_view kNonProductionBucket = "tessarel-content-nonprod";
constexpr std::string_view kNonProductionDataBucket = "tessarel-data-nonprod";
constexpr std::string_view kNonProductionIdentityPool = "eu-central-1:6f1d2c8e-4b7a-4e0f-9a3c-2d5e8b1f0a47";
constexpr std::string_view kNonProductionUserPool = "eu-central-1_tSrLnPd01";
constexpr std::string_view kNonProductionAppClient = "4k2v9q7c1m8h3n5p0r6t2w4y8z";
constexpr std::string_view kNonProductionDomain = "auth.test.tessarel.com";

constexpr DeploymentSettings kDevelopment{
    .restUrl = "http://127.0.0.1:28082",
    .webAppUrl = "http://127.0.0.1:48000",
    .bucket = kNonProductionBucket,
    .dataBucket = kNonProductionDataBucket,
    .region = kRegion,
    .identityPoolId = kNonProductionIdentityPool,
    .userPoolId = kNonProductionUserPool,
    .appClientId = kNonProductionAppClient,
    .hostedSignInDomain = kNonProductionDomain,
    .hostedSignInRedirectPort = kRedirectPort,
};
constexpr DeploymentSettings kTest{
    .restUrl = "https://api.test.tessarel.com",
    .webAppUrl = "https://app.test.tessarel.com",
    .bucket = kNonProductionBucket,
    .dataBucket = kNonProductionDataBucket,
    .region = kRegion,
    .identityPoolId = kNonProductionIdentityPool,
    .userPoolId = kNonProductionUserPool,
    .appClientId = kNonProductionAppClient,
    .hostedSignInDomain = kNonProductionDomain,
    .hostedSignInRedirectPort = kRedirectPort,
};
constexpr DeploymentSettings kProduction{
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
};

}  // namespace

const DeploymentSettings& deploymentSettingsFor(ConfigEnvironment environment) {
  switch (environment.member()) {
    case ConfigEnvironment::dev:
      return kDevelopment;
    case ConfigEnvironment::test:
      return kTest;
    case ConfigEnvironment::prod:
      return kProduction;
  }
  return kProduction;
}

}  // namespace tessarel
