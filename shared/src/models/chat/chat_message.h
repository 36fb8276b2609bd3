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
  // The same message with these parts.
  [[nodiscard]] ChatMessage copyWith(std::vector<Part> newParts) const;

  [[nodiscard]] bool isSystem() const { return role == "system"; }
  // The content is not blank.
  [[nodiscard]] bool hasVisibleBubbleContent() const;
  // The reasoning parts that are not a subagent's: those without metadata, or whose metadata's "source" is not
  // "subagent" and whose "subagent" is not the boolean true.
  [[nodiscard]] std::vector<Part> reasoningParts() const;
  [[nodiscard]] bool hasReasoning() const;
  [[nodiscard]] bool hasRenderableContent() const { return hasVisibleBubbleContent() || hasReasoning(); }
  // Each reasoning part's text trimmed (none counts as empty), joined with a blank line, the whole trimmed; empty
  // pieces are joined too.
  [[nodiscard]] std::string reasoningText() const;

  std::string id;
  std::string role;  // "user", "assistant" or "system"
  std::string content;
  std::optional<DateTime> timestamp;
  std::optional<Json> metadata;  // an object
  std::optional<std::vector<Part>> parts;
};

}  // namespace tessarel
