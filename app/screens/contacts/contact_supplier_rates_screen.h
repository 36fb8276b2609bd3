#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace Gtk {
class Button;
class ComboBoxText;
class Entry;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

struct Contact;
struct ThemeData;
class ContactRatesController;

// The rates attributed to one supplier contact at "/contacts/<uid>/rates" ("contact_supplier_rates_screen"): the
// title and refresh, the preference banner, search, sort and direction, the rate cards and the pager. Binds and
// dispatches to the contact's ContactRatesController in `container`, which keeps the page, search and sort across a
// rebuild. Main loop only; `container` outlives the screen.
class ContactSupplierRatesScreen : public Gtk::Box {
 public:
  ContactSupplierRatesScreen(platform::ProviderContainer& container, Contact contact);
  ~ContactSupplierRatesScreen() override;

  [[nodiscard]] ContactRatesController& controller() { return *controller_; }

 private:
  void rebuild();
  void buildHeader(const ThemeData& theme);

  Gtk::Box* titles_ = nullptr;
  Gtk::Box* banner_ = nullptr;
  Gtk::Button* refresh_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::ComboBoxText* sort_ = nullptr;
  Gtk::Button* direction_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Box* footer_ = nullptr;
  ContactRatesController* controller_ = nullptr;
  platform::CancellationScope scope_;
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace tessarel
