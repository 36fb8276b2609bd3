#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Address;

// The rules of an address field that searches while the user types: the trimmed text of three or more characters
// is searched once it stood for kSearchPause, an empty text clears the matches at once, a pick holds while the
// trimmed text equals the picked address, and leaving the field closes the panel kFocusLossGrace later unless the
// focus came back. Knows no toolkit: the view feeds it text and focus changes and redraws on `onChange`. Timers
// run on the Clock. Main loop only; destroying it cancels the pending timers and drops a search's late result.
class AddressSearchController {
 public:
  static constexpr int kMinQueryLength = 3;
  static constexpr std::chrono::milliseconds kSearchPause{500};
  static constexpr std::chrono::milliseconds kFocusLossGrace{150};

  struct Hooks {
    // The view's field has the keyboard focus now.
    std::function<bool()> hasFocus;
    // Something shown changed: the matches, the panel, the searching mark or the pick.
    std::function<void()> onChange;
    // The picked address, or none when the text left the pick.
    std::function<void(std::shared_ptr<Address>)> onAddressPicked;
  };

  AddressSearchController(platform::ProviderContainer& container, Hooks hooks);
  ~AddressSearchController();
  AddressSearchController(const AddressSearchController&) = delete;
  AddressSearchController& operator=(const AddressSearchController&) = delete;

  // Every change of the field's text, typed or set by code.
  void textChanged(const std::string& text);
  // The field lost the focus.
  void focusLost();
  // Closes the panel, keeps the pick, has `write` put its text into the field (the full address, else the display
  // one, else empty; that change comes back through textChanged and keeps the pick), then tells the host.
  void pick(std::shared_ptr<Address> address, const std::function<void(const std::string&)>& write);
  [[nodiscard]] static std::string pickedTextOf(const Address& address);

  [[nodiscard]] const std::vector<std::shared_ptr<Address>>& suggestions() const { return suggestions_; }
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] bool panelOpen() const { return panelOpen_; }
  [[nodiscard]] const std::shared_ptr<Address>& picked() const { return picked_; }

  // The first line of a suggestion row: the display address, else the full one, else "Unknown Address".
  [[nodiscard]] static std::string titleOf(const Address& address);
  // The faded second line: the full address when present and different from the display one, else empty.
  [[nodiscard]] static std::string detailOf(const Address& address);

 private:
  void setPanel(bool open);
  void changed();
  [[nodiscard]] static platform::Future<void> search(AddressSearchController* self, platform::CancellationToken token,
                                                     std::string query);

  platform::ProviderContainer& container_;
  Hooks hooks_;
  std::vector<std::shared_ptr<Address>> suggestions_;
  std::shared_ptr<Address> picked_;
  bool loading_ = false;
  bool panelOpen_ = false;
  platform::Timer debounce_;
  platform::Timer focusLoss_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
