#pragma once

#include <functional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/chat/state/chat_transcript_actions.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

// What a chat view lends the session actions it starts: mounted while its scope lives and it has a parent (a view
// taken out of the panel is destroyed a turn later and counts as gone from then on), the overlay confirmation, and
// its error notice. Main loop only.
class ChatViewActionContext final : public ChatTranscriptActionContext {
 public:
  // `confirmName` names the confirmation card the view asks through.
  ChatViewActionContext(Gtk::Widget& view, const platform::CancellationScope& scope,
                        std::function<void(const std::string&)> notify, std::string confirmName = "chat_confirmation");

  [[nodiscard]] bool mounted() const override;
  [[nodiscard]] platform::Future<bool> confirm(ChatTranscriptQuestion question) override;
  void notifyError(const std::string& message) override;

 private:
  Gtk::Widget& view_;
  platform::CancellationToken token_;
  std::function<void(const std::string&)> notify_;
  std::string confirmName_;
};

}  // namespace tessarel
