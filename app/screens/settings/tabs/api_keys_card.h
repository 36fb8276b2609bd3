#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

struct ApiKeyView;

// The Security tab's card of the user's personal API keys: the list from apiKeysProvider (by name and prefix only),
// revoking a key after a question, and the dialog that generates one and shows its full text once. The full text
// lives in the open dialog alone. Named "api_keys_card". Main loop only; work still running when the card goes
// changes nothing in it.
class ApiKeysCard : public Gtk::Box {
 public:
  explicit ApiKeysCard(platform::ProviderContainer& container);

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* makeRow(const ApiKeyView& key);
  void confirmRevoke(ApiKeyView key);
  void openGenerateDialog();

  platform::ProviderContainer& container_;
  Gtk::Box* body_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  platform::CancellationScope scope_;
};

}  // namespace tessarel
