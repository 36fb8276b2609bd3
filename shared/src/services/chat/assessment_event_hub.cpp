#include "shared/src/services/chat/assessment_event_hub.h"

#include <map>
#include <utility>

#include "shared/src/services/chat/go_agent_rest_service.h"

namespace tessarel {
namespace {

using AssessmentEventHubKey = std::pair<const HttpClientWrapper*, std::string>;

// The hubs someone holds. A hub holds its client, so a client's address is not reused while its entry lives.
std::map<AssessmentEventHubKey, std::weak_ptr<AssessmentEventHub>>& heldAssessmentEventHubs() {
  static std::map<AssessmentEventHubKey, std::weak_ptr<AssessmentEventHub>> hubs;
  return hubs;
}

}  // namespace

std::shared_ptr<AssessmentEventHub> AssessmentEventHub::forAssessment(std::shared_ptr<HttpClientWrapper> client,
                                                                      std::string assessmentId) {
  auto& hubs = heldAssessmentEventHubs();
  AssessmentEventHubKey key{client.get(), assessmentId};
  if (const auto found = hubs.find(key); found != hubs.end()) {
    if (std::shared_ptr<AssessmentEventHub> held = found->second.lock()) return held;
  }
  std::shared_ptr<AssessmentEventHub> hub(new AssessmentEventHub(std::move(client), std::move(assessmentId)));
  hubs[std::move(key)] = hub;
  return hub;
}

AssessmentEventHub::AssessmentEventHub(std::shared_ptr<HttpClientWrapper> client, std::string assessmentId)
    : client_(std::move(client)), assessmentId_(std::move(assessmentId)), service_(GoAgentSseService::create(client_)) {
  statusWatch_ = service_->status().listen([this](SseConnectionStatus status) { lastStatus_ = status; });
}

AssessmentEventHub::~AssessmentEventHub() {
  statusWatch_.cancel();
  service_->disconnect();
  auto& hubs = heldAssessmentEventHubs();
  // A hub made for the same key after this one's last holder let go has taken the entry over.
  if (const auto found = hubs.find({client_.get(), assessmentId_}); found != hubs.end() && found->second.expired()) {
    hubs.erase(found);
  }
}

platform::Future<void> AssessmentEventHub::connect() {
  // Joining must not reopen what is there: the service would drop the open connection for a new one.
  if (service_->isStreamOpen() || lastStatus_ == SseConnectionStatus::reconnecting) {
    return platform::Future<void>::ready();
  }
  return service_->connect(GoAgentRestService::getAssessmentStreamUrl(assessmentId_));
}

}  // namespace tessarel
