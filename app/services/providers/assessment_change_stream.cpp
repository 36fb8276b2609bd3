/*
 * Follows the change events of one assessment through an AssessmentEventHub, with one connection
 * at a time. The state sits in a shared Core that the connecting coroutine holds as well, so the
 * stream may be destroyed while a connection is being made. close raises a generation number, and
 * connect compares it with the one it started with after its waits.
 */
#include "app/services/providers/assessment_change_stream.h"

#include <exception>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/services/chat/assessment_event_hub.h"

namespace tessarel {

AssessmentChangeStream::~AssessmentChangeStream() { close(); }

platform::Future<bool> AssessmentChangeStream::open(platform::Ref ref, std::string assessmentId, Handler handler) {
  // An open or opening stream is left as it is, and the new handler is dropped.
  if (core_->hub || core_->opening) return platform::Future<bool>::ready(false);
  return connect(core_, std::move(ref), std::move(assessmentId), std::move(handler));
}

void AssessmentChangeStream::close() {
  // A connect that began at generation 3 finds 4 after this and gives up.
  ++core_->generation;
  core_->opening = false;
  core_->events.cancel();
  core_->hub.reset();
}

platform::Future<bool> AssessmentChangeStream::connect(std::shared_ptr<Core> core, platform::Ref ref,
                                                       std::string assessmentId, Handler handler) {
  const std::uint64_t generation = core->generation;
  core->opening = true;
  // Null when a close() came while the client was loading.
  platform::Future<std::shared_ptr<AssessmentEventHub>> opening =
      [](std::shared_ptr<Core> core, platform::Ref ref, std::string assessmentId,
         std::uint64_t generation) -> platform::Future<std::shared_ptr<AssessmentEventHub>> {
    auto clientLoad = ref.future(httpClientProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    if (core->generation != generation) co_return nullptr;
    std::shared_ptr<AssessmentEventHub> hub = AssessmentEventHub::forAssessment(client, assessmentId);
    // Stored before connecting, so that close can let go of the hub during the wait.
    core->hub = hub;
    platform::Future<void> connecting = hub->connect();
    co_await connecting;
    co_return hub;
  }(core, ref, std::move(assessmentId), generation);
  const std::exception_ptr failure = co_await platform::failureOf(opening, platform::Cancellation::returned);
  // After a close the Core may already serve a newer open, so nothing in it is touched, and a
  // failure of the old attempt is reported as false.
  if (core->generation != generation) co_return false;
  core->opening = false;
  if (failure) {
    // The hub would keep reconnecting by itself; a later open() starts afresh instead, unless another follower of
    // the assessment keeps the hub.
    core->hub.reset();
    std::rethrow_exception(failure);
  }
  core->events = opening.get()->events().listen(std::move(handler));
  co_return true;
}

}  // namespace tessarel
