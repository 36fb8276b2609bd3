/*
 * Wraps a chat entry's content in an overlay whose copy button fades with the pointer. Crossing
 * events reach setHovered, which records the new state and the present opacity and starts the
 * fade; the fade's callback then moves the opacity from there towards the target. setCopyable
 * decides separately whether the button is there at all.
 */
#include "shared/src/widgets/chat/chat_bubble_surface.h"
#include "shared/src/widgets/icon_button.h"

#include <chrono>
#include <utility>

namespace tessarel {

// fade_ is built with copy_, so copy_ must stay declared before it in the class.
ChatBubbleSurface::ChatBubbleSurface(Gtk::Widget& content, bool isUser, std::function<void()> onCopy)
    : fade_(copy_, std::chrono::milliseconds(kFadeMs), [this](double progress) {
        // Leaving at opacity 0.4 gives a target of 0, and at progress 0.5 the opacity is 0.4 + (0
        // - 0.4) * 0.5 = 0.2, so a reversed fade does not jump.
        const double target = hovered_ ? 1 : 0;
        copy_.set_opacity(fadeFrom_ + (target - fadeFrom_) * progress);
      }) {
  set_name("chat_bubble_surface");
  set_visible_window(false);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
  content.get_style_context()->add_class(isUser ? "chat-bubble-user" : "chat-bubble-assistant");
  overlay_.add(content);
  copy_.set_name("chat_copy_button");
  copy_.get_style_context()->add_class("chat-bubble-copy");
  copy_.get_style_context()->add_class(isUser ? "on-user" : "on-assistant");
  copy_.set_image_from_icon_name("edit-copy-symbolic", Gtk::ICON_SIZE_MENU);
  copy_.set_relief(Gtk::RELIEF_NONE);
  nameIconControl(copy_, "Copy");
  copy_.set_halign(Gtk::ALIGN_END);
  copy_.set_valign(Gtk::ALIGN_START);
  // Inside the bubble's edge, so that the pointer leaving the button crosses the bubble on its way out.
  copy_.set_margin_top(4);
  copy_.set_margin_end(4);
  copy_.set_opacity(0);
  copy_.set_no_show_all(true);
  copy_.signal_clicked().connect(std::move(onCopy));
  overlay_.add_overlay(copy_);
  overlay_.set_overlay_pass_through(copy_, false);
  add(overlay_);
  overlay_.show();
  content.show();
}

void ChatBubbleSurface::setCopyable(bool copyable) {
  copy_.set_visible(copyable);
  // An outer show_all passes the button by, so its image is shown here.
  if (copyable) copy_.get_image()->show();
}

bool ChatBubbleSurface::on_enter_notify_event(GdkEventCrossing* event) {
  setHovered(true);
  return Gtk::EventBox::on_enter_notify_event(event);
}

bool ChatBubbleSurface::on_leave_notify_event(GdkEventCrossing* event) {
  // The pointer moving onto the button or a selectable label leaves this box's window but not the bubble.
  const bool inside =
      event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() && event->y < get_allocated_height();
  if (!inside) setHovered(false);
  return Gtk::EventBox::on_leave_notify_event(event);
}

void ChatBubbleSurface::setHovered(bool hovered) {
  // A repeated enter or leave must not restart a running fade.
  if (hovered == hovered_) return;
  hovered_ = hovered;
  fadeFrom_ = copy_.get_opacity();
  fade_.start();
}

}  // namespace tessarel
