#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/stream.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/providers/chat/peer_sessions_state.h"
#include "shared/src/services/chat/go_agent_sse_service.h"

namespace tessarel {

class AssessmentEventHub;
class GoAgentRestService;
class GoAgentSseService;
struct GoAgentEvent;

inline constexpr const char* kPeerSessionsFetchFailedLog = "Failed to fetch peer sessions: ";
inline constexpr const char* kPeerStateNotFoundLog = "State buffer not found for ";
inline constexpr const char* kPeerStateFetchFailedLog = "Failed to fetch peer state: ";
inline constexpr const char* kPeerSseConnectFailedLog = "Failed to connect peer SSE: ";
inline constexpr const char* kPeerEventFailedLog = "Failed to apply peer SSE event: ";

// The colleagues' sessions of one assessment: lists them, follows their run status through the assessment's
// `AssessmentEventHub` once live updates are wanted (the hub's heartbeat and reconnection; a drop marks every session
// `unknown` until the stream is back; a status of an unlisted session reloads the list 500 ms after the last such
// event), and opens one read-only: its state is read once and, while it runs, its own stream is followed. Tokens
// extend the shown answer only until a state or typed snapshot has been applied; after that the snapshots and
// versioned states say it all. Disposal stops its timers and streams; every step checks after each await that it is
// still mounted. Main loop only.
class PeerSessionsNotifier : public platform::Notifier<PeerSessionsState>,
                             public std::enable_shared_from_this<PeerSessionsNotifier> {
 public:
  static constexpr std::chrono::milliseconds kListRefreshDelay = std::chrono::milliseconds(500);
  // How long a colleague stream may stay without a typed snapshot before its state is read instead.
  static constexpr std::chrono::milliseconds kSnapshotFallbackDelay = std::chrono::seconds(1);

  explicit PeerSessionsNotifier(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  // The initial state; the first listing starts at the next turn.
  [[nodiscard]] PeerSessionsState build() override;

  // Reloads the list; a session selected and listed again takes its new entry. A failure is logged and changes
  // nothing.
  [[nodiscard]] platform::Future<void> fetchPeerSessions();
  // Follows the assessment's run statuses from now on.
  void enableLiveUpdates();
  // Opens a colleague session read-only (its state is read once); none goes back to the user's own conversation.
  void selectPeer(std::optional<PeerSession> session);

 private:
  using Self = std::shared_ptr<PeerSessionsNotifier>;

  [[nodiscard]] static platform::Future<void> runFetch(Self self);
  [[nodiscard]] static platform::Future<void> connectAssessmentStream(Self self);
  [[nodiscard]] static platform::Future<void> fetchPeerState(Self self, std::string sessionId,
                                                             std::optional<BigInteger> serverVersion);
  [[nodiscard]] static platform::Future<void> openPeer(Self self, PeerSession session);
  [[nodiscard]] static platform::Future<void> connectPeerStream(Self self, std::string sessionId);
  void disconnectPeerStream();
  void onPeerConnectionStatus(SseConnectionStatus status);
  void onPeerEvent(const GoAgentEvent& event);
  void handlePeerEvent(const GoAgentEvent& event);
  void noteTypedSnapshot();
  void refetchPeerState(std::optional<BigInteger> serverVersion);
  void applyPeerStateDiff(const Json& diff, const BigInteger& version);
  void applySelectedPeerRuntimeStatus(SessionRuntimeStatus status);
  void dispatchAssessmentEvent(const GoAgentEvent& event);
  void markSessionsUnknown();
  void scheduleListRefresh();
  void closeAssessmentStream();
  void publish(PeerSessionsState next);
  [[nodiscard]] bool disposed() const { return lifetime_.isCancelled() || !mounted(); }

  std::string assessmentId_;
  bool liveUpdatesWanted_ = false;
  bool streamConnecting_ = false;
  std::shared_ptr<AssessmentEventHub> assessmentHub_;
  platform::Subscription assessmentEvents_;
  platform::Subscription assessmentStatus_;
  platform::Timer listRefresh_;
  // Of the selected session.
  BigInteger lastAppliedVersion_;
  std::uint64_t selection_ = 0;
  std::shared_ptr<GoAgentSseService> peerStream_;
  platform::Subscription peerEvents_;
  platform::Subscription peerStatus_;
  bool peerSnapshotSeen_ = false;
  platform::Timer peerFallback_;
  platform::CancellationScope lifetime_;
};

// "peerSessionsProvider(<assessment id>)", disposed when no view watches it.
extern const platform::NotifierProviderFamily<PeerSessionsNotifier, std::string> peerSessionsProvider;

}  // namespace tessarel
