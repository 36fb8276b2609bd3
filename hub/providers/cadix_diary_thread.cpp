/*
 * Loads the comments of one daily log through a provider family and posts new ones. Both paths
 * wait for the HTTP client and then make one request. Posting publishes no change itself, so the
 * thread loads again only when something else reports a comment on that log, invalidates it or
 * replaces the client.
 */
#include "hub/providers/cadix_diary_thread.h"

#include <memory>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/src/cadix_comment_api.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Thread = std::vector<CadixDiaryComment>;

// Both parameters are copies in the coroutine's frame, as the provider's callback has returned by
// the time the client arrives.
platform::Future<Thread> loadThread(platform::Ref ref, std::string dailyLogId) {
  platform::Future<Client> clientLoad = ref.watchFuture(tessarel::httpClientProvider);
  Client client = co_await clientLoad;
  platform::Future<Thread> fetching = CadixCommentApi(std::move(client)).diaryThread(std::move(dailyLogId));
  co_return co_await fetching;
}

// Takes the client's future instead of the container, so nothing here depends on the container's
// lifetime once the wait has begun.
platform::Future<CadixDiaryComment> posting(platform::Future<Client> reading, std::string dailyLogId, std::string body,
                                            CadixDiaryAudience audience) {
  Client client = co_await reading;
  platform::Future<CadixDiaryComment> sending =
      CadixCommentApi(std::move(client)).postDiaryComment(std::move(dailyLogId), std::move(body), audience);
  co_return co_await sending;
}

}  // namespace

// The log's id narrows the change that is followed: a comment reported for log "a" reloads thread
// "a" and leaves thread "b" alone.
const platform::FutureProviderFamily<Thread, std::string> cadixDiaryThreadProvider =
    platform::FutureProviderFamily<Thread, std::string>("cadixDiaryThreadProvider", [](platform::Ref& ref,
                                                                                       const std::string& dailyLogId) {
      // A log's thread: the comments posted on that log.
      platform::rebuildOnChange(ref, record_kind::comment, dailyLogId);
      return loadThread(ref, dailyLogId);
    }).autoDispose(false);

// The returned future is where the outcome shows: a failure is neither logged nor handled here, so
// the caller has to await it.
platform::Future<CadixDiaryComment> postDiaryComment(platform::ProviderContainer& container, std::string dailyLogId,
                                                     std::string body, CadixDiaryAudience audience) {
  return posting(container.future(tessarel::httpClientProvider), std::move(dailyLogId), std::move(body), audience);
}

}  // namespace cadix
