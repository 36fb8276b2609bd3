/*
 * Projects assessment-wide status events onto a copy of the session list. Both entry points accept
 * raw text or a decoded event, reduce it to one JSON payload and hand that to a shared helper, so
 * the two forms behave alike. The input list is left untouched, and a payload that throws yields
 * no partly updated list.
 */
#include "shared/src/providers/chat/peer_session_status_events.h"

#include <map>
#include <string>

#include "platform/json/format_error.h"
#include "platform/json/json_reader.h"
#include "shared/src/services/chat/go_agent_event.h"
#include "shared/src/services/chat/go_agent_event_payloads.h"

namespace tessarel {
namespace {

AssessmentStatusEvent readStatus(const Json& entry) {
  if (!entry.is_object()) throw FormatError("status entry must be an object, got " + jsonTypeName(entry));
  return AssessmentStatusEvent::fromJson(entry);
}

// An event without a payload reads as JSON null, which the snapshot helper and the single-status
// helper both reject with FormatError.
const Json& peerStatusPayloadOf(const GoAgentEvent& event) {
  static const Json kNone;
  return event.payload ? *event.payload : kNone;
}

std::vector<PeerSession> snapshotStatuses(const std::vector<PeerSession>& sessions, const Json& payload) {
  // An object whose "sessions" is missing or no list leaves this empty, so the loop at the end
  // gives each session the `unknown` status instead of failing.
  Json entries = Json::array();
  if (payload.is_object()) {
    const auto found = payload.find("sessions");
    if (found != payload.end() && found->is_array()) entries = *found;
  } else if (payload.is_array()) {
    entries = payload;
  } else {
    throw FormatError("snapshot payload must be an object or list, got " + jsonTypeName(payload));
  }
  std::map<std::string, std::string> statuses;
  // One bad entry throws and rejects the whole snapshot. When an id occurs twice, the later entry
  // wins: "idle" followed by "running" for the same id leaves "running".
  for (const Json& entry : entries) {
    AssessmentStatusEvent status = readStatus(entry);
    statuses[status.sessionId] = std::move(status.status);
  }
  std::vector<PeerSession> next;
  next.reserve(sessions.size());
  // Walking the given list and not the snapshot keeps its order and length; an id that occurs only
  // in the snapshot is ignored.
  for (const PeerSession& session : sessions) {
    const auto found = statuses.find(session.sessionId);
    const SessionRuntimeStatus status = found == statuses.end() ? SessionRuntimeStatus(SessionRuntimeStatus::unknown)
                                                                : SessionRuntimeStatus::fromString(found->second);
    next.push_back(session.copyWith(std::nullopt, status));
  }
  return next;
}

PeerStatusUpdate peerStatusUpdate(const std::vector<PeerSession>& sessions, const Json& payload) {
  const AssessmentStatusEvent event = readStatus(payload);
  const SessionRuntimeStatus status = SessionRuntimeStatus::fromString(event.status);
  // Checked before the lookup, so an unrecognised status for an unlisted id does not ask for a
  // reload either.
  if (status == SessionRuntimeStatus::unknown) return {};
  bool listed = false;
  std::vector<PeerSession> next = sessions;
  // The loop runs on after a match, so rows that share the id all take the status.
  for (PeerSession& session : next) {
    if (session.sessionId != event.sessionId) continue;
    session = session.copyWith(std::nullopt, status);
    listed = true;
  }
  if (!listed) return {.unlistedSession = true};
  return {.sessions = std::move(next)};
}

}  // namespace

std::vector<PeerSession> applyAssessmentStatusSnapshot(const std::vector<PeerSession>& sessions,
                                                       std::string_view data) {
  return snapshotStatuses(sessions, parseJson(data));
}

std::vector<PeerSession> applyAssessmentStatusSnapshot(const std::vector<PeerSession>& sessions,
                                                       const GoAgentEvent& event) {
  return snapshotStatuses(sessions, peerStatusPayloadOf(event));
}

PeerStatusUpdate applyPeerStatus(const std::vector<PeerSession>& sessions, std::string_view data) {
  return peerStatusUpdate(sessions, parseJson(data));
}

PeerStatusUpdate applyPeerStatus(const std::vector<PeerSession>& sessions, const GoAgentEvent& event) {
  return peerStatusUpdate(sessions, peerStatusPayloadOf(event));
}

}  // namespace tessarel
