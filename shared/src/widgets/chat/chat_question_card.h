#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The card of the question or permission request the agent left open, keyed "pending_question": its header, its
// context (scrolling past 60 % of the screen's height), the question and the answer control keyed by the question's
// id. Answers go through the session; a failure is toasted through the adapter. Main loop only.
class ChatQuestionCard : public Gtk::Box {
 public:
  ChatQuestionCard(platform::ProviderContainer& container, std::string sessionKey,
                   std::shared_ptr<const ChatDomainAdapter> adapter, const PendingQuestion& question);

  [[nodiscard]] const std::string& questionId() const { return questionId_; }

 private:
  platform::ProviderContainer& container_;
  std::string sessionKey_;
  std::shared_ptr<const ChatDomainAdapter> adapter_;
  std::string questionId_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
