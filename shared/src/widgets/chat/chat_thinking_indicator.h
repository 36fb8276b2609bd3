#pragma once

#include <gtkmm/box.h>

#include <filesystem>
#include <string>

#include "platform/async/clock.h"
#include "shared/src/widgets/chat/state/chat_thinking_indicator_text.h"

namespace Gtk {
class Label;
}  // namespace Gtk

namespace tessarel {

class ChatMarkdownBody;

// The assistant-side bubble at the live end while the agent works and nothing streams yet: a spinner and one line
// saying what the agent does, and its current reasoning beneath. In spinner-verb mode the verb changes every 3
// seconds on the Clock, never to itself; the timer ends with the view. New inputs keep the verb. Named
// "chat_thinking_indicator"; its line "chat_thinking_indicator_text". Main loop only.
class ChatThinkingIndicator : public Gtk::Box {
 public:
  ChatThinkingIndicator(const std::filesystem::path& assetsDir, ChatThinkingIndicatorInputs inputs);

  void setInputs(ChatThinkingIndicatorInputs inputs);
  [[nodiscard]] const std::string& verb() const { return verb_; }
  [[nodiscard]] std::string text() const;
  [[nodiscard]] bool showsReasoning() const;

 private:
  void refresh();

  ChatThinkingIndicatorInputs inputs_;
  std::string verb_;
  Gtk::Label* line_ = nullptr;
  ChatMarkdownBody* reasoning_ = nullptr;
  platform::Timer rotation_;
};

}  // namespace tessarel
