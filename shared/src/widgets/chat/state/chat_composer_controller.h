#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/models/chat/slash_command_completion.h"
#include "shared/src/services/chat/chat_notify_level.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/services/chat/inline_completion_cache.h"
#include "shared/src/services/chat/inline_completion_outcome.h"
#include "shared/src/widgets/chat/state/chat_composer_keys.h"
#include "shared/src/widgets/chat/state/ghost_text_rules.h"
#include "shared/src/widgets/chat/state/inline_completion_gate.h"
#include "shared/src/widgets/chat/state/typing_rate_tracker.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// One notice of the composer for its view: the view shows it through the chat adapter.
struct ChatComposerNotice {
  ChatNotifyLevel level = ChatNotifyLevel::info;
  std::string message;
  bool operator==(const ChatComposerNotice&) const = default;
};

// The flows of a chat panel's composer on the session of `sessionKey`: sending (now, or as a delay or file-index
// trigger), slash commands and compaction, the message history, attachments, stopping the agent and the inline
// completion, with what was typed. Keyed by the session in the container, so a composer view made again (a new
// width, a theme, a panel's rebuild) finds the draft, the attachments and the send that runs; disposed with its last
// view once no request of it runs. A send's outcome lands here after every view went.
//
// What the view must do beyond showing the getters: write text() into its field with the caret at caret() when
// fieldRevision() moves, take or give up the focus when focusRevision() moves, clear the mirrored session activity
// when activityRevision() moves, and show takeNotices(). A view that binds starts at the revisions of that moment.
// Main loop only.
class ChatComposerController final : public platform::ControllerNotifier {
 public:
  explicit ChatComposerController(const std::string& sessionKey);
  ~ChatComposerController() override;

  // Every change of the field's text or caret; `caret` counts characters, `collapsed` is false over a selection.
  void inputChanged(std::string text, std::size_t caret, bool collapsed);
  void focusLost();
  // True when the key is taken.
  bool handleKey(const ComposerKeyEvent& event);

  [[nodiscard]] platform::Future<void> sendMessage();
  void clearInput();
  [[nodiscard]] platform::Future<void> compactChat();
  // `pick` lets the user pick and uploads; its answer is added to the attachments.
  [[nodiscard]] platform::Future<void> pickAttachments(
      std::function<platform::Future<std::vector<ChatAttachment>>()> pick);
  void removeAttachment(std::size_t index);
  [[nodiscard]] platform::Future<void> cancelAgent();

  // The user's sent messages, trimmed, immediate repeats dropped.
  [[nodiscard]] std::vector<std::string> historyItems() const;
  bool showPreviousHistory();
  // False (the key passes) when not stepping through the history.
  bool showNextHistory();

  [[nodiscard]] std::vector<SlashAutocompleteMatch> slashMatches() const;
  void acceptSlashCommand(const SlashAutocompleteMatch& match);

  void acceptInlineCompletion(bool wordOnly = false);
  // The agent's first follow-up suggestion while the input is blank, the agent idle and no question pending.
  [[nodiscard]] std::optional<std::string> inlineSuggestion() const;
  void acceptInlineSuggestion();
  // Stops the debounce and the request; reports nothing.
  void cancelPendingCompletion();
  // Drops the shown ghost and reports it rejected, or partial when part of it was taken.
  void discardActiveCompletion();

  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] std::size_t caret() const { return caret_; }
  // Moves when the controller wrote the field's text (a send, the history, a completion, a command given back).
  [[nodiscard]] std::uint64_t fieldRevision() const { return fieldRevision_; }
  // Moves when the field is to take the focus (focusWanted()) or to give it up.
  [[nodiscard]] std::uint64_t focusRevision() const { return focusRevision_; }
  [[nodiscard]] bool focusWanted() const { return focusWanted_; }
  // Moves after a failed send, so that the working indicator does not linger until the session's next update.
  [[nodiscard]] std::uint64_t activityRevision() const { return activityRevision_; }
  // The notices not shown yet, taken once by the view that shows them.
  [[nodiscard]] std::vector<ChatComposerNotice> takeNotices();
  [[nodiscard]] bool isSending() const { return isSending_; }
  [[nodiscard]] bool isCompacting() const { return isCompacting_; }
  [[nodiscard]] bool isUploadingAttachments() const { return isUploading_; }
  [[nodiscard]] const std::vector<ChatAttachment>& attachments() const { return attachments_; }
  [[nodiscard]] bool hasInputText() const { return hasInputText_; }
  [[nodiscard]] std::size_t slashSelectedIndex() const { return slashSelectedIndex_; }
  [[nodiscard]] bool navigatingHistory() const { return historyIndex_.has_value(); }
  [[nodiscard]] std::string ghostText() const { return active_ ? active_->ghostText : std::string(); }
  [[nodiscard]] bool questionPending() const;
  [[nodiscard]] bool isProcessing() const;

 private:
  struct ActiveCompletion {
    std::string prefix;
    std::string suffix;
    std::string ghostText;
    std::int64_t completionLength = 0;
    Json features = Json::object();
    bool fromCache = false;
    std::int64_t latencyMs = 0;
    std::int64_t acceptedLength = 0;
  };

  static platform::Future<void> sending(std::shared_ptr<ChatComposerController> self, std::string text);
  static platform::Future<void> executingSlashCommand(std::shared_ptr<ChatComposerController> self, std::string text);
  static platform::Future<void> compacting(std::shared_ptr<ChatComposerController> self);
  static platform::Future<void> picking(std::shared_ptr<ChatComposerController> self,
                                        std::function<platform::Future<std::vector<ChatAttachment>>()> pick);
  static platform::Future<void> fetchingCompletion(ChatComposerController* self, platform::CancellationToken alive,
                                                   CaretSplit split, Json features);
  static platform::Future<void> sendingTelemetry(platform::ProviderContainer* container, std::string sessionKey,
                                                 std::string sessionId, CompletionOutcomeReport report);

  // The container, also for the getters (ControllerNotifier gives it to intents).
  [[nodiscard]] platform::ProviderContainer& owner() const;
  [[nodiscard]] std::vector<AgentSlashCommandSpec> catalogue() const;
  [[nodiscard]] std::optional<std::string> sessionId() const;
  void resetHistoryNavigation();
  void setInputText(const std::string& text);
  // Writes the field, as the user would have typed it.
  void writeField(const std::string& text, std::size_t caret);
  void requestFocus(bool focus);
  void notify(ChatNotifyLevel level, std::string message);
  // A command that failed or was refused goes back into the empty field, to be mended and sent again.
  void giveBack(const std::string& command);

  void syncCompletion();
  void showCompletion(const CaretSplit& split, std::string ghost, Json features, bool fromCache,
                      std::int64_t latencyMs);
  void setActiveCompletion(std::optional<ActiveCompletion> completion);
  void reportCompletionOutcome(const ActiveCompletion& completion, InlineCompletionOutcome outcome);
  void reportSuppression(const InlineCompletionGateDecision& decision, const CaretSplit& split);
  void sendTelemetry(InlineCompletionOutcome outcome, CompletionOutcomeReport report);

  std::string sessionKey_;
  std::uint64_t fieldRevision_ = 0;
  std::uint64_t focusRevision_ = 0;
  bool focusWanted_ = false;
  std::uint64_t activityRevision_ = 0;
  Notices<ChatComposerNotice> notices_;

  std::string text_;
  std::size_t caret_ = 0;
  bool collapsed_ = true;
  bool hasInputText_ = false;
  bool slashListVisible_ = false;
  std::size_t slashSelectedIndex_ = 0;

  bool isSending_ = false;
  bool isCompacting_ = false;
  bool isUploading_ = false;
  std::vector<ChatAttachment> attachments_;
  std::optional<std::size_t> historyIndex_;
  std::optional<std::string> historyDraft_;
  bool settingHistoryText_ = false;

  std::optional<ActiveCompletion> active_;
  platform::Timer completionTimer_;
  std::uint64_t completionGeneration_ = 0;
  std::unique_ptr<platform::CancellationScope> completionAbort_;
  InlineCompletionCache cache_;
  InlineCompletionGate gate_;
  TypingRateTracker typingRate_;
  std::int64_t suppressionsRepresented_ = 0;
  std::optional<platform::Clock::TimePoint> lastSuppressionReportAt_;

  // The controller's own reads and reports (the completion, its telemetry), ended first when it goes.
  platform::CancellationScope own_;
};

extern const platform::NotifierProviderFamily<ChatComposerController, std::string> chatComposerControllerProvider;

}  // namespace tessarel
