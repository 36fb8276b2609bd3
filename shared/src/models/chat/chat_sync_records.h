#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The replies of the durable chat sync. Immutable values. A missing key or null takes the default; a value of
// another JSON type fails the decoding (JsonTypeError); list entries of the wrong kind are skipped.

// The revision vector; every entry an integer, other numbers truncated, anything else 0.
struct ChatSyncRevisions {
  [[nodiscard]] static ChatSyncRevisions fromJson(const Json& object);

  std::int64_t event = 0;
  std::int64_t transcript = 0;
  std::int64_t triggers = 0;
  std::int64_t admissions = 0;
  std::int64_t transcriptGeneration = 0;
};

// Only the messages are kept; the other keys are checked for their type.
struct ChatSyncTranscriptBootstrap {
  [[nodiscard]] static ChatSyncTranscriptBootstrap fromJson(const Json& object);

  std::vector<AgentMessage> messages;
};

struct ChatSyncBootstrap {
  [[nodiscard]] static ChatSyncBootstrap fromJson(const Json& object);

  std::int64_t protocolVersion = 0;
  std::string eventCursor;
  ChatSyncRevisions projectionRevisions;
  ChatSyncTranscriptBootstrap transcript;
};

// Checked for its type only.
struct ChatSyncOperation {
  [[nodiscard]] static ChatSyncOperation fromJson(const Json& object);
};

// Only the revisions are used.
struct ChatSyncChange {
  [[nodiscard]] static ChatSyncChange fromJson(const Json& object);

  ChatSyncRevisions revisions;
};

struct ChatSyncChangePage {
  // Without "current_revisions" the current vector is the page's "projection_revisions".
  [[nodiscard]] static ChatSyncChangePage fromJson(const Json& object);

  std::vector<ChatSyncChange> changes;
  ChatSyncRevisions projectionRevisions;
  ChatSyncRevisions currentRevisions;
  std::string nextCursor;
  bool hasMore = false;
};

// The changes request was answered 410: the cursor is too old and the client bootstraps again.
class ChatSyncResetRequiredException : public std::runtime_error {
 public:
  // "Chat sync reset required: <reason>".
  explicit ChatSyncResetRequiredException(std::string reason = "cursor_gap");

  [[nodiscard]] const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

}  // namespace tessarel
