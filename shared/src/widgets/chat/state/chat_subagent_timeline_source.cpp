/*
 * Gathers the parts of sub-agent sessions from a one-time state fetch and a live event feed, and
 * merges them with the conversation's own parts on request. Both paths end in append, which stores
 * parts by session id and then notifies the owner. Fetches and stream openings are put off until
 * after the frame, so what they rely on is checked again when they run. The coroutines take the
 * source as a plain pointer and must look at their cancellation token after each wait before
 * touching it.
 */
#include "shared/src/widgets/chat/state/chat_subagent_timeline_source.h"

#include <exception>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/state/chat_subagent_transcript_rules.h"

namespace tessarel {

// The feed's callback captures this, which stays valid because the class can't be copied. The
// scope is declared last in the class and so is destroyed before the feed and the collections.
ChatSubagentTimelineSource::ChatSubagentTimelineSource(platform::ProviderContainer& container, std::string sessionKey,
                                                       std::function<void()> onChanged)
    : container_(container),
      sessionKey_(std::move(sessionKey)),
      onChanged_(std::move(onChanged)),
      feed_(container, [this](const GoAgentEvent& event) { take(event); }) {}

ChatSubagentTimelineSource::~ChatSubagentTimelineSource() { closeStream(); }

std::vector<Part> ChatSubagentTimelineSource::partsFor(const std::string& sessionId,
                                                       const std::vector<ChatMessage>& messages,
                                                       const std::vector<Part>& toolTimeline) const {
  const auto found = collected_.find(sessionId);
  // A lasting empty list lets the choice below bind to a reference in both cases, without copying
  // the collected parts.
  static const std::vector<Part> none;
  return mergeSubagentTimelineParts(sessionId, found == collected_.end() ? none : found->second, messages,
                                    toolTimeline);
}

std::optional<std::string> ChatSubagentTimelineSource::parentSessionId() const {
  const GoAgentSessionState& state = container_.read(goAgentSessionControllerProvider(sessionKey_));
  return state.session ? std::optional<std::string>(state.session->sessionId) : std::nullopt;
}

void ChatSubagentTimelineSource::append(const std::string& sessionId, const std::vector<Part>& parts) {
  // An empty batch neither creates a list for the session nor triggers a notification.
  if (parts.empty()) return;
  std::vector<Part>& list = collected_[sessionId];
  list = appendSubagentParts(list, parts);
  if (onChanged_) onChanged_();
}

// Compares session and task, so a new task in the same session no longer matches an entry captured
// earlier.
bool ChatSubagentTimelineSource::names(const ChatSubagentSessionEntry& entry) const {
  return pair_ && pair_->first == entry.entrySessionId && pair_->second == entry.runtime.backgroundTaskId;
}

void ChatSubagentTimelineSource::maybeFetch(const ChatSubagentSessionEntry& entry) {
  const std::string key = subagentGenerationKey(entry.runtime);
  if (fetched_.contains(key) || inFlight_.contains(key)) return;
  // Reserved before the work is put off, so further calls in the same frame find the key and don't
  // schedule a second fetch. The entry is captured by value because the caller's may be gone by
  // then.
  inFlight_.insert(key);
  platform::runAfterFrame(scope_, [this, entry] { platform::spawn(scope_, fetch(this, scope_.token(), entry)); });
}

platform::Future<void> ChatSubagentTimelineSource::fetch(ChatSubagentTimelineSource* self,
                                                         platform::CancellationToken alive,
                                                         ChatSubagentSessionEntry entry) {
  const std::string key = subagentGenerationKey(entry.runtime);
  const std::string sessionId = entry.entrySessionId;
  // The inner coroutine takes everything as parameters, which are copied into its frame. Captures
  // would live in the temporary lambda object, which is destroyed at the end of this statement
  // while the coroutine is still waiting.
  platform::Future<void> attempt = [](ChatSubagentTimelineSource* self, platform::CancellationToken alive,
                                      std::string key, std::string sessionId) -> platform::Future<void> {
    auto reading = self->feed_.readState(sessionId, self->parentSessionId());
    const SessionStateBuffer state = co_await reading;
    if (alive.isCancelled()) co_return;
    // The key is settled before append, because append runs the owner's callback, and a call from
    // there to maybeFetch must find this generation done.
    self->fetched_.insert(key);
    self->inFlight_.erase(key);
    self->append(sessionId, subagentPartsFromState(state, sessionId));
  }(self, alive, key, sessionId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (alive.isCancelled()) co_return;
  // A failed fetch counts as fetched, which is what prevents a retry. Another task id makes a
  // different key and gets its own attempt.
  self->fetched_.insert(key);
  self->inFlight_.erase(key);
  logWarning("Failed to load subagent timeline for " + sessionId + ": " + describeException(failure).text);
}

void ChatSubagentTimelineSource::syncStream(const std::optional<ChatSubagentSessionEntry>& entry) {
  std::optional<std::pair<std::string, std::string>> wanted;
  if (entry) wanted = std::make_pair(entry->entrySessionId, entry->runtime.backgroundTaskId);
  // Makes repeated calls with the same selection cheap, and covers none following none as well.
  if (wanted == pair_) return;
  closeStream();
  if (!entry) return;
  // Must come after closeStream, which clears the pair.
  pair_ = wanted;
  platform::runAfterFrame(scope_, [this, chosen = *entry] {
    // The selection may have changed during the frame: after choosing A and then B, the callback
    // for A finds B in the pair and opens nothing.
    if (names(chosen)) platform::spawn(scope_, openStream(this, scope_.token(), chosen));
  });
}

platform::Future<void> ChatSubagentTimelineSource::openStream(ChatSubagentTimelineSource* self,
                                                              platform::CancellationToken alive,
                                                              ChatSubagentSessionEntry entry) {
  // The token is tested first in the condition, so a source that is already gone is never read
  // through the pointer.
  auto opening = SubagentSessionFeed::open(
      &self->feed_, [self, alive, entry] { return !alive.isCancelled() && self->names(entry); }, entry.entrySessionId,
      self->parentSessionId());
  const std::exception_ptr failure = co_await platform::failureOf(opening);
  if (!failure || alive.isCancelled()) co_return;
  logWarning("Failed to open subagent stream for " + entry.entrySessionId + ": " + describeException(failure).text);
}

void ChatSubagentTimelineSource::take(const GoAgentEvent& event) {
  if (!pair_) return;
  // A copy, since append runs the owner's callback, which may change the selection and clear the
  // pair.
  const std::string sessionId = pair_->first;
  if (std::optional<Part> part = subagentPartFromEvent(event, sessionId)) append(sessionId, {*part});
}

void ChatSubagentTimelineSource::closeStream() {
  pair_.reset();
  feed_.close();
}

}  // namespace tessarel
