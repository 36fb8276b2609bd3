/*
 * Signs the user out in a fixed order: pending saves, then the cloud identity, then the local
 * session. Each step is awaited before the next starts, as the saves need the session that the
 * later steps end.
 */
#include "app/services/providers/sign_out_everywhere.h"

#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/cloud_clients.h"
#include "platform/async/save_scope.h"
#include "platform/identity/cognito_client.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<void> signOutEverywhere(platform::ProviderContainer& container) {
  // The user's saves still under way reach the server with the user's own session, before it goes.
  platform::Future<std::vector<std::string>> draining = platform::SaveScope::application().drain(kSignOutDrainLimit);
  const std::vector<std::string> left = co_await draining;
  if (!left.empty()) {
    std::string joined;
    // Two entries "a" and "b" become "a; b"; the separator is left out before the first.
    for (const std::string& line : left) joined += (joined.empty() ? "" : "; ") + line;
    logWarning(std::string(kSignOutDroppedSavesLog) + joined);
  }
  // If this throws, the coroutine ends here and the local clean-up below does not run, so the
  // local session stays as it was.
  platform::Future<void> identity = CloudClients::instance().identity()->signOut();
  co_await identity;
  platform::Future<void> local = container.notifier(authControllerProvider).signOut();
  co_await local;
}

}  // namespace tessarel
