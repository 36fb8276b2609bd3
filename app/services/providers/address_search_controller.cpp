#include "app/services/providers/address_search_controller.h"

#include <glib.h>

#include <utility>

#include "app/services/providers/go_api_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/address.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

AddressSearchController::AddressSearchController(platform::ProviderContainer& container, Hooks hooks)
    : container_(container), hooks_(std::move(hooks)) {
  // The controller loads its search client when it is first built: build it now, before the first search.
  (void)container_.read(goApiControllerProvider);
}

AddressSearchController::~AddressSearchController() { scope_.cancel(); }

void AddressSearchController::textChanged(const std::string& typed) {
  const std::string text(trimText(typed));
  if (picked_ && text != picked_->fullAddress.value_or("") && text != picked_->displayAddress.value_or("")) {
    picked_.reset();
    changed();
    if (hooks_.onAddressPicked) hooks_.onAddressPicked(nullptr);
  }
  debounce_ = platform::Timer();
  if (text.empty()) {
    suggestions_.clear();
    setPanel(false);
    changed();
    return;
  }
  if (static_cast<int>(g_utf8_strlen(text.c_str(), -1)) < kMinQueryLength) return;
  debounce_ = platform::Clock::current().timer(
      kSearchPause, [this, text] { platform::spawn(scope_, search(this, scope_.token(), text)); });
}

void AddressSearchController::focusLost() {
  focusLoss_ = platform::Clock::current().timer(kFocusLossGrace, [this] {
    if (hooks_.hasFocus && hooks_.hasFocus()) return;
    setPanel(false);
    changed();
  });
}

void AddressSearchController::pick(std::shared_ptr<Address> address,
                                   const std::function<void(const std::string&)>& write) {
  if (!address) return;
  setPanel(false);
  picked_ = address;
  changed();
  write(pickedTextOf(*address));
  if (hooks_.onAddressPicked) hooks_.onAddressPicked(address);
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
        self->container_.notifier(goApiControllerProvider).searchAddresses(std::move(query));
    found = co_await searching;
  } catch (...) {
    // The search controller logged and recorded it; the panel just closes.
    failed = true;
  }
  if (token.isCancelled()) co_return;
  self->loading_ = false;
  self->suggestions_ = failed ? std::vector<std::shared_ptr<Address>>{} : std::move(found);
  self->setPanel(!self->suggestions_.empty() && self->hooks_.hasFocus && self->hooks_.hasFocus());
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

void AddressSearchController::changed() {
  if (hooks_.onChange) hooks_.onChange();
}

}  // namespace tessarel
