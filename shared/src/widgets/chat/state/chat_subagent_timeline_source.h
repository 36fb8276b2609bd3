#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/chat/chat_message.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/providers/chat/subagent_session_feed.h"
#include "shared/src/widgets/chat/state/chat_session_selector_rules.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The parts a panel collects for its session's teammates: one state fetch per teammate generation, never retried,
// and at most one read-only stream, of the selected teammate's generation, opened a frame after it is wanted and
// closed before another opens and when the source goes. `onChanged` runs on the main loop after collected parts
// change, never after the source is gone. Main loop only.
class ChatSubagentTimelineSource {
 public:
  ChatSubagentTimelineSource(platform::ProviderContainer& container, std::string sessionKey,
                             std::function<void()> onChanged);
  ~ChatSubagentTimelineSource();
  ChatSubagentTimelineSource(const ChatSubagentTimelineSource&) = delete;
  ChatSubagentTimelineSource& operator=(const ChatSubagentTimelineSource&) = delete;

  // The teammate's parts: collected ones, then those of the conversation's messages and live tool timeline.
  [[nodiscard]] std::vector<Part> partsFor(const std::string& sessionId, const std::vector<ChatMessage>& messages,
                                           const std::vector<Part>& toolTimeline) const;
  // Once per generation: fetches the teammate's stored state after the frame.
  void maybeFetch(const ChatSubagentSessionEntry& entry);
  // Keeps the stream of the selected teammate's generation open, or none.
  void syncStream(const std::optional<ChatSubagentSessionEntry>& entry);
  void closeStream();

  // The (session, task) pair whose stream is wanted.
  [[nodiscard]] const std::optional<std::pair<std::string, std::string>>& streamPair() const { return pair_; }
  [[nodiscard]] bool streamOpen() const { return feed_.isOpen(); }

 private:
  static platform::Future<void> fetch(ChatSubagentTimelineSource* self, platform::CancellationToken alive,
                                      ChatSubagentSessionEntry entry);
  static platform::Future<void> openStream(ChatSubagentTimelineSource* self, platform::CancellationToken alive,
                                           ChatSubagentSessionEntry entry);
  void take(const GoAgentEvent& event);
  [[nodiscard]] bool names(const ChatSubagentSessionEntry& entry) const;
  void append(const std::string& sessionId, const std::vector<Part>& parts);
  [[nodiscard]] std::optional<std::string> parentSessionId() const;

  platform::ProviderContainer& container_;
  std::string sessionKey_;
  std::function<void()> onChanged_;
  std::map<std::string, std::vector<Part>> collected_;
  std::set<std::string> fetched_;
  std::set<std::string> inFlight_;
  std::optional<std::pair<std::string, std::string>> pair_;
  SubagentSessionFeed feed_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
