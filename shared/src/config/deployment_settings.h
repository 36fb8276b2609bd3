#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shared/src/config/config_environment.h"

namespace tessarel {

// Where an environment's backend lives: the one place that names deployment hosts, buckets and identity pools. URLs
// carry no trailing slash. Only the development environment speaks plain HTTP, and only to the loopback address, so
// a token is never sent in clear over the network. None of these values is a secret: the public app client has no
// client secret.
struct DeploymentSettings {
  std::string restUrl;
  std::string webAppUrl;
  // The image-cache bucket: the storage client's default and the bucket of the application's own uploads.
  std::string bucket;
  // The second named bucket of the transfers.
  std::string dataBucket;
  // One region for the identity pool, the user pool and the buckets.
  std::string region;
  std::string identityPoolId;
  std::string userPoolId;
  std::string appClientId;
  // The hosted sign-in page's domain, a host name without scheme.
  std::string hostedSignInDomain;
  // The port of the desktop's loopback redirect "http://127.0.0.1:<port>/callback", registered with the app client.
  std::uint16_t hostedSignInRedirectPort = 0;
  // Where the clients send their requests: the user pool's and the identity pool's JSON APIs, the hosted sign-in
  // page's origin and the object store's origin (scheme, host and port).
  std::string userPoolEndpoint;
  std::string identityPoolEndpoint;
  std::string hostedSignInEndpoint;
  std::string storageEndpoint;
  // The only hosts (exact names, compared without case) whose https pages an update notice may open: the product's
  // website and the production and test REST hosts.
  std::vector<std::string> updateTrustedHosts;

  friend bool operator==(const DeploymentSettings&, const DeploymentSettings&) = default;
};

// The settings in use for `environment`: the built-in ones until useDeploymentSettings replaced them.
[[nodiscard]] const DeploymentSettings& deploymentSettingsFor(ConfigEnvironment environment);

// From now on every environment uses `settings`: a deployment of its own (a file named at start-up) stands in for
// the built-in hosts. Main loop only; call it before any client reads the settings.
void useDeploymentSettings(DeploymentSettings settings);

// Back to the built-in settings (tests).
void useBuiltInDeploymentSettings();

}  // namespace tessarel
