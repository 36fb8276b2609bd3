#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/future.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/theme_data.h"

namespace Gtk {
class Overlay;
class Widget;
}  // namespace Gtk

namespace tessarel {

// Where the content sits over the barrier: centred at its own size, across the bottom edge at the overlay's width, or
// where its own alignment and margins put it (a menu at its trigger).
enum class OverlayDialogPlacement { center, bottom, anchored };

struct OverlayDialogOptions {
  Color barrierColor{0x8A000000};
  // A tap on the barrier, or Escape, closes the dialog without a result.
  bool barrierDismissible = true;
  // While it says no, such a tap or Escape does nothing: a form that is saving stays open.
  std::function<bool()> barrierMayDismiss;
  // The barrier's accessible name.
  std::optional<std::string> barrierLabel;
  OverlayDialogPlacement placement = OverlayDialogPlacement::center;
};

class DecoratedBox;

// Below the tablet width a dialog is a page over the whole window: `card` fills the overlay, square, on the surface
// colour, at the placement that keeps the card's own alignment (`dialogPlacement(true)`).
void fillWindow(DecoratedBox& card);
[[nodiscard]] OverlayDialogPlacement dialogPlacement(bool narrow);

template <class T>
using OverlayDialogComplete = std::function<void(std::optional<T>)>;
// Builds the content; the content calls `complete` to close the dialog.
template <class T>
using OverlayDialogBuilder = std::function<std::unique_ptr<Gtk::Widget>(OverlayDialogComplete<T> complete)>;

namespace detail {

// One entry in a Gtk::Overlay: a barrier over the whole overlay and the content centred on it, keeping the keyboard
// focus inside while shown. It owns itself: remove() takes it out and frees it in a later turn.
class OverlayEntry {
 public:
  // `onDismiss` runs on a tap on a dismissible barrier or Escape, and when the overlay drops the entry (its window
  // goes).
  static OverlayEntry& insert(Gtk::Overlay& overlay, std::unique_ptr<Gtk::Widget> content,
                              const OverlayDialogOptions& options, std::function<void()> onDismiss);
  // Once; later calls do nothing.
  virtual void remove() = 0;

 protected:
  virtual ~OverlayEntry() = default;
};

// The nearest Gtk::Overlay above `context` (itself included), or null.
[[nodiscard]] Gtk::Overlay* nearestOverlay(Gtk::Widget& context);
// The outermost Gtk::Overlay above `context` (itself included): the window's, past the small overlays of controls.
[[nodiscard]] Gtk::Overlay* outermostOverlay(Gtk::Widget& context);
// Puts the realized `layer` (a child of the window's top overlay) above every other window of its window again: GTK3
// raises an overlay child's window whenever its overlay lays it out, and a window realized later starts on top, so a
// panel or rail of the page beneath may come to be drawn over the layer. Does nothing while it is on top already.
void raiseToTop(Gtk::Widget& layer);

}  // namespace detail

// Shows modal content in the nearest Gtk::Overlay above `context`, over a barrier, without a new window; the
// rest of the window stays as it is. Completes with the value of the first `complete` (none when called without
// one or on a barrier tap); later calls are ignored, so the entry goes exactly once. Fails with std::logic_error
// when there is no overlay above `context`. Main loop only.
template <class T>
[[nodiscard]] platform::Future<std::optional<T>> showOverlayDialog(Gtk::Widget& context,
                                                                   OverlayDialogBuilder<T> builder,
                                                                   OverlayDialogOptions options = {}) {
  Gtk::Overlay* overlay = detail::nearestOverlay(context);
  if (!overlay) {
    return platform::Future<std::optional<T>>::failed(
        std::make_exception_ptr(std::logic_error("No overlay above the dialog's context")));
  }
  struct State {
    platform::Completer<std::optional<T>> result;
    detail::OverlayEntry* entry = nullptr;
  };
  auto state = std::make_shared<State>();
  OverlayDialogComplete<T> complete = [state](std::optional<T> value) {
    if (state->result.isCompleted()) return;
    state->result.complete(std::move(value));
    if (detail::OverlayEntry* entry = std::exchange(state->entry, nullptr)) entry->remove();
  };
  platform::Future<std::optional<T>> result = state->result.future();
  std::unique_ptr<Gtk::Widget> content = builder(complete);
  detail::OverlayEntry& entry =
      detail::OverlayEntry::insert(*overlay, std::move(content), options, [complete] { complete(std::nullopt); });
  if (state->result.isCompleted()) {
    entry.remove();
  } else {
    state->entry = &entry;
  }
  return result;
}

struct ConfirmOptions {
  std::string title;
  std::string message;
  // A line under the message in the error colour and smaller type ("<name>_warning"); none when empty.
  std::string warning;
  // A themed icon name, shown above the title.
  std::string icon = "dialog-warning-symbolic";
  std::string confirmLabel = "Confirm";
  std::string cancelLabel = "Cancel";
  // A destructive question draws its icon and confirming label in the error colour; otherwise the confirming
  // button is the theme's filled one and the icon takes the primary colour.
  bool destructive = true;
  // A destructive question's confirming button filled in the error colour, its label in the colour on it.
  bool filledConfirm = false;
  // The card's widget name is "<name>_card"; its parts "<name>_title", "<name>_message", "<name>_cancel" and
  // "<name>_confirm".
  std::string name = "overlay_confirmation";
  // The colours and text sizes of the card; none follows the screen's theme (ThemeStyleProvider), also while shown.
  std::optional<ThemeData> theme;
  // False for a question that only its buttons answer: a tap on the barrier does nothing.
  bool barrierDismissible = true;
};

// The one yes/no question: a compact card as an overlay dialog with the default barrier, true only on the
// confirming button, false on "Cancel" or a barrier tap. Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<bool> confirm(Gtk::Widget& context, ConfirmOptions options);

struct ProgressDialogOptions {
  std::string title;
  std::string message;
  // The card's widget name is "<name>_card"; its parts "<name>_title", "<name>_spinner" and "<name>_message".
  std::string name = "progress_dialog";
};

// The one blocking progress dialog, as showProgressDialog gives it. It closes on close() or when the handle goes,
// whichever comes first, so a handle held across the work it stands for closes it in every outcome, also after the
// view that opened it went; a window that goes first takes the dialog with it, and a later close does nothing.
class ProgressDialog {
 public:
  // Shows nothing.
  ProgressDialog() = default;
  explicit ProgressDialog(std::function<void()> close) : close_(std::move(close)) {}
  ProgressDialog(ProgressDialog&& other) noexcept : close_(std::exchange(other.close_, nullptr)) {}
  ProgressDialog& operator=(ProgressDialog&& other) noexcept;
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;
  ~ProgressDialog() { close(); }

  // Once; later calls do nothing.
  void close();

 private:
  std::function<void()> close_;
};

// A compact card over a barrier that a tap does not dismiss: the title, then a spinner, 16 px of space and the
// message. Without an overlay above `context` nothing is shown and the handle is empty. Main loop only.
[[nodiscard]] ProgressDialog showProgressDialog(Gtk::Widget& context, ProgressDialogOptions options);

}  // namespace tessarel
