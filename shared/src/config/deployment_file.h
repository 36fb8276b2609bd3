#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "shared/src/config/deployment_settings.h"

namespace tessarel {

// Names the deployment file that replaces the built-in deployment settings.
inline constexpr const char* kDeploymentFileVariable = "TESSAREL_DEPLOYMENT";

// A deployment file that cannot be used. The text is one line naming the file and, when one is at fault, the field.
class DeploymentFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The settings of a deployment file: one JSON object holding every field of DeploymentSettings under the field's own
// name ("restUrl", "hostedSignInRedirectPort", ...). The whole file is refused when a field is missing, null, of
// another JSON type or empty, when a URL is not http or https, uses plain http to anything but a loopback address or
// has a query, when the REST or web base URL ends with "/" or the hosted sign-in or storage endpoint has a path, and
// when the port is not 1 to 65535, and when "updateTrustedHosts" is no array of bare host names. Other keys are
// ignored. Throws DeploymentFileError.
[[nodiscard]] DeploymentSettings readDeploymentFile(const std::filesystem::path& file);

// The text of a deployment file holding `settings`, which readDeploymentFile reads back.
[[nodiscard]] std::string deploymentFileText(const DeploymentSettings& settings);

// When TESSAREL_DEPLOYMENT names a file, every environment uses its settings from now on; unset or empty, the
// built-in settings stay. Called once at start-up, before anything talks to a backend. Throws DeploymentFileError
// and then leaves the settings as they were.
void loadDeploymentFileFromEnvironment();

}  // namespace tessarel
