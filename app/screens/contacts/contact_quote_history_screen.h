#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

struct Contact;
struct ContactQuoteHistoryEntry;

// The contractor quotes linked to one contact at "/contacts/<uid>/quote-history" ("contact_quote_history_screen"):
// the title with the contact's name, then by the state of its contactQuoteHistoryProvider entry a progress
// indicator, the failure with Retry, the empty note, or the history cards (pulling past the top reads them again).
// Holds no state of its own. Main loop only; `container` outlives the screen.
class ContactQuoteHistoryScreen : public Gtk::Box {
 public:
  ContactQuoteHistoryScreen(platform::ProviderContainer& container, const Contact& contact);
  ~ContactQuoteHistoryScreen() override;

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* buildCard(const ContactQuoteHistoryEntry& entry, int index);
  void reload();

  platform::ProviderContainer& container_;
  std::string contactId_;
  Gtk::Box* body_ = nullptr;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
