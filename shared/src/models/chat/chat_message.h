#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// A transcript message kept for display: the element of a chat session's message list. Built by the session
// machinery from client and stored messages; it has no parser. Immutable value.
struct ChatMessage {
  // "id", "role" and "content" always, then the set fields (the timestamp in the UTC wire form).
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::string role;  // "user", "assistant" or "system"
  std::string content;
  std::optional<DateTime> timestamp;
  std::optional<Json> metadata;  // an object
  std::optional<std::vector<Part>> parts;
};

}  // namespace tessarel
