#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/files/error_text.h"
#include "shared/src/widgets/busy_button.h"

namespace tessarel {

// The pieces the sign-in, sign-up and code forms are built from. Main loop only.

// `text` without leading and trailing white space.
[[nodiscard]] std::string trimmedText(const std::string& text);

// The logo at `height`: the image at `path` (the application's "assets/images/logo.png"), or the text `wordMark`
// (bold, letter spacing 1.2, `textSize` px) when the image cannot be loaded. Named "auth_logo".
[[nodiscard]] Gtk::Widget* makeAuthLogo(int height, int textSize,
                                        const std::string& path = "data/app_assets/assets/images/logo.png",
                                        const std::string& wordMark = "TESSAREL");

// A label whose text is `text` in `size` px, bold when `bold`.
void setSizedText(Gtk::Label& label, const std::string& text, int size, bool bold);

// The markup of a field's label: small and semi-bold, with a red " *" after it when the field is required.
[[nodiscard]] std::string fieldLabelMarkup(const std::string& label, bool required);

// A label above an entry and, after a failed check, the message under it. The entry is named `name`, the message
// `name` + "_error".
class FormField : public Gtk::Box {
 public:
  FormField(const std::string& label, const std::string& name, bool required = false);

  [[nodiscard]] Gtk::Entry& entry() { return entry_; }
  [[nodiscard]] std::string text() const { return entry_.get_text(); }
  void setLabel(const std::string& label, bool required = false);
  [[nodiscard]] std::string label() const { return label_.get_text(); }
  void setText(const std::string& text) { entry_.set_text(text); }
  // Shows `message` under the field, or hides the line for none.
  void setError(const std::optional<std::string>& message);
  [[nodiscard]] std::string errorText() const { return error_.get_visible() ? std::string(error_.get_text()) : ""; }

 private:
  Gtk::Label label_;
  Gtk::Entry entry_;
  Gtk::Label error_;
};

// The message box at the top of a form, in the error colours; hidden without a message. Named `name`, its text
// `name` + "_text".
class ErrorBox : public Gtk::EventBox {
 public:
  explicit ErrorBox(const std::string& name);

  void setMessage(const std::optional<std::string>& message);
  [[nodiscard]] std::string message() const { return get_visible() ? std::string(text_.get_text()) : ""; }

 private:
  Gtk::Label text_;
};

// One identity call of a form, started by `call`: `button` busy and `errors` cleared while it runs, the failure's
// text in `errors` afterwards, and the value in `*result` when given. True on success; false on failure and, touching
// nothing, once `owner` is cancelled. The widgets belong to the owner of `owner`.
template <class T>
[[nodiscard]] platform::Future<bool> runFormCall(platform::CancellationToken owner, BusyButton* button,
                                                 ErrorBox* errors, std::function<platform::Future<T>()> call,
                                                 T* result = nullptr) {
  button->setBusy(true);
  errors->setMessage(std::nullopt);
  platform::Future<T> running = [](std::function<platform::Future<T>()> call) -> platform::Future<T> {
    platform::Future<T> calling = call();
    co_return co_await calling;
  }(std::move(call));
  const std::exception_ptr error = co_await platform::failureOf(running, platform::Cancellation::returned);
  if constexpr (!std::is_void_v<T>) {
    if (!error && result) *result = running.get();
  }
  if (owner.isCancelled()) co_return false;
  button->setBusy(false);
  if (error) errors->setMessage(errorText(error));
  co_return !error;
}

// A centred line: `prefix` followed by the link button `link` (named `name`) that runs `onClick`.
[[nodiscard]] Gtk::Box* makeLinkRow(const std::string& prefix, const std::string& link, const std::string& name,
                                    std::function<void()> onClick);

// `field` under its label (small and semi-bold, a red " *" after it when required), named after it for assistive
// technologies.
[[nodiscard]] Gtk::Box* makeLabelledField(const std::string& label, bool required, Gtk::Widget& field);

// Two fields side by side, 12 px apart, sharing the width equally when `homogeneous`.
[[nodiscard]] Gtk::Box* makeFieldPair(Gtk::Widget& first, Gtk::Widget& second, bool homogeneous = true);

// A centred spinner above `text`, filling the view; the text is named "progress_text".
[[nodiscard]] Gtk::Box* makeProgressPage(const std::string& text, const std::string& name);

}  // namespace tessarel
