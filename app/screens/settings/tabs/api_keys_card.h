#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

class ApiKeysController;
struct ApiKeyView;

// The Security tab's card of the user's personal API keys: the list from apiKeysProvider (by name and prefix only),
// revoking a key after a question, and the dialog that generates one and shows its full text once. Its work is the
// ApiKeysController's, which keeps the full text only while the dialog is open. Named "api_keys_card". Main loop
// only.
class ApiKeysCard : public Gtk::Box {
 public:
  explicit ApiKeysCard(platform::ProviderContainer& container);

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* makeRow(const ApiKeyView& key);
  void confirmRevoke(ApiKeyView key);
  void openGenerateDialog();

  platform::ProviderContainer& container_;
  ApiKeysController* controller_ = nullptr;
  Gtk::Box* body_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
