/*
 * Reads a session's stored state over REST and follows its live events over one SSE stream. Both
 * paths get their service from the provider container. Opening first closes the previous stream,
 * so a feed holds at most one, and destruction closes it too.
 */
#include "shared/src/providers/chat/subagent_session_feed.h"

#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

namespace {

// A free coroutine that takes the container, not the feed, so a read in flight does not depend on
// the feed still existing. The ids are passed by value because they must outlive the first
// suspension.
platform::Future<SessionStateBuffer> readSessionState(platform::ProviderContainer& container, std::string sessionId,
                                                      std::optional<std::string> parentSessionId) {
  auto restLoad = container.future(goAgentRestServiceProvider);
  const std::shared_ptr<GoAgentRestService> rest = co_await restLoad;
  auto reading = rest->getState(std::move(sessionId), true, std::move(parentSessionId));
  co_return co_await reading;
}

}  // namespace

SubagentSessionFeed::SubagentSessionFeed(platform::ProviderContainer& container,
                                         std::function<void(const GoAgentEvent&)> onEvent)
    : container_(container), onEvent_(std::move(onEvent)) {}

SubagentSessionFeed::~SubagentSessionFeed() { close(); }

platform::Future<SessionStateBuffer> SubagentSessionFeed::readState(std::string sessionId,
                                                                    std::optional<std::string> parentSessionId) const {
  return readSessionState(container_, std::move(sessionId), std::move(parentSessionId));
}

platform::Future<void> SubagentSessionFeed::open(SubagentSessionFeed* self, std::function<bool()> wanted,
                                                 std::string sessionId, std::optional<std::string> parentSessionId) {
  self->close();
  auto clientLoad = self->container_.future(httpClientProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // Asked before `self` is used again, since the feed may have been destroyed during the await.
  if (!wanted()) co_return;
  const std::string url = GoAgentRestService::getStreamUrl(sessionId, true, parentSessionId);
  std::shared_ptr<GoAgentSseService> stream = GoAgentSseService::create(client);
  self->stream_ = stream;
  // Listening before the connection is made, so that the first events are not missed.
  self->events_ = stream->events().listen([self](const GoAgentEvent& event) {
    // The raw `self` is sound here because the destructor cancels this subscription through
    // close().
    if (self->onEvent_) self->onEvent_(event);
  });
  // The local `stream` keeps the service alive while connecting, even if close() empties `stream_`
  // meanwhile.
  auto connecting = stream->connect(url);
  co_await connecting;
}

void SubagentSessionFeed::close() {
  // Cancelled before the disconnect, so nothing emitted while disconnecting reaches `onEvent_`.
  // Moving `stream_` out makes isOpen() false first and a repeated close() harmless.
  events_.cancel();
  if (std::shared_ptr<GoAgentSseService> stream = std::move(stream_)) stream->disconnect();
}

}  // namespace tessarel
