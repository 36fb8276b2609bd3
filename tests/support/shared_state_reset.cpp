#include "tests/support/shared_state_reset.h"

#include <algorithm>
#include <vector>

#include "shared/src/config/config.h"
#include "shared/src/config/deployment_settings.h"
#include "shared/src/logging/app_logging_service.h"

namespace tessarel::test {
namespace {

// Built on first use: the inline variables that register resets are initialised before main, in any order. The
// process-wide state of the layers every program links starts the list: the telemetry service (its records, version
// and flush timer), the backend environment and its base URL, the deployment's hosts.
std::vector<SharedStateReset>& registeredResets() {
  static std::vector<SharedStateReset> resets{&AppLoggingService::resetInstance, &Config::resetInstance,
                                              &useBuiltInDeploymentSettings};
  return resets;
}

}  // namespace

bool resetAfterEachTest(SharedStateReset reset) {
  std::vector<SharedStateReset>& resets = registeredResets();
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
  return true;
}

void resetSharedState() {
  for (const SharedStateReset reset : registeredResets()) reset();
}

}  // namespace tessarel::test
