/*
 * Loads two counts with the counts client and ties them to the record changes that alter them.
 * Both loads first watch the signed-in user and answer without a request when there is none. They
 * part on failure: the awaiting count turns a failed fetch into its fallback, the override count
 * lets the error through.
 */
#include "hub/providers/cadix_counters.h"

#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_counts_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

platform::Future<AwaitingCounts> loadAwaiting(platform::Ref ref) {
  if (!tessarel::authControllerSeam().watchSignedInUserId(ref)) co_return AwaitingCounts::fallback();
  // Making the client and fetching share one inner coroutine, so that a failure of either ends in
  // a single future. The ref goes in as a parameter, not a capture: the closure dies at the end of
  // this statement, while parameters live in the coroutine's frame.
  platform::Future<AwaitingCounts> fetching = [](platform::Ref ref) -> platform::Future<AwaitingCounts> {
    platform::Future<CadixCountsApi> making = tessarel::readApiOverClient<CadixCountsApi>(ref);
    CadixCountsApi api = co_await making;
    platform::Future<AwaitingCounts> getting = api.getAwaiting();
    co_return co_await getting;
  }(std::move(ref));
  // Waits for the end without throwing, so get() below is reached only when there is a value.
  if (co_await platform::failureOf(fetching)) co_return AwaitingCounts::fallback();
  co_return fetching.get();
}

platform::Future<std::int64_t> loadOverrideCount(platform::Ref ref) {
  // Watched before the first suspension and also when the answer is 0, so that a later sign-in
  // starts the load again.
  if (!tessarel::authControllerSeam().watchSignedInUserId(ref)) co_return 0;
  platform::Future<CadixCountsApi> making = tessarel::readApiOverClient<CadixCountsApi>(ref);
  CadixCountsApi api = co_await making;
  platform::Future<std::int64_t> counting = api.countActiveOverrides();
  co_return co_await counting;
}

}  // namespace

const platform::FutureProvider<AwaitingCounts> cadixAwaitingProvider("cadixAwaitingProvider", [](platform::Ref& ref) {
  // What awaits the user: proposals to decide (a release requeues those it held) and inbox invoices to post.
  for (const char* kind : {record_kind::proposal, record_kind::invoice}) {
    platform::rebuildOnChange(ref, kind);
  }
  return loadAwaiting(ref);
});

const platform::FutureProvider<std::int64_t> cadixOverrideCountProvider("cadixOverrideCountProvider",
                                                                        [](platform::Ref& ref) {
                                                                          platform::rebuildOnChange(
                                                                              ref, record_kind::standingOverride);
                                                                          return loadOverrideCount(ref);
                                                                        });

}  // namespace cadix
