#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// A transcript message of a state snapshot or state diff. Immutable value.
struct ClientMessage {
  // Strict reads; "created_at" is parsed only from a text (leniently), every "parts" element must be an object.
  [[nodiscard]] static ClientMessage fromJson(const Json& object);

  std::string id;
  std::string role = "assistant";
  std::string content;
  std::optional<DateTime> createdAt;
  std::optional<std::vector<Part>> parts;
};

// A stored transcript message: the REST transcript, the durable chat sync and history pages. Immutable value.
struct AgentMessage {
  // As ClientMessage, with "sequence" coerced to an integer.
  [[nodiscard]] static AgentMessage fromJson(const Json& object);

  std::string id;
  std::string role = "assistant";
  std::string content;
  std::int64_t sequence = 0;
  std::string subtype;
  std::optional<DateTime> createdAt;
  std::optional<std::vector<Part>> parts;
  std::optional<Json> metadata;  // an object
};

// One page of a session's message history. Immutable value.
struct AgentMessageHistoryPage {
  // Elements of "messages" that are not objects are skipped; the numbers are coerced.
  [[nodiscard]] static AgentMessageHistoryPage fromJson(const Json& object);

  std::vector<AgentMessage> messages;
  std::int64_t page = 0;
  std::int64_t pageSize = 0;
  std::int64_t totalCount = 0;
  std::int64_t totalPages = 0;
};

}  // namespace tessarel
