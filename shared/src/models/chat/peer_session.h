#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// A colleague's agent session on an assessment, as the listing gives it. Immutable value.
struct PeerSession {
  // Strict reads with defaults; the times default to the clock's local now, and a present one must be an ISO-8601
  // text (DateFormatError otherwise).
  [[nodiscard]] static PeerSession fromJson(const Json& object);

  // The user name; else the e-mail before its "@"; else the user uid.
  [[nodiscard]] std::string displayName() const;
  // The trimmed first name; else the first word of the trimmed user name; else the e-mail before its "@"; else the
  // user uid.
  [[nodiscard]] std::string firstNameLabel() const;
  [[nodiscard]] PeerSession copyWith(std::optional<std::optional<std::string>> firstName = std::nullopt,
                                     std::optional<SessionRuntimeStatus> status = std::nullopt) const;

  std::string sessionId;
  std::string userUid;
  std::string userName;
  std::string userEmail;
  std::optional<std::string> firstName;
  SessionRuntimeStatus status = SessionRuntimeStatus::unknown;
  bool isActive = false;
  bool hasSubscribers = false;
  std::int64_t messageCount = 0;
  AgentType agentType = AgentType::build;
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0, false);
  DateTime updatedAt = DateTime::fromMicrosecondsSinceEpoch(0, false);
};

}  // namespace tessarel
