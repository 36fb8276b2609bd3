#pragma once

#include <cstdint>
#include <string_view>

#include "shared/src/config/config_environment.h"

namespace tessarel {

// Where an environment's backend lives: the one place that names deployment hosts, buckets and identity pools. URLs
// carry no trailing slash. Only the development environment speaks plain HTTP, and only to the loopback address, so
// a token is never sent in clear over the network. None of these values is a secret: the public app client has no
// client secret.
struct DeploymentSettings {
  std::string_view restUrl;
  std::string_view webAppUrl;
  // The image-cache bucket: the storage client's default and the bucket of the application's own uploads.
  std::string_view bucket;
  // The second named bucket of the transfers.
  std::string_view dataBucket;
  // One region for the identity pool, the user pool and the buckets.
  std::string_view region;
  std::string_view identityPoolId;
  std::string_view userPoolId;
  std::string_view appClientId;
  // The hosted sign-in page's domain, a host name without scheme.
  std::string_view hostedSignInDomain;
  // The port of the desktop's loopback redirect "http://127.0.0.1:<port>/callback", registered with the app client.
  std::uint16_t hostedSignInRedirectPort;
};

[[nodiscard]] const DeploymentSettings& deploymentSettingsFor(ConfigEnvironment environment);

}  // namespace tessarel
