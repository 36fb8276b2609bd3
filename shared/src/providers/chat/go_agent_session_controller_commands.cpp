// The session's commands: what the user, through the chat panel, and the screens that host it do to one agent
// session. Each reads the state that is current when it runs; after every await it checks that the controller is
// still mounted and on the same session, so a reply for a replaced session changes nothing.

#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/error_message_formatter.h"
#include "shared/src/services/chat/sse_event_reader.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/random_uuid.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// "ready" of "GoAgentSessionPhase.ready".
template <class E>
std::string memberName(E value) {
  const std::string text = toString(value);
  // When the text has no dot, find gives npos and npos + 1 wraps to 0, so the whole text is
  // returned rather than an error raised.
  return text.substr(text.find('.') + 1);
}

std::string flag(bool value) { return value ? "true" : "false"; }

// The input's first word is "/clear" or "/reset", in any case.
bool clearsChat(const std::string& input) {
  // "  /Clear now" is trimmed to "/Clear now", cut at the first space to "/Clear" and lowered to
  // "/clear", which matches. "/clearall" stays one word and does not match. With no whitespace
  // find_first_of gives npos, and substr then takes the whole text; empty input gives an empty
  // word and false.
  const std::string_view trimmed = trimText(input);
  const std::string_view first = trimmed.substr(0, trimmed.find_first_of(" \t\n\r\f\v"));
  const std::string word = lowerCaseAscii(first);
  return word == "/clear" || word == "/reset";
}

// "Approve", "Deny", "Always allow"; anything else denies.
std::string permissionDecision(const std::string& label) {
  // The labels are compared exactly, case included: "approve" would come out as "deny". A label
  // reworded on the panel has to be reworded here too, or its button denies.
  if (label == "Approve") return "approve";
  if (label == "Always allow") return "allow_always";
  return "deny";
}

}  // namespace

// The commands themselves, as static coroutines that the controller's methods start with
// shared_from_this(). Each coroutine holds its own shared pointer to the controller, which keeps
// it alive across the awaits even when its screen has let go of it. Most commands take the
// generation before their first await and compare it afterwards through isCurrent. Arguments are
// taken by value, because a reference could dangle once the coroutine has suspended.
class GoAgentSessionCommands {
 public:
  using Self = std::shared_ptr<GoAgentSessionController>;

  // Both parts are needed by every command: the session gives the id to send, the REST service
  // sends it. The commands dereference both without a further test, so this check has to come
  // first. It says nothing of the stream or the worker, which send, answer and resolve test for
  // themselves where they need them.
  static bool hasService(const GoAgentSessionController& controller) {
    return controller.state().session && controller.rest_;
  }

  static platform::Future<void> send(Self self, std::string text, OutgoingMessageOptions options);
  static platform::Future<void> clear(Self self);
  static platform::Future<Json> slashCommand(Self self, std::string input);
  static platform::Future<GoAgentCompactionResult> compact(Self self);
  static platform::Future<void> removeQueued(Self self, std::string queueId);
  static platform::Future<void> cancel(Self self);
  static platform::Future<void> rewind(Self self, std::string messageId);
  static platform::Future<void> answer(Self self, std::string answer);
  static platform::Future<void> resolve(Self self, std::string label, std::string permissionId,
                                        std::optional<std::string> rule);
  static platform::Future<void> toggleAutoAnswer(Self self);
  static platform::Future<void> goal(Self self, std::string action);

  // After a failed answer the question is asked again, unless another has come meanwhile: the user answers it anew
  // rather than leaving the agent waiting on an answer it never got.
  static void restoreQuestion(GoAgentSessionController& controller, std::shared_ptr<const PendingQuestion> asked,
                              std::optional<std::string> error) {
    // Undoes the mark that answer set before its request. A refused permission left no mark, so
    // there the erase finds nothing to remove.
    if (asked) controller.answeredQuestionIds_.erase(asked->id);
    GoAgentSessionStateChanges changes;
    // The state is read now, after the request, so a question that arrived during the wait is kept
    // and the old one is dropped. If question A failed and B is showing, B stays.
    if (!controller.state().pendingQuestion) changes.pendingQuestion = std::move(asked);
    // answer passes the failure's text to be shown; resolve passes none, and then this change
    // carries no error.
    changes.error = std::move(error);
    controller.update(std::move(changes));
  }

  // Like the stream's clear, but the to-dos, task board and plan stay: the command clears only the conversation.
  static void applyLocalChatClear(GoAgentSessionController& controller) {
    // Starts from the same set of changes as the stream's clear and takes three of them out again,
    // so a field added to chatClearChanges is cleared here as well unless it is excluded below.
    GoAgentSessionStateChanges changes = GoAgentSessionController::chatClearChanges();
    changes.todos.reset();
    changes.taskLineItems.reset();
    changes.clearPlan = false;
    controller.update(std::move(changes));
  }
};

// Sending.

platform::Future<void> GoAgentSessionController::sendMessage(std::string text, OutgoingMessageOptions options) {
  // shared_from_this needs the controller to be owned by a shared_ptr already, as do the other
  // forwarding methods below.
  return GoAgentSessionCommands::send(shared_from_this(), std::move(text), std::move(options));
}

platform::Future<void> GoAgentSessionCommands::send(Self self, std::string text, OutgoingMessageOptions options) {
  // Throws rather than returning quietly, so that the caller does not take an unsent text for a
  // sent one.
  if (!hasService(*self)) throw platform::StateError("Session not ready. Call initSession first.");
  // Taken before the first await: read any later, it could already belong to the session that
  // replaced this one, and the checks below would pass wrongly.
  const std::uint64_t generation = self->generation_;

  // A dropped stream gets one attempt at reconnecting before the message goes out, since the
  // agent's reply is followed through it. Without a stream object there is nothing to reconnect
  // and this step is passed over.
  if (!self->state().isConnected && self->sse_) {
    platform::Future<void> reconnecting = self->reconnectSseIfNeeded();
    co_await reconnecting;
    if (!self->isCurrent(generation)) throw platform::StateError("Session not ready. Call initSession first.");
    // The state is read again here, because the reconnect may have changed the connection while
    // this coroutine was suspended.
    const GoAgentSessionState& current = self->state();
    if (!current.isConnected) {
      logError("Send blocked: session event stream is not connected",
               {{"sessionId", current.session->sessionId},
                {"phase", memberName(current.phase)},
                {"connectionStatus", memberName(current.connectionStatus)},
                {"transportConnected", flag(self->sse_ && self->sse_->isStreamOpen())},
                {"workerConnected", flag(current.workerConnected)}});
      // A type of its own, so that a caller can tell a missing stream from the StateErrors thrown
      // elsewhere in this method.
      throw AgentTransportUnavailableException();
    }
  }
  // The known worker status may be out of date, so it is refreshed once before the send is
  // refused. A worker reported as connected costs no extra request.
  if (!self->state().workerConnected) {
    platform::Future<void> refreshing = self->refreshWorkerStatus();
    co_await refreshing;
    if (!self->isCurrent(generation)) throw platform::StateError("Session not ready. Call initSession first.");
    if (!self->state().workerConnected)
      throw platform::StateError("Session connected, but no worker is available yet.");
  }

  // The text is the user's, so the log gets its length and not its content. This has to stand
  // before the text is moved into the attempt below.
  LogProperties properties = {{"contentLength", utf16Length(text)}};
  if (!options.attachments.empty()) properties.emplace_back("attachmentCount", options.attachments.size());
  logInfo("Sending message to agent", properties);
  // The new turn's running status shows at once.
  self->clearCancelSuppression();
  if (self->state().isProcessing()) {
    // The message waits at the server behind the running turn, which the status goes on showing.
    self->update({.clearError = true});
  } else {
    // Set before the request goes out, so that the panel reacts to the tap and not to the server's
    // answer. The old error goes at the same time.
    self->update({.agentStatus = AgentStatus::sending, .clearError = true});
    self->startFingerprintPoll();
  }

  // The lambda captures nothing and takes what it needs as parameters: parameters are copied into
  // the coroutine's frame, while captures live in the closure object, a temporary that is gone
  // once this statement ends. The other lambda coroutines in these commands rely on the same rule.
  platform::Future<void> attempt = [](Self self, std::string text, OutgoingMessageOptions options,
                                      std::uint64_t generation) -> platform::Future<void> {
    // Built inside the attempt, so that an exception from the adapter's metadata is logged and
    // shown like a failed request.
    const AgentTriggerMessage message = self->buildOutgoingMessage(text, options);
    // A pointer of its own keeps the service alive during the request, even if the controller
    // changes its rest_ meanwhile.
    const std::shared_ptr<GoAgentRestService> rest = self->rest_;
    // An empty metadata object is sent as no metadata at all. The last argument is a new random id
    // for each call, so sending the same text twice gives two different ids.
    platform::Future<QueueMessageResult> sending = rest->sendMessage(
        self->state().session->sessionId, message.content, message.agent, message.imageUrls,
        message.metadata.empty() ? std::nullopt : std::optional<Json>(message.metadata), randomUuid());
    const QueueMessageResult result = co_await sending;
    // The cursor in the reply names a revision of the durable record that this client has yet to
    // reach. Because the sync is awaited, the returned future completes after that run has ended.
    // Outside durable mode, or without a cursor, the send is finished with the reply.
    if (self->isCurrent(generation) && self->durableChatActive_ && result.eventCursor) {
      platform::Future<void> syncing = self->requestDurableChatSync(*result.eventCursor);
      co_await syncing;
    }
  }(self, std::move(text), std::move(options), generation);
  // failureOf hands the exception back as a value instead of throwing it here. With
  // Cancellation::returned a cancellation arrives that way too, so the next test can keep it out
  // of the log and the chat.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (!platform::isCancellation(failure) && self->isCurrent(generation)) {
    // The raw text goes to the log and the state's error, while the chat shows the formatter's
    // wording of it.
    const std::string raw = describeException(failure).text;
    logError("Failed to send message", {{"error", raw}});
    self->addSystemMessage(ErrorMessageFormatter::format(raw));
    self->update({.error = raw});
  }
  // Rethrown in every case, a cancellation or a replaced session included: the caller still has to
  // learn that its message did not go through.
  std::rethrow_exception(failure);
}

AgentTriggerMessage GoAgentSessionController::buildOutgoingMessage(const std::string& text,
                                                                   const OutgoingMessageOptions& options) {
  std::vector<std::string> attachmentUids;
  for (const ChatAttachment& attachment : options.attachments) attachmentUids.push_back(attachment.uid);

  // Metadata given by the caller wins over the adapter's. Even an empty object counts as given,
  // and the adapter is then not asked.
  std::optional<Json> metadata = options.metadata;
  if (!metadata) {
    if (const std::shared_ptr<const ChatDomainAdapter> current = adapter()) {
      metadata = current->buildMessageMetadata(ref(), ChatMessageDraft{.attachmentUids = attachmentUids});
    }
  }
  // The keys below can be set on an object only, so missing metadata, or metadata of another JSON
  // kind, is replaced by an empty object.
  Json map = metadata && metadata->is_object() ? *metadata : Json::object();
  // Set after the base metadata and therefore replacing a key of the same name in it. Metadata
  // {"a": 1} with one attachment "u1" becomes {"a": 1, "attachment_uids": ["u1"]}; with no
  // attachments the key is left as it was.
  if (!attachmentUids.empty()) map["attachment_uids"] = attachmentUids;
  if (options.messageSubtype && !options.messageSubtype->empty()) map["message_subtype"] = *options.messageSubtype;

  // The agent type is the one current when the message is built, which is after any reconnect or
  // worker refresh in send.
  return AgentTriggerMessage{.content = text,
                             .metadata = std::move(map),
                             .imageUrls = options.imageUrls,
                             .agent = state().currentAgentType,
                             .label = std::nullopt};
}

// Clearing, slash commands and compaction.

platform::Future<void> GoAgentSessionController::clearSession() {
  return GoAgentSessionCommands::clear(shared_from_this());
}

platform::Future<void> GoAgentSessionCommands::clear(Self self) {
  // Without a session there is nothing to clear, so this returns quietly where send throws.
  if (!hasService(*self)) co_return;
  const std::uint64_t generation = self->generation_;
  platform::Future<Json> clearing = self->rest_->executeCommand(self->state().session->sessionId, "clear");
  platform::Future<std::exception_ptr> outcome = platform::failureOf(clearing);
  const std::exception_ptr failure = co_await outcome;
  if (!self->isCurrent(generation)) co_return;
  // A failure is logged and goes no further: the caller sees no exception, and the local chat is
  // cleared in either case.
  if (failure) logWarning("Failed to clear session", {{"error", describeException(failure).text}});
  applyLocalChatClear(*self);
}

platform::Future<Json> GoAgentSessionController::executeSlashCommand(std::string input) {
  return GoAgentSessionCommands::slashCommand(shared_from_this(), std::move(input));
}

platform::Future<Json> GoAgentSessionCommands::slashCommand(Self self, std::string input) {
  // The caller expects the command's reply, and with no session there is none to give, so this
  // throws.
  if (!hasService(*self)) throw platform::StateError("No active chat session.");
  const std::uint64_t generation = self->generation_;
  platform::Future<Json> running = self->rest_->executeSlashCommand(self->state().session->sessionId, input);
  Json reply = co_await running;
  // The reply still goes to the caller, who asked for it, but the state now belongs to another
  // session and is left alone.
  if (!self->isCurrent(generation)) co_return reply;
  // Only a JSON true counts. A missing key, null or the string "true" leaves the chat in place.
  // The pointer refers into reply, which therefore has to stay unchanged while it is used.
  const Json* success = findValue(reply, "success");
  if (success && success->is_boolean() && success->get<bool>() && clearsChat(input)) applyLocalChatClear(*self);
  // Runs whatever the command was and whether or not it succeeded, since a command may change
  // server state that the reply does not describe. It comes after the local clear, so the fetched
  // state is applied on top of the cleared one.
  platform::Future<void> refetching = GoAgentSessionController::fetchAndApplyState(self, true);
  co_await refetching;
  co_return reply;
}

platform::Future<GoAgentCompactionResult> GoAgentSessionController::compactSession() {
  return GoAgentSessionCommands::compact(shared_from_this());
}

platform::Future<GoAgentCompactionResult> GoAgentSessionCommands::compact(Self self) {
  // Compaction reports its failures in the result rather than by exception, so a caller has to
  // look at success and not rely on a catch.
  if (!hasService(*self))
    co_return GoAgentCompactionResult{.success = false, .message = "No active chat session to compact."};
  const std::uint64_t generation = self->generation_;
  platform::Future<GoAgentCompactionResult> attempt =
      [](Self self, std::uint64_t generation) -> platform::Future<GoAgentCompactionResult> {
    platform::Future<Json> compacting = self->rest_->executeCommand(self->state().session->sessionId, "compact");
    const Json reply = co_await compacting;
    const Json* success = findValue(reply, "success");
    const Json* text = findValue(reply, "message");
    // A message that is missing or not a string becomes none, and each use below then supplies its
    // own fallback text.
    const std::optional<std::string> message =
        text && text->is_string() ? std::optional<std::string>(text->get<std::string>()) : std::nullopt;
    // The request went through but the command was refused. This is a normal return of the
    // attempt, not an exception, so the failure branch further down does not run for it.
    if (!(success && success->is_boolean() && success->get<bool>())) {
      const std::string shown = message.value_or("Compaction failed");
      if (self->isCurrent(generation)) self->update({.error = shown});
      co_return GoAgentCompactionResult{.success = false, .message = shown};
    }
    const Json* data = findValue(reply, "data");
    // data may be missing, null or of another kind, so it is tested before it is searched.
    // {"data": {"compacted": false}} and a reply without data both give done == false.
    const Json* compacted = data && data->is_object() ? findValue(*data, "compacted") : nullptr;
    const bool done = compacted && compacted->is_boolean() && compacted->get<bool>();
    // The server has answered with success, so the caller is told so even though the session was
    // replaced; the refetch and the chat message are left out.
    if (!self->isCurrent(generation))
      co_return GoAgentCompactionResult{.success = true, .message = message.value_or("Nothing to compact.")};
    platform::Future<void> refetching = GoAgentSessionController::fetchAndApplyState(self, true);
    co_await refetching;
    const std::string shown = message.value_or("Nothing to compact.");
    // The note appears when the reply did not report a compaction. The session is checked again
    // because the refetch was another await.
    if (!done && self->isCurrent(generation)) self->addSystemMessage(shown);
    co_return GoAgentCompactionResult{.success = true, .message = shown};
  }(self, generation);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  // The attempt has finished without an exception by now, so get() returns its result at once.
  // That result may still have success == false.
  if (!failure) co_return attempt.get();
  const std::string raw = describeException(failure).text;
  const std::string shown = "Failed to compact: " + raw;
  // The result below is returned either way; the log entry and the visible error are for the
  // session that asked.
  if (self->isCurrent(generation)) {
    logError("Failed to compact session", {{"error", raw}});
    self->update({.error = shown});
  }
  co_return GoAgentCompactionResult{.success = false, .message = shown};
}

// The queue, cancelling and rewinding.

platform::Future<void> GoAgentSessionController::removeQueuedMessage(std::string queueId) {
  return GoAgentSessionCommands::removeQueued(shared_from_this(), std::move(queueId));
}

platform::Future<void> GoAgentSessionCommands::removeQueued(Self self, std::string queueId) {
  if (!hasService(*self)) co_return;
  const std::uint64_t generation = self->generation_;
  // queueId is needed again after the await to remove the local entry, so it must not be moved
  // into this call.
  platform::Future<bool> removing = self->rest_->deleteQueuedMessage(self->state().session->sessionId, queueId);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(removing);
  const std::exception_ptr failure = co_await outcome;
  if (failure) {
    if (self->isCurrent(generation)) logError("Failed to dequeue message: " + describeException(failure).text);
    // The message stays in the local queue, and the caller learns of the failure even when the
    // session has been replaced.
    std::rethrow_exception(failure);
  }
  // Gone at the server already (404) counts as removed.
  if (self->isCurrent(generation)) self->handleMessageRemoved(queueId);
}

platform::Future<void> GoAgentSessionController::cancelAgent() {
  return GoAgentSessionCommands::cancel(shared_from_this());
}

platform::Future<void> GoAgentSessionCommands::cancel(Self self) {
  if (!hasService(*self)) {
    logWarning("No session to cancel");
    co_return;
  }
  // An idle agent is left alone. Going on would start the suppression with no turn to cancel, and
  // the next running status could be held back by it.
  if (!self->state().isProcessing()) {
    logInfo("Agent is not processing, nothing to cancel");
    co_return;
  }
  const std::uint64_t generation = self->generation_;
  // Comes before the request, so that a running status already on its way cannot turn the panel
  // back to running while the server handles the cancel.
  self->suppressRunningAfterCancel();
  // The panel goes idle without waiting for the server. Text and parts are set to empty values,
  // while the optional fields use their clear flags, because an unset field in a change means
  // "leave as it is".
  self->update({.runtimeStatus = SessionRuntimeStatus::idle,
                .streamingMessage = std::string(),
                .streamFoldValid = false,
                .isStreaming = false,
                .streamingParts = SharedList<Part>(),
                .agentStatus = AgentStatus::idle,
                .clearCurrentReasoning = true,
                .clearCurrentTool = true,
                .clearCurrentToolContext = true});
  platform::Future<void> cancelling = self->rest_->cancelOperation(self->state().session->sessionId);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(cancelling);
  const std::exception_ptr failure = co_await outcome;
  // The suppression below belongs to whichever session is current, so a late reply for the old one
  // must not extend or lift it.
  if (!self->isCurrent(generation)) co_return;
  if (!failure) {
    // The window counts from the server's answer.
    self->suppressRunningAfterCancel();
    logInfo("Agent operation cancelled");
    co_return;
  }
  // The turn may still be running at the server, so its running status has to be able to show
  // again. The failure is put in the state and not rethrown.
  self->clearCancelSuppression();
  const std::string raw = describeException(failure).text;
  logError("Failed to cancel agent", {{"error", raw}});
  self->update({.error = "Failed to cancel: " + raw});
}

platform::Future<void> GoAgentSessionController::rewindSession(std::string messageId) {
  return GoAgentSessionCommands::rewind(shared_from_this(), std::move(messageId));
}

platform::Future<void> GoAgentSessionCommands::rewind(Self self, std::string messageId) {
  if (!hasService(*self)) throw platform::StateError("No active chat session.");
  const std::uint64_t generation = self->generation_;
  // A copy, because the state may hold another session by the time the result is logged.
  const std::string sessionId = self->state().session->sessionId;
  platform::Future<void> rewinding = self->rest_->rewindSession(sessionId, messageId);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(rewinding);
  const std::exception_ptr failure = co_await outcome;
  if (!failure) {
    // The server's new transcript comes through the stream and the sync.
    if (self->isCurrent(generation)) logInfo("Session rewound", {{"sessionId", sessionId}, {"messageId", messageId}});
    // Nothing is changed locally on success; removing messages here would compete with the
    // transcript that is on its way.
    co_return;
  }
  if (self->isCurrent(generation)) {
    const std::string raw = describeException(failure).text;
    logError("Failed to rewind session", {{"sessionId", sessionId}, {"messageId", messageId}, {"error", raw}});
    self->update({.error = "Failed to rewind: " + raw});
  }
  // Besides the error in the state, the caller gets the exception, so that it does not go on as if
  // the rewind had happened.
  std::rethrow_exception(failure);
}

// Questions and permissions.

platform::Future<void> GoAgentSessionController::answerQuestion(std::string answer) {
  return GoAgentSessionCommands::answer(shared_from_this(), std::move(answer));
}

platform::Future<void> GoAgentSessionCommands::answer(Self self, std::string answer) {
  const GoAgentSessionState& current = self->state();
  // The session test comes first, and the question is tested before anything dereferences it. The
  // stream has to be connected too, since the agent's continuation arrives there.
  if (!hasService(*self) || !current.isConnected || !current.pendingQuestion) {
    throw platform::StateError("No pending question to answer.");
  }
  const std::uint64_t generation = self->generation_;
  // A shared pointer of its own, taken before the update below clears the question from the state:
  // restoreQuestion needs the whole question after a failure.
  const std::shared_ptr<const PendingQuestion> asked = current.pendingQuestion;
  const std::string questionId = asked->id;
  // Marked before the request is sent, so the id counts as answered during the wait.
  // restoreQuestion takes the mark back if the request fails.
  self->answeredQuestionIds_.insert(questionId);
  // The answer's text is the user's: only its length is logged.
  logInfo("Answering agent question", {{"questionId", questionId}, {"answerLength", utf16Length(answer)}});
  // The question disappears and the agent shows as busy before the server has confirmed, as with a
  // new message.
  self->update({.agentStatus = AgentStatus::sending, .clearPendingQuestion = true});
  self->startFingerprintPoll();
  // The answer is moved away here, so its length has to be logged earlier.
  platform::Future<void> answering = self->rest_->answerQuestion(self->state().session->sessionId, std::move(answer));
  platform::Future<std::exception_ptr> outcome = platform::failureOf(answering);
  const std::exception_ptr failure = co_await outcome;
  if (!failure) co_return;
  if (self->isCurrent(generation)) {
    const std::string raw = describeException(failure).text;
    logError("Failed to answer question", {{"error", raw}});
    // The pointer comparison is not needed: restoreQuestion looks at the state as it is now and
    // yields to a newer question.
    restoreQuestion(*self, asked, raw);
  }
  std::rethrow_exception(failure);
}

platform::Future<void> GoAgentSessionController::resolvePermission(std::string optionLabel, std::string permissionId,
                                                                   std::optional<std::string> rule) {
  return GoAgentSessionCommands::resolve(shared_from_this(), std::move(optionLabel), std::move(permissionId),
                                         std::move(rule));
}

platform::Future<void> GoAgentSessionCommands::resolve(Self self, std::string label, std::string permissionId,
                                                       std::optional<std::string> rule) {
  // Unlike answer, this does not ask for a pending question; the permission is named by its own
  // id.
  if (!hasService(*self) || !self->state().isConnected) {
    throw platform::StateError("Session not ready to resolve permission.");
  }
  const std::string decision = permissionDecision(label);
  logInfo("Resolving permission", {{"permissionId", permissionId}, {"decision", decision}});
  // May be null. It is copied before the next line clears it, so that a failed request can bring
  // the question back.
  const std::shared_ptr<const PendingQuestion> asked = self->state().pendingQuestion;
  self->update({.clearPendingQuestion = true});
  // The rule goes along with "allow_always" alone. For "Approve" with a rule given, decision is
  // "approve" and the rule is dropped.
  platform::Future<void> resolving =
      self->rest_->resolvePermission(self->state().session->sessionId, decision, permissionId,
                                     decision == "allow_always" ? std::move(rule) : std::nullopt);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(resolving);
  const std::exception_ptr failure = co_await outcome;
  if (!failure) co_return;
  if (self->mounted()) {
    logError("Failed to resolve permission", {{"error", describeException(failure).text}});
    restoreQuestion(*self, asked, std::nullopt);
  }
  std::rethrow_exception(failure);
}

// Auto-answer and the goal.

platform::Future<void> GoAgentSessionController::toggleAutoAnswer() {
  return GoAgentSessionCommands::toggleAutoAnswer(shared_from_this());
}

platform::Future<void> GoAgentSessionCommands::toggleAutoAnswer(Self self) {
  if (!hasService(*self)) co_return;
  const std::uint64_t generation = self->generation_;
  // The wanted value is fixed now and sent as such, not as "flip". Showing it before the request
  // lets a second tap during the wait start from the new value: off, tap sends true, tap sends
  // false.
  const bool enabled = !self->state().autoAnswer;
  self->update({.autoAnswer = enabled});
  platform::Future<void> setting = self->rest_->setAutoAnswer(self->state().session->sessionId, enabled);
  platform::Future<std::exception_ptr> outcome = platform::failureOf(setting);
  const std::exception_ptr failure = co_await outcome;
  // On success the value shown is already right. For a replaced session the setting belongs to the
  // new one and is left alone.
  if (!failure || !self->isCurrent(generation)) co_return;
  // Only this toggle's own value goes back: a later toggle is the user's newer wish.
  if (self->state().autoAnswer == enabled) self->update({.autoAnswer = !enabled});
  logError("Failed to set auto-answer: " + describeException(failure).text);
}

platform::Future<void> GoAgentSessionController::pauseGoal() {
  return GoAgentSessionCommands::goal(shared_from_this(), "pause");
}

platform::Future<void> GoAgentSessionController::resumeGoal() {
  return GoAgentSessionCommands::goal(shared_from_this(), "resume");
}

platform::Future<void> GoAgentSessionController::clearGoal() {
  return GoAgentSessionCommands::goal(shared_from_this(), "clear");
}

platform::Future<void> GoAgentSessionCommands::goal(Self self, std::string action) {
  // A missing session is logged and ignored, so these buttons raise no exception.
  if (!hasService(*self)) {
    logWarning("No session for goal command");
    co_return;
  }
  const std::uint64_t generation = self->generation_;
  platform::Future<Json> running =
      self->rest_->executeCommand(self->state().session->sessionId, "goal", Json{{"action", action}});
  platform::Future<std::exception_ptr> outcome = platform::failureOf(running);
  const std::exception_ptr failure = co_await outcome;
  // The goal itself comes with the server's next state or snapshot.
  if (!failure || !self->isCurrent(generation)) co_return;
  const std::string raw = describeException(failure).text;
  logError("Failed to execute goal command", {{"action", action}, {"error", raw}});
  // The action is part of the text, as in "Failed to pause goal: ...", so it has to read as a verb
  // there. The failure ends here and is not rethrown.
  self->update({.error = "Failed to " + action + " goal: " + raw});
}

}  // namespace tessarel
