#include "app/services/providers/sign_out_everywhere.h"

#include "app/core/auth_controller.h"
#include "app/core/cloud_clients.h"
#include "platform/identity/cognito_client.h"
#include "platform/state/provider_container.h"

namespace tessarel {

platform::Future<void> signOutEverywhere(platform::ProviderContainer& container) {
  platform::Future<void> identity = CloudClients::instance().identity()->signOut();
  co_await identity;
  platform::Future<void> local = container.notifier(authControllerProvider).signOut();
  co_await local;
}

}  // namespace tessarel
