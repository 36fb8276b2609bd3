#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/providers/chat/go_agent_session_state.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// A chat panel's hold on the agent session of its key: it registers the panel as an owner of the key's adapter,
// connects the session after the frame in which the user is (or becomes) signed in, disconnects it on sign-out,
// and, when the key changes or the panel ends, disconnects the old key after the frame unless another panel owns it
// by then. It only ever disconnects keys it connected itself. The panel owns it; main loop only. Its deferred work
// belongs to it, except the disconnect after its end, which belongs to the container (and so is dropped with it).
class ChatPanelConnection {
 public:
  // What the panel's views read of the session, one frame behind it: refreshed after a frame in which one of the
  // session's fields here (but the label and the metadata, which go along) differs.
  struct Mirror {
    bool isConnected = false;
    bool workerConnected = false;
    GoAgentSessionPhase phase = GoAgentSessionPhase::idle;
    bool isProcessing = false;
    std::optional<std::string> currentTool;
    std::optional<std::string> currentToolContext;
    std::optional<std::string> currentReasoning;
    SharedList<Part> toolTimelineParts;
    AgentStatus agentStatus = AgentStatus::idle;
    std::optional<std::string> statusLabel;  // the agent status's wire value while processing
    std::optional<Json> stateMetadata;
    bool isSubagentActive = false;
    std::optional<std::string> subagentTool;
    std::optional<std::string> subagentStatus;
    std::map<std::string, SubagentRuntimeState> subagentRuntimeStates;
    bool operator==(const Mirror&) const = default;
  };

  static constexpr std::chrono::seconds kConnectThrottle{10};

  // `onMirrorChanged` redraws the panel; it is called on the main loop while the connection lives.
  ChatPanelConnection(platform::ProviderContainer& container, std::string sessionKey,
                      std::shared_ptr<const ChatDomainAdapter> adapter, std::function<void()> onMirrorChanged);
  ~ChatPanelConnection();
  ChatPanelConnection(const ChatPanelConnection&) = delete;
  ChatPanelConnection& operator=(const ChatPanelConnection&) = delete;

  // The host rebuilt the panel: a new key reconnects (after the frame), a new adapter replaces the registration.
  void update(std::string sessionKey, std::shared_ptr<const ChatDomainAdapter> adapter);
  // Connects the key's session; true when it reports connected. Within the throttle of the last attempt it answers
  // the mirror's flag without trying.
  [[nodiscard]] platform::Future<bool> connectToGoAgent();

  [[nodiscard]] const Mirror& mirror() const { return mirror_; }
  // After a failed send: drops the mirrored tool, tool context, metadata and sub-agent, so that no working
  // indicator lingers until the session's next change brings the mirror back in line.
  void clearMirroredActivity();
  [[nodiscard]] const std::string& sessionKey() const { return key_; }
  [[nodiscard]] bool signedIn() const;

 private:
  // What the deferred disconnects read, also after the panel ended.
  struct Keys {
    std::set<std::string> opened;           // connected or found connected by this panel: the only ones it disconnects
    std::set<std::string> connecting;       // with a connect of this panel in flight
    std::optional<std::string> mountedKey;  // none once the panel ended
  };

  static platform::Future<bool> connecting(ChatPanelConnection* self, platform::CancellationToken alive,
                                           platform::CancellationToken containerAlive, std::shared_ptr<Keys> keys,
                                           platform::ProviderContainer* container, std::string key);
  static void disconnect(platform::ProviderContainer& container, Keys& keys, const std::string& key);
  // After the frame: unless this panel has `key` again or another panel owns it, disconnect it. The check belongs
  // to the container, so that it still runs when the panel ends in this frame.
  void disconnectAfterBuild(const std::string& key);
  void scheduleAuthenticationSync(bool signedIn);
  void syncAuthentication(bool signedIn);
  void setMirror(Mirror next);
  // Follows the session of the current key (none for an empty key).
  void watchSession();
  void scheduleMirrorRefresh();

  platform::ProviderContainer& container_;
  std::string key_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  std::int64_t registrationId_ = 0;
  std::shared_ptr<Keys> keys_ = std::make_shared<Keys>();
  std::optional<platform::Clock::TimePoint> lastConnectAttempt_;
  Mirror mirror_;
  std::function<void()> onMirrorChanged_;
  platform::ProviderSubscription authentication_;
  platform::ProviderSubscription session_;
  bool mirrorRefreshPending_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
