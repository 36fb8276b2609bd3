#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

class Address;

// The rules of an address field that searches while the user types: the trimmed text of three or more characters
// is searched once it stood for kSearchPause, an empty text clears the matches at once, a pick holds while the
// trimmed text equals the picked address, and leaving the field closes the panel kFocusLossGrace later unless the
// focus came back. Knows no toolkit: the view feeds it text and focus changes and redraws on each change. Timers
// run on the Clock. Keyed by its field (addressSearchControllerProvider), so a field built again finds its matches
// and its pick; it goes with the last field that binds it, cancelling the pending timers and dropping a search's late
// result. Main loop only.
class AddressSearchController final : public platform::ControllerNotifier {
 public:
  static constexpr int kMinQueryLength = 3;
  static constexpr std::chrono::milliseconds kSearchPause{500};
  static constexpr std::chrono::milliseconds kFocusLossGrace{150};

  explicit AddressSearchController(std::string key) : key_(std::move(key)) {}

  // Every change of the field's text, typed or set by code; true when it left the pick, which the host then hears
  // of as none.
  bool textChanged(const std::string& text);
  // The field took or lost the focus.
  void focusGained();
  void focusLost();
  // Closes the panel, keeps the pick and has `write` put its text into the field (the full address, else the display
  // one, else empty; that change comes back through textChanged and keeps the pick). The host is told by its caller.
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
  [[nodiscard]] static platform::Future<void> search(AddressSearchController* self, platform::CancellationToken token,
                                                     std::string query);

  std::string key_;
  bool focused_ = false;
  std::vector<std::shared_ptr<Address>> suggestions_;
  std::shared_ptr<Address> picked_;
  bool loading_ = false;
  bool panelOpen_ = false;
  platform::Timer debounce_;
  platform::Timer focusLoss_;
};

// One per address field: the host's record ("property:<id>") when it has one.
extern const platform::NotifierProviderFamily<AddressSearchController, std::string> addressSearchControllerProvider;

}  // namespace tessarel
