/*
 * Turns text and focus changes into delayed searches, and their results into a suggestion list, a
 * panel state and a pick. textChanged restarts a timer whose callback spawns search in the
 * controller's scope; search fills the list and opens the panel if the field still has the focus.
 * Each change of what the view shows is followed by changed(), since setPanel only stores the
 * flag.
 */
#include "app/services/providers/address_search_controller.h"

#include <glib.h>

#include <utility>

#include "app/services/providers/go_api_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/address.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

bool AddressSearchController::textChanged(const std::string& typed) {
  // The search client is loaded when the controller is first built: build it before the first search.
  (void)container().read(goApiControllerProvider);
  const std::string text(trimText(typed));
  bool leftPick = false;
  // Both forms of the address count as the pick. An absent form compares as empty, so a pick with
  // neither text survives the empty text that pick writes.
  if (picked_ && text != picked_->fullAddress.value_or("") && text != picked_->displayAddress.value_or("")) {
    picked_.reset();
    leftPick = true;
    changed();
  }
  // Dropping the old timer restarts the pause: with changes at 0 and 300 ms, one search starts at
  // 800 ms.
  debounce_ = platform::Timer();
  if (text.empty()) {
    suggestions_.clear();
    setPanel(false);
    changed();
    return leftPick;
  }
  // Characters count, not bytes: "Zü" is three bytes but two characters, so it starts no search.
  // The earlier suggestions stay as they are.
  if (static_cast<int>(g_utf8_strlen(text.c_str(), -1)) < kMinQueryLength) return leftPick;
  debounce_ = platform::Clock::current().timer(
      kSearchPause, [this, text] { platform::spawn(scope(), search(this, scope().token(), text)); });
  return leftPick;
}

void AddressSearchController::focusGained() {
  focused_ = true;
  focusLoss_ = platform::Timer();
}

void AddressSearchController::focusLost() {
  focused_ = false;
  focusLoss_ = platform::Clock::current().timer(kFocusLossGrace, [this] {
    if (focused_) return;
    setPanel(false);
    changed();
  });
}

void AddressSearchController::pick(std::shared_ptr<Address> address,
                                   const std::function<void(const std::string&)>& write) {
  if (!address) return;
  setPanel(false);
  // Must be set before write runs: the written text comes back through textChanged, which compares
  // it with this pick.
  picked_ = address;
  changed();
  write(pickedTextOf(*address));
}

std::string AddressSearchController::pickedTextOf(const Address& address) {
  return address.fullAddress ? *address.fullAddress : address.displayAddress.value_or("");
}

platform::Future<void> AddressSearchController::search(AddressSearchController* self, platform::CancellationToken token,
                                                       std::string query) {
  self->loading_ = true;
  self->changed();
  std::vector<std::shared_ptr<Address>> found;
  bool failed = false;
  try {
    platform::Future<std::vector<std::shared_ptr<Address>>> searching =
        self->container().notifier(goApiControllerProvider).searchAddresses(std::move(query));
    found = co_await searching;
  } catch (...) {
    // The search controller logged and recorded it; the panel just closes.
    failed = true;
  }
  // The controller may be gone after the wait, so the token, held by value, is asked before self
  // is touched again.
  if (token.isCancelled()) co_return;
  self->loading_ = false;
  self->suggestions_ = failed ? std::vector<std::shared_ptr<Address>>{} : std::move(found);
  // The focus may have left during the search; the matches are then kept but the panel stays
  // closed.
  self->setPanel(!self->suggestions_.empty() && self->focused_);
  self->changed();
}

std::string AddressSearchController::titleOf(const Address& address) {
  if (address.displayAddress) return *address.displayAddress;
  return address.fullAddress.value_or("Unknown Address");
}

std::string AddressSearchController::detailOf(const Address& address) {
  if (address.fullAddress && address.fullAddress != address.displayAddress) return *address.fullAddress;
  return {};
}

void AddressSearchController::setPanel(bool open) { panelOpen_ = open; }

const platform::NotifierProviderFamily<AddressSearchController, std::string> addressSearchControllerProvider(
    "addressSearchControllerProvider");

}  // namespace tessarel
