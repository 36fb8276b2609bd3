#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/services/api/agent_service.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/chat_delivery_selection.h"

namespace tessarel {

// The agent service on the current HTTP client; another signed-in user gives a new one. Kept.
[[nodiscard]] platform::Future<std::shared_ptr<AgentService>> loadAgentService(platform::Ref ref);
extern const platform::FutureProvider<std::shared_ptr<AgentService>> agentServiceProvider;

struct AgentOperationState {
  // The text of the most recent failed run; a success does not clear it.
  std::optional<std::string> error;
};

// Starts assessment runs in the assessments' chat sessions. Kept for the life of the container; main loop only.
class AgentOperationsController : public platform::Notifier<AgentOperationState>,
                                  public std::enable_shared_from_this<AgentOperationsController> {
 public:
  [[nodiscard]] AgentOperationState build() override { return {}; }

  // Runs the assessment through the agent service; a scheduled run reloads the session's triggers (not awaited).
  // Without a signed-in user it fails with "User not authenticated"; every failure is recorded in the state and
  // passed on unchanged.
  [[nodiscard]] platform::Future<AssessmentRunDispatch> runAssessmentInChat(
      std::string assessmentId, ChatDeliverySelection delivery, std::optional<std::string> category = {},
      std::optional<std::string> customPrompt = {}, std::optional<std::string> kind = {});

 private:
  using Self = std::shared_ptr<AgentOperationsController>;

  [[nodiscard]] static platform::Future<AssessmentRunDispatch> run(
      Self self, platform::Ref ref, std::string assessmentId, ChatDeliverySelection delivery,
      std::optional<std::string> category, std::optional<std::string> customPrompt, std::optional<std::string> kind);

  platform::CancellationScope lifetime_;
};

extern const platform::NotifierProvider<AgentOperationsController> agentOperationsProvider;

// The delivery of a run of that assessment: with no choice made for its chat, a file still being indexed makes the
// run wait for the index; otherwise the chat's effective delivery. A failing file listing never blocks a run.
[[nodiscard]] platform::Future<ChatDeliverySelection> loadAssessmentRunDelivery(platform::Ref ref,
                                                                                std::string assessmentId);
extern const platform::FutureProviderFamily<ChatDeliverySelection, std::string> assessmentRunDeliveryProvider;

}  // namespace tessarel
