/*
 * Reads and changes a project's automation dials, hold points and overrides. The lists load
 * through one shared API object and subscribe to their own record kind. A write takes that API
 * from the container, awaits the server's answer and then publishes the kind it changed, which
 * makes the matching list load again. Publishing has to stay after the awaited call: a failed
 * write throws there, and the lists are left as they were. Creating a hold point also rereads the
 * list when its answer is lost.
 */
#include "hub/providers/cadix_intercept_providers.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_intercept_api.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/logging/string_logging_extension.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::ProviderContainer;
using platform::Ref;

using Api = std::shared_ptr<CadixInterceptApi>;

// The three lists differ only in the API method they call, so the builder passes it as a member
// pointer. The local `api` shares ownership of the client until the fetch ends, even if the
// provider is rebuilt with a new one meanwhile. The call is spelled `(*api).*list` because
// std::shared_ptr has no `->*` operator.
template <class Record>
Future<std::vector<Record>> loadList(Ref ref, std::string projectId,
                                     Future<std::vector<Record>> (CadixInterceptApi::*list)(std::string) const) {
  Future<Api> reading = ref.watchFuture(cadixInterceptApiProvider);
  const Api api = co_await reading;
  Future<std::vector<Record>> fetching = ((*api).*list)(std::move(projectId));
  co_return co_await fetching;
}

// Reads from the container instead of watching through a Ref, so replacing the HTTP client does
// not run a write again.
Future<Api> interceptApi(ProviderContainer& container) { return container.future(cadixInterceptApiProvider); }

// A release puts the drafts it held back in the decision queue.
void publishRequeued(ProviderContainer& container) { platform::publishChange(container, {record_kind::proposal, ""}); }

// Whether the project's hold points, read afresh, hold one on `subjectKey` that was not among `before`.
Future<bool> holdPointLanded(ProviderContainer* container, std::string projectId,
                             std::optional<std::set<std::string>> before, std::string subjectKey) {
  // A refresh, because the cached list may date from before the write. With "h1" in `before`, a
  // reread of "h1" and "h2" gives true only if "h2" is on `subjectKey`; an older point on the same
  // subject does not count.
  Future<std::vector<CadixHoldPoint>> reading = container->refresh(cadixHoldPointsProvider(projectId));
  const std::vector<CadixHoldPoint> points = co_await reading;
  co_return holdsNew(points, before, [&](const CadixHoldPoint& point) { return point.subjectKey == subjectKey; });
}

}  // namespace

const platform::FutureProviderFamily<std::vector<CadixAutomationDial>, std::string> cadixAutomationDialsProvider =
    platform::FutureProviderFamily<std::vector<CadixAutomationDial>, std::string>(
        "cadixAutomationDialsProvider",
        [](Ref& ref, const std::string& projectId) {
          platform::rebuildOnChange(ref, record_kind::automationDial);
          return loadList<CadixAutomationDial>(ref, projectId, &CadixInterceptApi::automationDials);
        })
        .autoDispose(false);

const platform::FutureProviderFamily<std::vector<CadixHoldPoint>, std::string> cadixHoldPointsProvider =
    platform::FutureProviderFamily<std::vector<CadixHoldPoint>,
                                   std::string>("cadixHoldPointsProvider", [](Ref& ref, const std::string& projectId) {
      platform::rebuildOnChange(ref, record_kind::holdPoint);
      return loadList<CadixHoldPoint>(ref, projectId, &CadixInterceptApi::holdPoints);
    }).autoDispose(false);

const platform::FutureProviderFamily<std::vector<CadixOverride>, std::string> cadixOverridesProvider =
    platform::FutureProviderFamily<std::vector<CadixOverride>,
                                   std::string>("cadixOverridesProvider", [](Ref& ref, const std::string& projectId) {
      platform::rebuildOnChange(ref, record_kind::standingOverride);
      return loadList<CadixOverride>(ref, projectId, &CadixInterceptApi::overrides);
    }).autoDispose(false);

// Defined after the lists that watch it, which does no harm: they name it inside loadList, which
// runs when a list is loaded and not while these constants are set up.
const platform::FutureProvider<Api> cadixInterceptApiProvider = platform::FutureProvider<Api>(
    "cadixInterceptApiProvider", [](Ref& ref) { return tessarel::loadApiOverClient<Api>(ref); });

Future<void> putAutomationDial(ProviderContainer& container, std::string projectId, std::string jobKey,
                               CadixAutomationLevel level, std::int64_t limitCents) {
  const Api api = co_await interceptApi(container);
  // The strings are copied, not moved, because the log line and the published change still need
  // them after the write.
  co_await api->putAutomationDial(projectId, jobKey, level, limitCents);
  tessarel::logInfo("Automation dial " + jobKey + " set to " + std::string(wireValue(level)) + " with a limit of " +
                    std::to_string(limitCents) + " cents (project " + projectId + ")");
  platform::publishChange(container, {record_kind::automationDial, jobKey});
}

Future<std::string> createHoldPoint(ProviderContainer& container, std::string projectId, std::string subjectType,
                                    std::string subjectKey, std::string reason) {
  const Api api = co_await interceptApi(container);
  // A create, sent once: when its answer is lost the project's hold points are read again before Set is offered.
  const auto id = std::make_shared<std::string>();
  // The sending lambda is a coroutine, so it takes everything as parameters, which are copied into
  // its frame; captures would die with the temporary lambda at the end of this statement. `id` is
  // shared so that the result can be read here afterwards. `before` holds the ids cached at this
  // point: taken after the reread, it would already contain the new hold point and nothing would
  // look new.
  Future<std::optional<std::string>> sending = sendOnce(
      [](Api api, std::shared_ptr<std::string> id, std::string projectId, std::string subjectType,
         std::string subjectKey, std::string reason) -> Future<void> {
        *id = co_await api->createHoldPoint(projectId, subjectType, subjectKey, std::move(reason));
      }(api, id, projectId, subjectType, subjectKey, std::move(reason)),
      WriteLanding{
          "The hold point was not confirmed", "the project's hold points",
          [container = &container, projectId, before = cachedIds(container, cadixHoldPointsProvider(projectId)),
           subjectKey] { return holdPointLanded(container, projectId, before, subjectKey); }});
  (void)co_await sending;
  // Found by the read after a lost answer, its id is not known: the whole kind changed.
  platform::publishChange(container, {record_kind::holdPoint, *id});
  tessarel::logInfo("Hold point set on " + subjectType + ":" + subjectKey + " (project " + projectId + ")");
  // A normal answer gives the server's id. After a lost answer whose hold point was found by the
  // reread, `id` was never set, so callers must not take "" for a failure.
  co_return *id;
}

// Sent directly, without the reread that createHoldPoint has: any error goes to the caller. The
// premise and scope are moved because nothing needs them later, while `projectId` is kept for the
// log.
Future<std::string> createProjectOverride(ProviderContainer& container, std::string projectId, std::string premiseText,
                                          std::string structuredPremise, std::string scope) {
  const Api api = co_await interceptApi(container);
  std::string id = co_await api->createProjectOverride(projectId, std::move(premiseText), std::move(structuredPremise),
                                                       std::move(scope));
  platform::publishChange(container, {record_kind::standingOverride, id});
  tessarel::logInfo("Override added to the register for project " + projectId);
  co_return id;
}

Future<std::int64_t> releaseHoldPoint(ProviderContainer& container, std::string projectId, std::string holdPointId) {
  const Api api = co_await interceptApi(container);
  const std::int64_t requeued = co_await api->releaseHoldPoint(projectId, holdPointId);
  // The releases set the third field because their record is gone afterwards; the creating and
  // dial writes leave it out.
  platform::publishChange(container, {record_kind::holdPoint, holdPointId, true});
  // Published even when `requeued` is 0. The reply gives a count and not the ids of the drafts, so
  // the change names the whole proposal kind.
  publishRequeued(container);
  co_return requeued;
}

// Works as releaseHoldPoint does, with two changes published: one for the override's own list and
// one for the proposals it held back. Leaving out the second would keep the requeued drafts from
// showing up in the views that follow proposals.
Future<std::int64_t> releaseProjectOverride(ProviderContainer& container, std::string projectId,
                                            std::string overrideId) {
  const Api api = co_await interceptApi(container);
  const std::int64_t requeued = co_await api->releaseProjectOverride(projectId, overrideId);
  platform::publishChange(container, {record_kind::standingOverride, overrideId, true});
  publishRequeued(container);
  co_return requeued;
}

}  // namespace cadix
