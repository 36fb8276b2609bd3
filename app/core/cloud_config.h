#pragma once

#include <string>

#include "shared/src/config/config_environment.h"

namespace tessarel {

// The configuration text of the identity and storage clients for one environment: the "auth" section (identity
// pool, user pool, sign-in settings, hosted sign-in) and the "storage" section (buckets). Its deployment values come
// from deploymentSettingsFor; none of them is a secret.
[[nodiscard]] std::string baseConfig(ConfigEnvironment environment);

// The environment whose clients are in use: production when Config::isProduction (also when nothing is
// configured), else test when Config::isTest, else development.
[[nodiscard]] ConfigEnvironment cloudEnvironment();

// The text for cloudEnvironment().
[[nodiscard]] std::string cloudConfig();

}  // namespace tessarel
