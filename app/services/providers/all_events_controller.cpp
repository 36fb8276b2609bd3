/*
 * Gathers the claims of the signed-in user by listing the user's property roles, reducing them to
 * distinct property ids and fetching the events of one property after another into a single list,
 * which is sorted here. build passes its ref to the static load, which watches the signed-in user
 * and wraps a failure of the inner coroutine in one runtime_error. The check for a user comes
 * first, so a signed-out session gets its empty list before the HTTP client is asked for.
 */
#include "app/services/providers/all_events_controller.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>

#include "app/services/api/properties_api.h"
#include "app/services/providers/signed_in_user_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

// An undated claim counts as created at the local midnight that began 1970.
std::int64_t createdOrEpoch(const Event& event) {
  // Worked out once and kept, as the sort needs it again and again. A claim dated before this
  // moment would sort after the undated ones.
  static const std::int64_t epoch = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  return event.createdAt ? event.createdAt->microsecondsSinceEpoch() : epoch;
}

}  // namespace

platform::Future<std::vector<std::shared_ptr<Event>>> AllEventsController::build() { return load(ref()); }

platform::Future<std::vector<std::shared_ptr<Event>>> AllEventsController::load(platform::Ref ref) {
  if (!ref.watch(signedInUserProvider)) co_return std::vector<std::shared_ptr<Event>>{};
  // The lambda captures nothing and takes ref as a parameter, because parameters live in the
  // coroutine's frame while captures would go with the temporary lambda.
  platform::Future<std::vector<std::shared_ptr<Event>>> attempt =
      [](platform::Ref ref) -> platform::Future<std::vector<std::shared_ptr<Event>>> {
    auto clientLoad = ref.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    PropertiesApi api(client);
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = api.listCurrentUserPropertyRoles();
    const std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
    std::vector<std::string> propertyIds;
    std::set<std::string> seen;
    for (const auto& role : roles) {
      if (!role || !role->property || !role->property->id) continue;
      // Two roles on one property would list its claims twice.
      if (seen.insert(*role->property->id).second) propertyIds.push_back(*role->property->id);
    }
    std::vector<std::shared_ptr<Event>> all;
    for (const std::string& propertyId : propertyIds) {
      platform::Future<std::vector<std::shared_ptr<Event>>> fetching = api.listEvents(propertyId);
      const std::vector<std::shared_ptr<Event>> events = co_await fetching;
      all.insert(all.end(), events.begin(), events.end());
    }
    // Claims with equal times keep the order they were fetched in. Claims made 5 s after the
    // epoch, undated, and 9 s after it come out as 9, 5, undated.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return createdOrEpoch(*a) > createdOrEpoch(*b); });
    co_return all;
  }(std::move(ref));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  throw std::runtime_error("Exception: Failed to load all events: " + describeException(failure).text);
}

const platform::AsyncNotifierProvider<AllEventsController> allEventsControllerProvider =
    platform::AsyncNotifierProvider<AllEventsController>("allEventsControllerProvider").noRetry();

}  // namespace tessarel
