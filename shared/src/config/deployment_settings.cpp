#include "shared/src/config/deployment_settings.h"

namespace tessarel {
namespace {

constexpr std::string_view kNonProductionBucket = "tessarel-content-nonprod";

constexpr DeploymentSettings kDevelopment{"http://127.0.0.1:28082", "http://127.0.0.1:48000", kNonProductionBucket};
constexpr DeploymentSettings kTest{"https://api.test.tessarel.com", "https://app.test.tessarel.com",
                                   kNonProductionBucket};
constexpr DeploymentSettings kProduction{"https://api.tessarel.com", "https://app.tessarel.com",
                                         "tessarel-content-prod"};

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
