#include "shared/src/models/chat/peer_session.h"

#include "platform/async/clock.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// The date-time under `key`, `now` when absent; a present value must be one (the empty text too).
DateTime timeOr(const Json& object, std::string_view key, const DateTime& now) {
  const std::optional<std::string> text = readString(object, key);
  if (!text) return now;
  if (text->empty()) throw DateFormatError("", std::string(key));
  return *readDateField(object, key);
}

std::string beforeAt(const std::string& email) { return email.substr(0, email.find('@')); }

}  // namespace

PeerSession PeerSession::fromJson(const Json& object) {
  PeerSession session;
  session.sessionId = readTextOr(object, "session_id");
  session.userUid = readTextOr(object, "user_uid");
  session.userName = readTextOr(object, "user_name");
  session.userEmail = readTextOr(object, "user_email");
  if (const auto firstName = readString(object, "first_name"); !isBlankText(firstName)) {
    session.firstName = std::string(trimText(*firstName));
  }
  session.status = SessionRuntimeStatus::fromString(readString(object, "status"));
  session.isActive = readBoolOr(object, "is_active");
  session.hasSubscribers = readBoolOr(object, "has_subscribers");
  session.messageCount = readIntOr(object, "message_count");
  session.agentType = AgentType::fromString(readString(object, "agent_type"));
  const DateTime now = DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
  session.createdAt = timeOr(object, "created_at", now);
  session.updatedAt = timeOr(object, "updated_at", now);
  return session;
}

std::string PeerSession::displayName() const {
  if (!userName.empty()) return userName;
  if (!userEmail.empty()) return beforeAt(userEmail);
  return userUid;
}

std::string PeerSession::firstNameLabel() const {
  if (!isBlankText(firstName)) return std::string(trimText(*firstName));
  const std::string_view name = trimText(userName);
  if (!name.empty()) return std::string(name.substr(0, name.find_first_of(" \t\n\r\f\v")));
  if (!userEmail.empty()) return beforeAt(userEmail);
  return userUid;
}

PeerSession PeerSession::copyWith(std::optional<std::optional<std::string>> newFirstName,
                                  std::optional<SessionRuntimeStatus> newStatus) const {
  PeerSession copy = *this;
  if (newFirstName) copy.firstName = *newFirstName;
  if (newStatus) copy.status = *newStatus;
  return copy;
}

}  // namespace tessarel
