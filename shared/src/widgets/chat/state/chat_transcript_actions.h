#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

// A yes/no question the transcript asks before it changes the conversation.
struct ChatTranscriptQuestion {
  std::string title;
  std::string message;
  std::string confirmLabel;

  bool operator==(const ChatTranscriptQuestion&) const = default;
};

// What the transcript lends its actions: whether it is still shown, its confirmation and its error notice. Main
// loop only.
class ChatTranscriptActionContext {
 public:
  virtual ~ChatTranscriptActionContext() = default;
  [[nodiscard]] virtual bool mounted() const = 0;
  // True only when the user confirmed; a question closed without a choice counts as cancelled.
  [[nodiscard]] virtual platform::Future<bool> confirm(ChatTranscriptQuestion question) = 0;
  virtual void notifyError(const std::string& message) = 0;
};

// The transcript's actions on the session of `sessionKey`. Each reads the session through `container` (which
// outlives the flows), and after every await touches nothing of the view, notifies nothing and reads no provider
// once the context is no longer mounted; failures are logged even then.

// Removes a queued message; a failure logs "Failed to dequeue message: " and the error and notifies "Failed to
// cancel deferred message.".
[[nodiscard]] platform::Future<void> dequeueChatMessage(platform::ProviderContainer& container, std::string sessionKey,
                                                        std::shared_ptr<ChatTranscriptActionContext> context,
                                                        std::string queueId);
// Deletes a held trigger; a failure logs "Failed to cancel chat trigger: " and the error and notifies "Failed to
// cancel the scheduled trigger.".
[[nodiscard]] platform::Future<void> cancelChatTrigger(platform::ProviderContainer& container, std::string sessionKey,
                                                       std::shared_ptr<ChatTranscriptActionContext> context,
                                                       std::string triggerId);
// Only while the stream is down and the agent idle: logs "Manually reconnecting to agent..." and reconnects; a
// failure logs and notifies "Failed to reconnect: " and the error.
[[nodiscard]] platform::Future<void> reconnectChat(platform::ProviderContainer& container, std::string sessionKey,
                                                   std::shared_ptr<ChatTranscriptActionContext> context);
// Refused while the agent works; after "Clear chat?" is confirmed, clears unless the agent started meanwhile.
[[nodiscard]] platform::Future<void> clearChatMessages(platform::ProviderContainer& container, std::string sessionKey,
                                                       std::shared_ptr<ChatTranscriptActionContext> context);
// After "Rewind to here?" is confirmed, rewinds the conversation to the message; a failure adds "Failed to rewind: "
// and the error to the transcript and notifies it.
[[nodiscard]] platform::Future<void> rewindChatToMessage(platform::ProviderContainer& container, std::string sessionKey,
                                                         std::shared_ptr<ChatTranscriptActionContext> context,
                                                         std::string messageId);

[[nodiscard]] ChatTranscriptQuestion clearChatQuestion();
[[nodiscard]] ChatTranscriptQuestion rewindQuestion();

}  // namespace tessarel
