/*
 * Drives one session's composer and tells its views what happened through revision counters,
 * queued notices and changed(). Text the controller writes goes through writeField into
 * inputChanged, the same path as typed text, so the state derived from it stays in step. Sending,
 * compacting and picking run as static coroutines that own a shared pointer to the controller and
 * are passed to hold(). Each has a busy flag raised before the awaited work; a failure of that
 * work comes back as a value, so the flag is lowered at the end either way.
 */
#include "shared/src/widgets/chat/state/chat_composer_controller.h"

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/model_text.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/chat/state/chat_composer_rules.h"
#include "shared/src/widgets/chat/state/chat_slash_command_reply.h"

namespace tessarel {
namespace {

std::string errorText(const std::exception_ptr& error) { return describeException(error).text; }

// The trigger's record comes back with the session's next trigger announcement; the send only needs it made.
platform::Future<void> created(platform::Future<AgentSessionTrigger> creating) { co_await creating; }

}  // namespace

ChatComposerController::ChatComposerController(const std::string& sessionKey) : sessionKey_(sessionKey) {}

ChatComposerController::~ChatComposerController() {
  // Nothing it started may resume into it, not even the request that the abort below ends at once.
  own_.cancel();
  cancelPendingCompletion();
}

platform::ProviderContainer& ChatComposerController::owner() const {
  // The container is the provider's, reached the same way from a getter as from an intent.
  return const_cast<ChatComposerController*>(this)->container();
}

std::vector<ChatComposerNotice> ChatComposerController::takeNotices() { return notices_.take(); }

// The notice is queued before changed(), so a view that reacts to the change already finds it in
// takeNotices().
void ChatComposerController::notify(ChatNotifyLevel level, std::string message) {
  notices_.post({.level = level, .message = std::move(message)});
  changed();
}

// The counter moves even when the wish equals the last one, so a view can be asked twice in a row
// to take the focus.
void ChatComposerController::requestFocus(bool focus) {
  ++focusRevision_;
  focusWanted_ = focus;
  changed();
}

// The revision moves first because inputChanged may already notify the views, which must then see
// it together with the new text. The closing changed() covers the writes for which inputChanged
// stays quiet. A caret past the end is capped: 9 in "abc" becomes 3.
void ChatComposerController::writeField(const std::string& text, std::size_t caret) {
  ++fieldRevision_;
  inputChanged(text, std::min(caret, characterCount(text)), true);
  changed();
}

bool ChatComposerController::questionPending() const {
  return owner().read(goAgentPendingQuestionProvider(sessionKey_)) != nullptr;
}

bool ChatComposerController::isProcessing() const {
  return owner().read(goAgentSessionControllerProvider(sessionKey_)).isProcessing();
}

std::optional<std::string> ChatComposerController::sessionId() const {
  return owner().read(goAgentSessionIdProvider(sessionKey_));
}

// Empty as long as the provider has no value, which callers treat like a service without commands.
std::vector<AgentSlashCommandSpec> ChatComposerController::catalogue() const {
  const auto& commands = owner().read(goAgentSlashCommandsProvider);
  return commands.value() != nullptr ? *commands.value() : std::vector<AgentSlashCommandSpec>{};
}

void ChatComposerController::inputChanged(std::string text, std::size_t caret, bool collapsed) {
  const bool textChanged = text != text_;
  text_ = std::move(text);
  caret_ = caret;
  collapsed_ = collapsed;
  // Any edit from outside ends the stepping through the history. Text put in by setInputText must
  // not, or the first step back would at once forget its index and the saved draft.
  if (!settingHistoryText_) resetHistoryNavigation();
  const bool hasText = !trimUnicodeSpace(text_).empty();
  const bool visible = slashAutocompleteVisibleForText(catalogue(), text_);
  // While the slash list is visible every call notifies, since its matches can differ with each
  // character. Otherwise views hear only when the text turns blank or not blank, or when the list
  // has just closed.
  if (hasText != hasInputText_ || visible || visible != slashListVisible_) {
    hasInputText_ = hasText;
    slashListVisible_ = visible;
    if (!visible) slashSelectedIndex_ = 0;
    changed();
  }
  // Caret moves and selections also arrive here, so only a real difference in the text counts
  // towards the typing rate.
  if (textChanged) typingRate_.recordKeystroke(platform::Clock::current().now());
  syncCompletion();
}

void ChatComposerController::focusLost() {
  cancelPendingCompletion();
  discardActiveCompletion();
}

bool ChatComposerController::handleKey(const ComposerKeyEvent& event) {
  // A pending question empties the matches, so the decision below sees a slashMatchCount of 0 even
  // when the text starts a command.
  const std::vector<SlashAutocompleteMatch> matches =
      questionPending() ? std::vector<SlashAutocompleteMatch>{} : slashMatches();
  const ComposerKeyContext context{.slashMatchCount = matches.size(),
                                   .ghostShown = !ghostText().empty(),
                                   .inlineSuggestion = inlineSuggestion().has_value(),
                                   .hasInputText = hasInputText_,
                                   .questionPending = questionPending(),
                                   .isSending = isSending_};
  const ComposerKeyDecision decision = composerKeyDecision(event, context);
  switch (decision.action) {
    case ComposerKeyAction::none:
      break;
    case ComposerKeyAction::clearInput:
      clearInput();
      break;
    case ComposerKeyAction::slashPrevious:
      // Steps wrap at both ends: with 3 matches, previous from 0 gives 2 and next from 2 gives 0.
      // Both rely on the decision choosing slash actions only when there are matches, because the
      // count is used as a divisor and less one.
      slashSelectedIndex_ = slashSelectedIndex_ == 0 ? matches.size() - 1 : slashSelectedIndex_ - 1;
      changed();
      break;
    case ComposerKeyAction::slashNext:
      slashSelectedIndex_ = (slashSelectedIndex_ + 1) % matches.size();
      changed();
      break;
    case ComposerKeyAction::slashAccept:
      // The selection may date from a longer list, as typing narrows the matches without moving
      // it: index 4 with 2 matches left accepts index 1.
      acceptSlashCommand(matches[std::min(slashSelectedIndex_, matches.size() - 1)]);
      break;
    case ComposerKeyAction::acceptGhostWord:
      acceptInlineCompletion(true);
      break;
    case ComposerKeyAction::acceptGhost:
      acceptInlineCompletion();
      break;
    case ComposerKeyAction::acceptSuggestion:
      acceptInlineSuggestion();
      break;
    case ComposerKeyAction::dropCompletion:
      cancelPendingCompletion();
      discardActiveCompletion();
      break;
    case ComposerKeyAction::historyPrevious:
      showPreviousHistory();
      break;
    case ComposerKeyAction::historyNext:
      // Answers with its own result instead of decision.consumed, so the key passes on when no
      // history is being stepped through.
      return showNextHistory();
    case ComposerKeyAction::send:
      platform::spawn(own_, sendMessage());
      break;
  }
  return decision.consumed;
}

void ChatComposerController::clearInput() {
  cancelPendingCompletion();
  discardActiveCompletion();
  resetHistoryNavigation();
  writeField("", 0);
  requestFocus(true);
}

platform::Future<void> ChatComposerController::sendMessage() {
  const std::string text(trimUnicodeSpace(text_));
  // Attachments alone are enough to send. A call while another send runs is dropped with a ready
  // future, which keeps a repeated key press from sending the text twice.
  if ((text.empty() && attachments_.empty()) || isSending_) return platform::Future<void>::ready();
  const bool command = text.starts_with("/");
  if (command && !attachments_.empty()) {
    notify(ChatNotifyLevel::warning, "Slash commands cannot include attachments.");
    return platform::Future<void>::ready();
  }
  // Past the attachment check, the ghost is settled while the field still holds the text it was
  // offered for.
  cancelPendingCompletion();
  discardActiveCompletion();
  resetHistoryNavigation();
  if (command) {
    // Any choice counts, even one that would fall back to sending now: a command is never deferred.
    if (owner().read(chatDeliverySelectionControllerProvider(sessionKey_)).has_value()) {
      notify(ChatNotifyLevel::warning, "Slash commands cannot use message triggers.");
      return platform::Future<void>::ready();
    }
    // A command leaves the field before it runs, unlike a message, which stays there until
    // delivered. That is why the command flow needs giveBack.
    writeField("", 0);
    requestFocus(false);
    platform::Future<void> running = executingSlashCommand(self<ChatComposerController>(), text);
    hold(running);
    return running;
  }
  platform::Future<void> running = sending(self<ChatComposerController>(), text);
  hold(running);
  return running;
}

// Both parameters are taken by value: the shared pointer keeps the controller alive across the
// waits when its views are gone, and the text outlives the local of sendMessage.
platform::Future<void> ChatComposerController::sending(std::shared_ptr<ChatComposerController> self, std::string text) {
  platform::ProviderContainer& container = self->container();
  const std::string key = self->sessionKey_;
  // Read once before any wait, so a choice changed while the message is on its way doesn't alter
  // how this one goes out.
  const ChatDeliverySelection delivery = container.read(effectiveChatDeliveryProvider(key));
  self->isSending_ = true;
  self->changed();
  // Every attachment goes as an attachment, images too: the server resolves them by id.
  const OutgoingMessageOptions options{.attachments = self->attachments_};
  GoAgentSessionController& session = container.notifier(goAgentSessionControllerProvider(key));
  // Called on the spot and not itself a coroutine, so its reference captures are used only during
  // this call. Text and options stay in the outer frame until the delivery has ended.
  platform::Future<void> delivering = [&]() -> platform::Future<void> {
    if (std::holds_alternative<ChatDeliveryFileIndex>(delivery)) {
      return created(container.notifier(goAgentTriggersControllerProvider(key))
                         .create(AgentTriggerCreateRequest::assessmentFileIndexFinished(
                             session.buildOutgoingMessage(text, options))));
    }
    if (const auto* delay = std::get_if<ChatDeliveryDelay>(&delivery)) {
      return created(
          container.notifier(goAgentTriggersControllerProvider(key))
              .create(AgentTriggerCreateRequest::delayed(delay->delay, session.buildOutgoingMessage(text, options))));
    }
    // Reached for every choice that is neither a file index nor a delay: the message goes now.
    return session.sendMessage(text, options);
  }();
  std::exception_ptr failure = co_await platform::failureOf(std::move(delivering));
  if (!failure) {
    // Words typed while the message went are the user's next message.
    if (trimUnicodeSpace(self->text_) == text) self->writeField("", 0);
    // The delivery choice serves one message and is cleared only on success. After a failure the
    // text, the attachments and the choice all remain for another try.
    container.notifier(chatDeliverySelectionControllerProvider(key)).clear();
    self->attachments_ = {};
    self->requestFocus(false);
  } else {
    logError("Chat send error: Failed to send message: " + errorText(failure));
    // Moved before notify, whose changed() lets the views see the new revision and the notice
    // together.
    ++self->activityRevision_;
    self->notify(ChatNotifyLevel::error, chatDeliveryErrorMessage(failure));
  }
  self->isSending_ = false;
  self->changed();
}

platform::Future<void> ChatComposerController::executingSlashCommand(std::shared_ptr<ChatComposerController> self,
                                                                     std::string text) {
  // The field is already empty at this point, so a refusal has to put the command back.
  if (!self->sessionId()) {
    self->giveBack(text);
    self->notify(ChatNotifyLevel::warning, "No active chat session.");
    co_return;
  }
  // The panel runs compaction itself; "/compact" with words after it is the service's.
  if (lowerText(trimUnicodeSpace(text)) == "/compact") {
    co_await compacting(self);
    co_return;
  }
  self->isSending_ = true;
  self->changed();
  GoAgentSessionController& session = self->container().notifier(goAgentSessionControllerProvider(self->sessionKey_));
  std::optional<Json> reply;
  // The inner coroutine takes its inputs as parameters, which live in its own frame. The future
  // isn't moved into failureOf, so its value can still be read afterwards. Cancellation comes back
  // as a failure here too, and the flag below is lowered in that case as well.
  platform::Future<std::optional<Json>> attempt =
      [](std::string text, GoAgentSessionController& session) -> platform::Future<std::optional<Json>> {
    co_return co_await session.executeSlashCommand(text);
  }(text, session);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) reply = attempt.get();
  if (reply) {
    // A reply that is a side answer is added as question and answer; any other becomes a system
    // message.
    if (std::optional<ChatSideAnswer> side = slashSideAnswer(*reply, text)) {
      session.addSideAnswer(std::move(side->question), std::move(side->answer));
    } else {
      session.addSystemMessage(formatSlashCommandResult(*reply));
    }
    // A reply can arrive and still report that the command failed, so the text returns here as
    // well as after an exception.
    if (!slashCommandSucceeded(*reply)) self->giveBack(text);
  } else if (!platform::isCancellation(failure)) {
    // The failure goes both into the transcript and into a notice. A cancelled command does
    // neither.
    const std::string message = "Failed to run slash command: " + errorText(failure);
    session.addSystemMessage(message);
    self->giveBack(text);
    self->notify(ChatNotifyLevel::error, message);
  }
  self->isSending_ = false;
  self->changed();
}

platform::Future<void> ChatComposerController::compactChat() {
  if (isProcessing() || isCompacting_) return platform::Future<void>::ready();
  platform::Future<void> running = compacting(self<ChatComposerController>());
  hold(running);
  return running;
}

platform::Future<void> ChatComposerController::compacting(std::shared_ptr<ChatComposerController> self) {
  // Checked here again because "/compact" typed as a command comes straight to this coroutine,
  // without the check in compactChat.
  if (self->isProcessing() || self->isCompacting_) co_return;
  self->isCompacting_ = true;
  self->changed();
  platform::Future<GoAgentCompactionResult> asking =
      self->container().notifier(goAgentSessionControllerProvider(self->sessionKey_)).compactSession();
  std::optional<GoAgentCompactionResult> result;
  platform::Future<std::optional<GoAgentCompactionResult>> attempt =
      [](platform::Future<GoAgentCompactionResult> asking) -> platform::Future<std::optional<GoAgentCompactionResult>> {
    co_return co_await asking;
  }(std::move(asking));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) result = attempt.get();
  // A refusal arrives as a result and shows the service's own message; an exception is logged and
  // shown with a prefix. Success and cancellation post no notice.
  if (result && !result->success) self->notify(ChatNotifyLevel::error, result->message);
  if (failure && !platform::isCancellation(failure)) {
    const std::string message = "Failed to compact chat: " + errorText(failure);
    logError(message);
    self->notify(ChatNotifyLevel::error, message);
  }
  self->isCompacting_ = false;
  self->changed();
}

platform::Future<void> ChatComposerController::pickAttachments(
    std::function<platform::Future<std::vector<ChatAttachment>>()> pick) {
  // Raised before the coroutine is made, so views show the upload from the moment the picking
  // starts.
  isUploading_ = true;
  changed();
  platform::Future<void> running = picking(self<ChatComposerController>(), std::move(pick));
  hold(running);
  return running;
}

platform::Future<void> ChatComposerController::picking(
    std::shared_ptr<ChatComposerController> self, std::function<platform::Future<std::vector<ChatAttachment>>()> pick) {
  std::optional<std::vector<ChatAttachment>> added;
  // The callable is a parameter of the inner coroutine, not a capture, so it lives in the frame
  // that awaits its answer.
  platform::Future<std::optional<std::vector<ChatAttachment>>> attempt =
      [](std::function<platform::Future<std::vector<ChatAttachment>>()> pick)
      -> platform::Future<std::optional<std::vector<ChatAttachment>>> { co_return co_await pick(); }(std::move(pick));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) added = attempt.get();
  if (added) {
    // New attachments go behind those already there. A failure is only logged and leaves the list
    // as it was.
    self->attachments_.insert(self->attachments_.end(), added->begin(), added->end());
  } else if (!platform::isCancellation(failure)) {
    logError("Failed to pick/upload attachments: " + errorText(failure));
  }
  self->isUploading_ = false;
  self->changed();
}

void ChatComposerController::removeAttachment(std::size_t index) {
  // An index past the end is ignored, so a removal asked for from an outdated list does nothing.
  if (index >= attachments_.size()) return;
  std::vector<ChatAttachment> next = attachments_;
  next.erase(next.begin() + static_cast<std::ptrdiff_t>(index));
  attachments_ = std::move(next);
  changed();
}

platform::Future<void> ChatComposerController::cancelAgent() {
  if (!isProcessing()) co_return;
  platform::Future<void> cancelling = container().notifier(goAgentSessionControllerProvider(sessionKey_)).cancelAgent();
  if (std::exception_ptr error = co_await platform::failureOf(std::move(cancelling))) {
    logError("Failed to cancel agent: " + errorText(error));
  }
}

std::vector<std::string> ChatComposerController::historyItems() const {
  std::vector<std::string> items;
  const SharedList<ChatMessage> messages = owner().read(goAgentMessagesProvider(sessionKey_));
  for (const ChatMessage& message : messages) {
    if (message.role != "user") continue;
    std::string content(trimUnicodeSpace(message.content));
    // Compared with the last kept item, so replies or blank messages in between don't separate
    // repeats: "a", "a ", "b", "a" gives "a", "b", "a".
    if (content.empty() || (!items.empty() && items.back() == content)) continue;
    items.push_back(std::move(content));
  }
  return items;
}

bool ChatComposerController::showPreviousHistory() {
  const std::vector<std::string> items = historyItems();
  if (items.empty()) return true;
  // The first step saves the typed draft and shows the newest item. With 3 items the index goes 2,
  // 1, 0 and then stays at 0.
  if (!historyIndex_) {
    historyDraft_ = text_;
    historyIndex_ = items.size() - 1;
  } else if (*historyIndex_ > 0) {
    --*historyIndex_;
  }
  // The transcript may have shrunk while stepping.
  historyIndex_ = std::min(*historyIndex_, items.size() - 1);
  cancelPendingCompletion();
  discardActiveCompletion();
  setInputText(items[*historyIndex_]);
  requestFocus(true);
  return true;
}

bool ChatComposerController::showNextHistory() {
  if (!historyIndex_) return false;
  const std::vector<std::string> items = historyItems();
  cancelPendingCompletion();
  discardActiveCompletion();
  std::string next;
  // With 3 items, index 1 moves to 2. From 2 there is nothing newer, so the saved draft returns
  // and the stepping ends; it must be copied out before the reset drops it.
  if (*historyIndex_ + 1 < items.size()) {
    ++*historyIndex_;
    next = items[*historyIndex_];
  } else {
    next = historyDraft_.value_or("");
    resetHistoryNavigation();
  }
  setInputText(next);
  requestFocus(true);
  return true;
}

void ChatComposerController::resetHistoryNavigation() {
  historyIndex_.reset();
  historyDraft_.reset();
}

void ChatComposerController::giveBack(const std::string& command) {
  // What the user typed since is theirs.
  if (!text_.empty()) return;
  writeField(command, characterCount(command));
  requestFocus(true);
}

// The flag covers just this write, so the next keystroke finds it lowered and ends the stepping.
void ChatComposerController::setInputText(const std::string& text) {
  settingHistoryText_ = true;
  writeField(text, characterCount(text));
  settingHistoryText_ = false;
}

// Visibility is worked out afresh instead of taken from slashListVisible_, so commands that load
// after the text was typed are counted.
std::vector<SlashAutocompleteMatch> ChatComposerController::slashMatches() const {
  const std::vector<AgentSlashCommandSpec> commands = catalogue();
  if (!slashAutocompleteVisibleForText(commands, text_)) return {};
  return computeSlashMatches(commands, text_);
}

// Only fills in the field; sending is left to a later key, so arguments can still be typed.
void ChatComposerController::acceptSlashCommand(const SlashAutocompleteMatch& match) {
  const SlashCompletionResult result = applySlashCompletion(text_, match);
  slashSelectedIndex_ = 0;
  writeField(result.text, result.caret);
  requestFocus(true);
}

const platform::NotifierProviderFamily<ChatComposerController, std::string> chatComposerControllerProvider(
    "chatComposerControllerProvider");

}  // namespace tessarel
