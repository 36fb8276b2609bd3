/*
 * Supplies the team's properties by listing the team's property roles and taking the property out
 * of each. It rebuilds when property records change, and a failed load ends as a log line and an
 * empty list.
 */
#include "app/services/providers/team_properties_notifier.h"

#include <exception>

#include "app/services/api/properties_api.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

platform::Future<std::vector<std::shared_ptr<Property>>> TeamPropertiesNotifier::build() {
  platform::rebuildOnChange(ref(), record_kinds::property);
  return load(ref());
}

platform::Future<std::vector<std::shared_ptr<Property>>> TeamPropertiesNotifier::load(platform::Ref ref) {
  // Signed out, the load returns before it asks for a client.
  if (!ref.watch(signedInUserProvider)) co_return std::vector<std::shared_ptr<Property>>{};
  // Wrapping the work in its own coroutine lets failureOf examine the outcome of both awaits in
  // one place. `ref` is passed as a parameter so that it lives in that coroutine's frame.
  platform::Future<std::vector<std::shared_ptr<Property>>> attempt =
      [](platform::Ref ref) -> platform::Future<std::vector<std::shared_ptr<Property>>> {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = PropertiesApi(client).listTeamPropertyRoles();
    const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
    std::vector<std::shared_ptr<Property>> properties;
    for (const auto& role : roles) {
      // Null roles and roles that carry no property are skipped. The listing's order is kept and
      // nothing is merged, so two roles on the same property yield it twice.
      if (role && role->property) properties.push_back(role->property);
    }
    co_return properties;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  logError(kTeamPropertiesLoadFailedLog + describeException(failure).text);
  co_return std::vector<std::shared_ptr<Property>>{};
}

const platform::AsyncNotifierProvider<TeamPropertiesNotifier> teamPropertiesProvider =
    platform::AsyncNotifierProvider<TeamPropertiesNotifier>("teamPropertiesProvider").autoDispose();

}  // namespace tessarel
