#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "shared/src/models/chat/peer_session.h"

namespace tessarel {

struct GoAgentEvent;

inline constexpr const char* kAssessmentEventParseFailedLog = "Failed to parse assessment SSE event: ";

// The assessment-wide status stream's events over the listed colleague sessions. Pure; a malformed payload throws
// (FormatError or the JSON readers' errors), which the caller logs after kAssessmentEventParseFailedLog.

// "snapshot": an object's "sessions" list (empty when that is no list) or a list itself. Every listed session takes
// the status the snapshot gives its id, `unknown` when it gives none; sessions are neither added nor removed.
[[nodiscard]] std::vector<PeerSession> applyAssessmentStatusSnapshot(const std::vector<PeerSession>& sessions,
                                                                     std::string_view data);
// The same, of the event as the stream decoded it (its payload).
[[nodiscard]] std::vector<PeerSession> applyAssessmentStatusSnapshot(const std::vector<PeerSession>& sessions,
                                                                     const GoAgentEvent& event);

// The outcome of one "peer_status" event.
struct PeerStatusUpdate {
  // The list with the session's new status, when it is listed.
  std::optional<std::vector<PeerSession>> sessions;
  // The session is not listed: the list needs reloading.
  bool unlistedSession = false;
};

// "peer_status": one status object; an `unknown` status changes nothing.
[[nodiscard]] PeerStatusUpdate applyPeerStatus(const std::vector<PeerSession>& sessions, std::string_view data);
[[nodiscard]] PeerStatusUpdate applyPeerStatus(const std::vector<PeerSession>& sessions, const GoAgentEvent& event);

}  // namespace tessarel
