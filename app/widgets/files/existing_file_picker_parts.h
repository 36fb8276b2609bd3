#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel {

// The pieces both existing-file pickers are built from, in the colours of the theme now applied. Main loop only;
// each returns a managed widget; glyphs are the line-icon font's. `prefix` names the parts: "<prefix>_header" with
// "..._title" and "..._close",
// "<prefix>_empty" with "..._empty_text", "<prefix>_error" with "..._error_text" and "..._retry".

// The picker's glyph at 20, its title, and a close button ("Close") that runs `onClose`.
[[nodiscard]] Gtk::Widget* makeExistingFilePickerHeader(const std::string& prefix, char32_t glyph,
                                                        const std::string& title, std::function<void()> onClose);
// A glyph at 28 in the outline colour above a centred message.
[[nodiscard]] Gtk::Widget* makeExistingFilePickerEmpty(const std::string& prefix, char32_t glyph,
                                                       const std::string& message);
// The error glyph at 28, the message and an outlined "Retry" that runs `onRetry`.
[[nodiscard]] Gtk::Widget* makeExistingFilePickerError(const std::string& prefix, const std::string& message,
                                                       std::function<void()> onRetry);
// A progress ring centred in the list area.
[[nodiscard]] Gtk::Widget* makeExistingFilePickerLoading(const std::string& prefix);
// The flat "Cancel" ("<prefix>_cancel") that runs `onCancel`.
[[nodiscard]] Gtk::Widget* makeExistingFilePickerCancel(const std::string& prefix, std::function<void()> onCancel);

// The list area of a picker ("<prefix>_list"), showing one content at a time. The content it replaces goes in a
// later turn, so a button inside it (a retry) may replace it from its own handler.
class ExistingFilePickerList : public Gtk::Box {
 public:
  explicit ExistingFilePickerList(const std::string& prefix);
  ~ExistingFilePickerList() override;

  // Takes the managed `content`.
  void setContent(Gtk::Widget* content);

 private:
  // Unmanaged, so that taking it out does not free it inside its own signal handler.
  std::unique_ptr<Gtk::Box> content_;
};

// Completes when `work` has, whatever its outcome: a retry whose failure shows as the list's error anyway.
[[nodiscard]] platform::Future<void> ignoringFailure(platform::Future<void> work);

// How large a picker shows over `context`'s window: at most `maxWidth` wide and `heightShare` of the window high;
// below the mobile width it fills the window as a page.
struct ExistingFilePickerSize {
  int width = 0;
  int height = 0;
  bool fillsWindow = false;
};
[[nodiscard]] ExistingFilePickerSize existingFilePickerSize(Gtk::Widget& context, int maxWidth, double heightShare);

// Puts `column` on the picker's card inside `dialog` at `size`: a rounded surface centred, or the whole window.
void placeExistingFilePickerCard(Gtk::Box& dialog, Gtk::Widget& column, const ExistingFilePickerSize& size);

}  // namespace tessarel
