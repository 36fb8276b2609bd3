#pragma once

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include <functional>

#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

// One chat entry's bubble around `content`: the user's filled with the primary colour, the assistant's with the
// highest surface container, the corner at the avatar's foot nearly square (the theme sheet's "chat-bubble-user"
// and "chat-bubble-assistant"). While it has something to copy, the copy button ("chat_copy_button") floats at its
// top right corner, shown while the pointer is over the bubble and faded in or out over 150 ms. Main loop only.
class ChatBubbleSurface : public Gtk::EventBox {
 public:
  static constexpr int kFadeMs = 150;

  ChatBubbleSurface(Gtk::Widget& content, bool isUser, std::function<void()> onCopy);

  void setCopyable(bool copyable);
  [[nodiscard]] bool hovered() const { return hovered_; }
  [[nodiscard]] Gtk::Button& copyButton() { return copy_; }

 protected:
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;

 private:
  void setHovered(bool hovered);

  Gtk::Overlay overlay_;
  Gtk::Button copy_;
  bool hovered_ = false;
  double fadeFrom_ = 0;
  FrameAnimation fade_;
};

}  // namespace tessarel
