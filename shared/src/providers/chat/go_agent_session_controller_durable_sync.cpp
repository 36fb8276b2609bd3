// The session controller's following of the server's durable chat record: a bootstrap gives the transcript, the
// revision vector and a cursor; change pages bring the client from its cursor to a revision it heard of; the stream
// resumes from the cursor the client acknowledged. Any inconsistency of the feed is answered with a bootstrap.

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/agent_tool_timeline.h"
#include "shared/src/providers/chat/chat_transcript_reconcile.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"

namespace tessarel {

namespace {

// Compared for equality in bootstrapDurableChat: with any other version the transcript is still
// taken over, but durable mode stays off.
constexpr std::int64_t kDurableProtocolVersion = 2;

std::vector<ClientMessage> clientMessagesOf(std::vector<AgentMessage> stored) {
  std::vector<ClientMessage> messages;
  messages.reserve(stored.size());
  // The stored messages are taken by value and emptied field by field, which avoids copying long
  // texts and part lists. Order is kept, and fields without a counterpart in ClientMessage are
  // dropped.
  for (AgentMessage& message : stored) {
    messages.push_back(ClientMessage{.id = std::move(message.id),
                                     .role = std::move(message.role),
                                     .content = std::move(message.content),
                                     .createdAt = std::move(message.createdAt),
                                     .parts = std::move(message.parts)});
  }
  return messages;
}

// Why a change page cannot be applied as it is, or none when it can.
const char* pageInconsistency(const ChatSyncChangePage& page, std::int64_t start, const ChatSyncRevisions& applied) {
  for (std::size_t index = 0; index < page.changes.size(); ++index) {
    // Revisions must follow the start without a hole. From start 10 the changes have to be 11, 12,
    // 13; if the second is 13, the expected 10 + 1 + 1 = 12 is missing and the page is refused.
    if (page.changes[index].revisions.event != start + 1 + static_cast<std::int64_t>(index)) return "gap";
  }
  const std::optional<std::int64_t> next = durableCursorRevision(page.nextCursor);
  // An accepted page has to move the cursor forward. Otherwise the loop in runDurableChatSync
  // would ask for the same page again and again.
  if (page.changes.empty() || !next || *next <= start) return "no progress";
  // The cursor and the revisions are stored side by side as one position, so they have to name the
  // same event.
  if (*next != page.projectionRevisions.event) return "inconsistent page";
  // A page that says it is the last must reach the server's current revision: ending at 13 while
  // the server is at 15 would leave two events unseen.
  if (!page.hasMore && *next < page.currentRevisions.event) return "short final page";
  // Transcript changes are never replayed from pages: a bootstrap reloads the transcript.
  if (page.projectionRevisions.transcript > applied.transcript ||
      page.projectionRevisions.transcriptGeneration != applied.transcriptGeneration) {
    return "transcript changed";
  }
  return nullptr;
}

}  // namespace

platform::Future<bool> GoAgentSessionController::bootstrapDurableChat(Self self) {
  const std::shared_ptr<GoAgentRestService> rest = self->rest_;
  if (!self->mounted() || !rest) co_return false;
  const std::string sessionId = self->currentSessionId();
  if (sessionId.empty()) co_return false;
  const std::uint64_t generation = self->generation_;
  // Numbers the bootstraps so that the latest one wins. If number 4 is still waiting when number 5
  // starts, the reply to 4 no longer matches and is dropped.
  const std::uint64_t sequence = ++self->bootstrapSequence_;
  platform::Future<bool> attempt = [](Self self, std::shared_ptr<GoAgentRestService> rest, std::string sessionId,
                                      std::uint64_t generation, std::uint64_t sequence) -> platform::Future<bool> {
    platform::Future<ChatSyncBootstrap> reading = rest->getChatSyncBootstrap(sessionId);
    ChatSyncBootstrap bootstrap = co_await reading;
    const bool stillAsked = self->isCurrent(generation) && self->bootstrapSequence_ == sequence;
    if (!stillAsked || self->currentSessionId() != sessionId) co_return false;
    // An older view than the one applied already.
    if (bootstrap.projectionRevisions.event < self->appliedRevisions_.event) co_return false;

    const std::vector<ClientMessage> messages = clientMessagesOf(std::move(bootstrap.transcript.messages));
    // The server's messages are reconciled with those on screen instead of replacing them
    // outright. The tool timeline is derived from the server's list alone.
    GoAgentSessionStateChanges changes{.messages = reconcileChatMessages(messages, self->state().messages.items()),
                                       .toolTimelineParts = toolTimelineFromMessages(messages),
                                       .stateLoaded = true};
    // One of the two has to be set: with neither, the reasoning text of the earlier transcript
    // would stay.
    if (auto reasoning = latestReasoningText(messages)) {
      changes.currentReasoning = std::move(reasoning);
    } else {
      changes.clearCurrentReasoning = true;
    }
    self->update(std::move(changes));

    self->durableChatActive_ = bootstrap.protocolVersion == kDurableProtocolVersion;
    // An empty cursor is kept as none, which makes runDurableChatSync return at once instead of
    // asking for changes from nowhere.
    self->durableEventCursor_ =
        bootstrap.eventCursor.empty() ? std::nullopt : std::optional<std::string>(bootstrap.eventCursor);
    self->appliedRevisions_ = bootstrap.projectionRevisions;
    self->targetRevision_ = bootstrap.projectionRevisions.event;
    self->transcriptSeeded_ = true;
    self->legacyBootstrapTimer_.cancel();
    // Acknowledged after the transcript has been applied. The stream resumes from this cursor, so
    // acknowledging sooner could skip events that the state does not yet hold.
    if (self->durableEventCursor_ && self->sse_) self->sse_->acknowledgeDurableCursor(*self->durableEventCursor_);
    co_return self->durableChatActive_;
  }(self, rest, sessionId, generation, sequence);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // Worked out again, since the request may have failed long after it began. An outdated bootstrap
  // must not switch off the durable mode that a newer one has set.
  const bool stillAsked = self->isCurrent(generation) && self->bootstrapSequence_ == sequence;
  if (platform::isCancellation(failure) || !stillAsked) co_return false;
  // From here on send no longer asks for a durable sync after its message.
  self->durableChatActive_ = false;
  logWarning("Durable chat bootstrap unavailable; using compatibility sync",
             {{"sessionId", sessionId}, {"error", describeException(failure).text}});
  co_return false;
}

platform::Future<void> GoAgentSessionController::requestDurableChatSync(std::string cursor) {
  // A cursor without a readable revision gives no target, so the caller gets a future that is
  // already complete.
  const std::optional<std::int64_t> revision = durableCursorRevision(cursor);
  if (!revision) return platform::Future<void>::ready();
  // The target only rises here; a late notice for an older revision changes nothing.
  if (*revision > targetRevision_) targetRevision_ = *revision;
  // The running loop compares its position with the target before every pass.
  if (syncRun_.valid() && !syncRun_.isReady()) return syncRun_;
  // The run is kept so that later requests share it rather than read the same pages side by side.
  // With a target of 12 in progress, a notice for 15 raises the target and gets this same future.
  syncRun_ = runDurableChatSync(shared_from_this());
  return syncRun_;
}

platform::Future<void> GoAgentSessionController::runDurableChatSync(Self self) {
  const std::shared_ptr<GoAgentRestService> rest = self->rest_;
  // Pages are read from a cursor, so a bootstrap has to have supplied one first.
  if (!self->mounted() || !rest || !self->durableEventCursor_) co_return;
  const std::string sessionId = self->currentSessionId();
  if (sessionId.empty()) co_return;
  const std::uint64_t generation = self->generation_;
  // The references point to locals of this same coroutine, which live in its frame as long as the
  // lambda does.
  const auto stillCurrent = [&self, generation, &sessionId] {
    return self->isCurrent(generation) && self->currentSessionId() == sessionId;
  };

  // Each pass takes one page. With 10 applied and 15 as target, a page up to 13 leads to another
  // pass, and one up to 15 ends the loop.
  while (stillCurrent() && self->durableEventCursor_ && self->appliedRevisions_.event < self->targetRevision_) {
    const std::string cursor = *self->durableEventCursor_;
    const std::optional<std::int64_t> start = durableCursorRevision(cursor);
    bool bootstrap = !start;
    // The handlers below just record what happened, because co_await is not allowed inside a catch
    // block; the bootstrap is awaited after the try.
    std::exception_ptr failure;
    if (!bootstrap) {
      try {
        platform::Future<ChatSyncChangePage> reading = rest->getChatSyncChanges(sessionId, cursor);
        const ChatSyncChangePage page = co_await reading;
        if (!stillCurrent()) co_return;
        // The page is checked whole before any of it is applied, so a refused page leaves position
        // and cursor as they were.
        if (const char* reason = pageInconsistency(page, *start, self->appliedRevisions_)) {
          logInfo("Durable chat changes need a bootstrap", {{"sessionId", sessionId}, {"reason", reason}});
          bootstrap = true;
        } else {
          const ChatSyncRevisions& next = page.projectionRevisions;
          // The queue is refreshed before the position moves on. If that fails the run ends with
          // the old cursor, and the next request reads this page again instead of losing the
          // change.
          if (next.admissions > self->appliedRevisions_.admissions) {
            platform::Future<bool> refreshing = refreshPendingMessages(self);
            const bool refreshed = co_await refreshing;
            if (!refreshed || !stillCurrent()) co_return;
          }
          // Tells listeners that triggers moved to a new revision. The page gives no details here,
          // so id is empty and state is unset.
          if (next.triggers > self->appliedRevisions_.triggers && next.triggers > 0) {
            self->ref()
                .container()
                .notifier(goAgentTriggerAnnouncementProvider(self->sessionKey_))
                .setState(TriggerAnnouncement{.id = "", .revision = next.triggers, .state = std::nullopt});
          }
          // Position, cursor and acknowledgement change together, with no await in between, so
          // nobody sees a cursor that disagrees with the applied revisions.
          self->appliedRevisions_ = next;
          self->durableEventCursor_ = page.nextCursor;
          if (self->sse_) self->sse_->acknowledgeDurableCursor(page.nextCursor);
          // A page with more is followed at once, and so is a target that a notice raised meanwhile: the request
          // that raised it waits for this run to cover it.
          continue;
        }
      } catch (const ChatSyncResetRequiredException&) {
        // The server can no longer continue from this cursor, which is a reason to start afresh
        // and not an error to log.
        bootstrap = true;
      } catch (...) {
        failure = std::current_exception();
      }
    }
    if (failure) {
      if (!platform::isCancellation(failure) && stillCurrent()) {
        // The cursor stays, so that the next request retries from there.
        logWarning("Durable chat catch-up failed",
                   {{"sessionId", sessionId}, {"error", describeException(failure).text}});
      }
      co_return;
    }
    if (!stillCurrent()) co_return;
    // The bootstrap sets position, cursor and target itself. The run ends whatever its result, so
    // a failing bootstrap is not repeated in a loop.
    platform::Future<bool> bootstrapping = bootstrapDurableChat(self);
    co_await bootstrapping;
    co_return;
  }
}

platform::Future<bool> GoAgentSessionController::refreshPendingMessages(Self self) {
  const std::shared_ptr<GoAgentRestService> rest = self->rest_;
  if (!self->mounted() || !rest) co_return false;
  const std::string sessionId = self->currentSessionId();
  if (sessionId.empty()) co_return false;
  const std::uint64_t generation = self->generation_;
  platform::Future<bool> attempt = [](Self self, std::shared_ptr<GoAgentRestService> rest, std::string sessionId,
                                      std::uint64_t generation) -> platform::Future<bool> {
    platform::Future<SessionStateBuffer> reading = rest->getState(sessionId);
    const SessionStateBuffer buffer = co_await reading;
    if (!self->isCurrent(generation) || self->currentSessionId() != sessionId) co_return false;
    // No list in the reply is not the same as an empty one: without it the queue is unknown, and
    // false makes the sync stop before it moves its cursor. An empty list is taken over and
    // empties the queue.
    if (!buffer.pendingMessages) co_return false;
    self->update({.queuedMessages = *buffer.pendingMessages});
    co_return true;
  }(self, std::move(rest), sessionId, generation);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancellation or a replaced session gives false without a warning; the caller stops in the
  // same way for each.
  if (!platform::isCancellation(failure) && self->isCurrent(generation)) {
    logWarning("Failed to reconcile durable pending messages",
               {{"sessionId", sessionId}, {"error", describeException(failure).text}});
  }
  co_return false;
}

}  // namespace tessarel
