/*
 * Decodes a colleague's session from JSON and derives the names to show for it. The field table
 * fills all but the two times, which fromJson reads afterwards so that both can share one
 * fallback. The two name methods walk down a chain of ever less personal sources and end at the
 * user uid.
 */
#include "shared/src/models/chat/peer_session.h"

#include "platform/async/clock.h"
#include "shared/src/models/chat/agent_field_rules.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

// The date-time under `key`, `now` when absent; a present value must be one (the empty text too).
DateTime timeOr(const Json& object, std::string_view key, const DateTime& now) {
  const std::optional<std::string> text = readString(object, key);
  if (!text) return now;
  // Absent and empty texts are both dealt with before the result of readDateField is dereferenced
  // below, so keep these checks ahead of it.
  if (text->empty()) throw DateFormatError("", std::string(key));
  return *readDateField(object, key);
}

// The times are read after these, against one reading of the clock.
constexpr auto kPeerSessionFields = recordFields(
    field("session_id", &PeerSession::sessionId, text), field("user_uid", &PeerSession::userUid, text),
    field("user_name", &PeerSession::userName, text), field("user_email", &PeerSession::userEmail, text),
    field("first_name", &PeerSession::firstName, trimmedText),
    field("status", &PeerSession::status, wireValue<SessionRuntimeStatus>),
    field("is_active", &PeerSession::isActive, flag), field("has_subscribers", &PeerSession::hasSubscribers, flag),
    field("message_count", &PeerSession::messageCount, integer),
    field("agent_type", &PeerSession::agentType, wireValue<AgentType>));

// Without an "@", find gives npos and substr returns the whole text.
std::string beforeAt(const std::string& email) { return email.substr(0, email.find('@')); }

}  // namespace

PeerSession PeerSession::fromJson(const Json& object) {
  PeerSession session;
  readFields<kPeerSessionFields>(session, object);
  // Both times default to the same reading of the clock.
  const DateTime now = DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
  session.createdAt = timeOr(object, "created_at", now);
  session.updatedAt = timeOr(object, "updated_at", now);
  return session;
}

// Tests for empty only, so a user name made of spaces is returned as it is, while firstNameLabel
// would pass over it.
std::string PeerSession::displayName() const {
  if (!userName.empty()) return userName;
  if (!userEmail.empty()) return beforeAt(userEmail);
  return userUid;
}

std::string PeerSession::firstNameLabel() const {
  // Trimmed again because copyWith can store a first name that did not go through the trimming
  // read.
  if (!isBlankText(firstName)) return std::string(trimText(*firstName));
  const std::string_view name = trimText(userName);
  // A name of "  first last " gives "first"; a single word has no separator and is returned whole.
  if (!name.empty()) return std::string(name.substr(0, name.find_first_of(" \t\n\r\f\v")));
  if (!userEmail.empty()) return beforeAt(userEmail);
  return userUid;
}

// The first name has three cases: an empty outer optional keeps the old one, an outer optional
// holding an empty inner one removes it, and one holding a text replaces it. A plain std::nullopt
// therefore keeps the name.
PeerSession PeerSession::copyWith(std::optional<std::optional<std::string>> newFirstName,
                                  std::optional<SessionRuntimeStatus> newStatus) const {
  PeerSession copy = *this;
  if (newFirstName) copy.firstName = *newFirstName;
  if (newStatus) copy.status = *newStatus;
  return copy;
}

}  // namespace tessarel
