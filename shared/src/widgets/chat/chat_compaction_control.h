#pragma once

#include <gtkmm/button.h>

#include <functional>

namespace Gtk {
class Image;
class Label;
class Spinner;
}  // namespace Gtk

namespace tessarel {

// The offer to compact the chat, keyed "chat_compaction_action": a chip with its icon and "Compact chat" in the
// input bar, or a 32 × 32 icon button with that text as its tooltip in the session row of narrow windows. While the
// request runs it reads "Compacting chat...", a spinner stands in for the icon and it is disabled. The owner runs
// the compaction; main loop only.
class ChatCompactionControl : public Gtk::Button {
 public:
  ChatCompactionControl(bool inStatusBar, std::function<void()> onCompact);

  void setCompacting(bool compacting);

 private:
  bool inStatusBar_;
  Gtk::Image* icon_ = nullptr;
  Gtk::Spinner* spinner_ = nullptr;
  Gtk::Label* label_ = nullptr;
};

}  // namespace tessarel
