#pragma once

#include <gtkmm/box.h>

#include <functional>

#include "shared/src/widgets/chat/state/connection_banner_content.h"

namespace Gtk {
class Button;
class Label;
class Spinner;
}  // namespace Gtk

namespace tessarel {

// The strip above the transcript for the stream's state (connectionBannerContentFor): hidden, a spinner with
// "Reconnecting to server...", or "Disconnected" with a "Tap to reconnect" button that calls `onReconnect`.
// Named "chat_connection_banner". Main loop only.
class ConnectionStatusBanner : public Gtk::Box {
 public:
  explicit ConnectionStatusBanner(std::function<void()> onReconnect);

  void setContent(const ConnectionBannerContent& content);
  [[nodiscard]] const ConnectionBannerContent& content() const { return content_; }

 private:
  std::function<void()> onReconnect_;
  ConnectionBannerContent content_;
  Gtk::Spinner* spinner_ = nullptr;
  Gtk::Label* message_ = nullptr;
  Gtk::Button* reconnect_ = nullptr;
};

}  // namespace tessarel
