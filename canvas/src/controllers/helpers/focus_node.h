#pragma once

#include <functional>
#include <utility>

#include "canvas/src/controllers/helpers/value_notifier.h"
#include "platform/async/stream.h"

namespace tessarel {

// The keyboard focus of one text field, apart from the toolkit, so that the canvas settings can carry it: its owner
// (the measurement tools) makes it and hands it to the text editor through the text settings, and the editor binds
// its field to it. The field reports its focus through setHasFocus and carries out the requests. Main loop only; the
// field unbinds before it goes.
class FocusNode {
 public:
  // What the bound field does when asked.
  struct Field {
    std::function<void()> focus;
    std::function<void()> unfocus;
  };

  FocusNode() = default;
  FocusNode(const FocusNode&) = delete;
  FocusNode& operator=(const FocusNode&) = delete;

  [[nodiscard]] bool hasFocus() const { return hasFocus_.value(); }
  // Changes of hasFocus only, until the subscription ends.
  [[nodiscard]] platform::Subscription addListener(std::function<void()> callback) {
    return hasFocus_.addListener(std::move(callback));
  }

  // Asks the bound field for the focus; without a field, nothing happens.
  void requestFocus() const {
    if (field_.focus) field_.focus();
  }
  // Asks the bound field to give the focus up.
  void unfocus() const {
    if (field_.unfocus) field_.unfocus();
  }

  // For the field's view.
  void bind(Field field) { field_ = std::move(field); }
  // Unbinding loses the focus.
  void unbind() {
    field_ = {};
    setHasFocus(false);
  }
  void setHasFocus(bool hasFocus) {
    if (hasFocus != hasFocus_.value()) hasFocus_.setValue(hasFocus);
  }

 private:
  ValueNotifier<bool> hasFocus_{false};
  Field field_;
};

}  // namespace tessarel
