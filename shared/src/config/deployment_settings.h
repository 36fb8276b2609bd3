#pragma once

#include <string_view>

#include "shared/src/config/config_environment.h"

namespace tessarel {

// Where an environment's backend lives: the one place that names deployment hosts and buckets. URLs carry no
// trailing slash. Only the development environment speaks plain HTTP, and only to the loopback address, so a
// token is never sent in clear over the network.
struct DeploymentSettings {
  std::string_view restUrl;
  std::string_view webAppUrl;
  std::string_view bucket;
};

[[nodiscard]] const DeploymentSettings& deploymentSettingsFor(ConfigEnvironment environment);

}  // namespace tessarel
