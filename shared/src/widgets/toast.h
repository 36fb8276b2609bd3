#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/logging/log_level.h"
#include "shared/src/theme/color.h"

namespace Gtk {
class Overlay;
class Widget;
}  // namespace Gtk

namespace tessarel {

struct ToastOptions {
  // Its look (the current theme's toast tokens for the severity) and what is recorded of it.
  UserNotificationSeverity severity = UserNotificationSeverity::info;
  std::chrono::milliseconds duration = std::chrono::seconds(4);
  // A button that closes the toast at once; none shows no button.
  std::optional<std::string> actionLabel;
  // The toast's widget name; its text is "<name>_text", its icon "<name>_icon" and its button "<name>_dismiss".
  std::string name = "toast";
  // Records the message through UserNotificationLogger under this source; none leaves the recording to the caller.
  std::optional<std::string> source;
  // Drawn flat in this colour (text and icon in black or white, whichever reads better on it) instead of the
  // theme's toast tokens.
  std::optional<Color> flatColor;
  // A themed icon name shown before the text; none shows no icon.
  std::optional<std::string> icon;
  // Off, the toast is the bar at the bottom of the nearest overlay even under a toast host: a view's own message
  // bar, which the application's toast list never shows.
  bool joinToastHost = true;
};

// How the toast host of an overlay shows toasts.
struct ToastHostOptions {
  // Each toast's width, in logical pixels.
  int width = 400;
  // Of the slide in and of the slide out.
  std::chrono::milliseconds animation = std::chrono::milliseconds(300);
  // From the overlay's top and right edges, and between two toasts.
  int spacing = 16;
  // A toast beyond these pushes the oldest out.
  std::size_t maxVisible = 5;
};

// Makes `overlay` the place of every toast shown from below it (nested overlays included): one list at its top right
// (widget name "toast_host") where toasts stack, the newest last, sliding in and out. Installed once, by the root
// view; main loop only.
void installToastHost(Gtk::Overlay& overlay, ToastHostOptions options = {});

// The one way a message is put on screen for a moment; it closes after `duration` on Clock::current() or on its
// button. Under a toast host (installToastHost) it joins the host's list; otherwise it is a bar at the bottom of
// the nearest Gtk::Overlay around `context`, where a new toast of the same name replaces the one shown. Drawn by the
// current theme's sheet (style class "toast" and one per severity: "info", "success", "warning", "error") unless
// flat. False when there is no overlay around `context`; nothing is shown or recorded then. Main loop only.
bool showToast(Gtk::Widget& context, const std::string& message, ToastOptions options = {});

// Where a toast goes for work that outlives the widget that started it (a save, a flow that must end on the server):
// the place where `context` shows toasts when the work starts (its window's toast host), held weakly. show() puts the
// toast there while that place is there, and shows nothing once it went; it never touches `context` again. Copyable;
// main loop only.
class ToastPlace {
 public:
  ToastPlace() = default;
  explicit ToastPlace(Gtk::Widget& context);

  // As showToast; false once the place went.
  bool show(const std::string& message, ToastOptions options = {}) const;

 private:
  struct Anchor;
  std::shared_ptr<Anchor> anchor_;
};

}  // namespace tessarel
