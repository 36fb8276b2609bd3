#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "shared/src/services/chat/go_agent_event.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

class HttpClientWrapper;

// The one change stream of an assessment ("/go-api/agent/sessions/by-assessment/<id>/stream"), shared by everything
// that follows it: the workspace, the tender and the colleague sessions' status list. One `GoAgentSseService` holds
// the connection, so there is one heartbeat, one reconnection and one resume position (Last-Event-ID) for all of
// them. A session's own read-only stream (a colleague's or a sub-agent's) carries that session's events, not these,
// and stays with its owner.
//
// Whoever follows the assessment holds the hub from `forAssessment`; a second caller on the same HTTP client gets the
// same hub while any holder keeps it. The last holder's release disconnects the stream. Main loop only.
class AssessmentEventHub {
 public:
  // The hub of `assessmentId` on `client`: the one already held, else a new one, not yet connected.
  [[nodiscard]] static std::shared_ptr<AssessmentEventHub> forAssessment(std::shared_ptr<HttpClientWrapper> client,
                                                                         std::string assessmentId);
  ~AssessmentEventHub();
  AssessmentEventHub(const AssessmentEventHub&) = delete;
  AssessmentEventHub& operator=(const AssessmentEventHub&) = delete;

  // Broadcasts, changes only.
  [[nodiscard]] platform::Stream<GoAgentEvent> events() const { return service_->events(); }
  [[nodiscard]] platform::Stream<SseConnectionStatus> status() const { return service_->status(); }

  // Opens the stream unless it is open or reconnecting by itself (then it is ready at once); joins an opening under
  // way. A failure is the service's, and its retry is already arranged.
  [[nodiscard]] platform::Future<void> connect();

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  [[nodiscard]] bool isStreamOpen() const { return service_->isStreamOpen(); }

 private:
  AssessmentEventHub(std::shared_ptr<HttpClientWrapper> client, std::string assessmentId);

  std::shared_ptr<HttpClientWrapper> client_;
  std::string assessmentId_;
  std::shared_ptr<GoAgentSseService> service_;
  platform::Subscription statusWatch_;
  SseConnectionStatus lastStatus_ = SseConnectionStatus::disconnected;
};

}  // namespace tessarel
