#pragma once

#include <gtkmm/box.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Section 07 of the finance centre: a picker of the module's projects ("backcost_picker"), the chosen project's
// back-cost card ("backcost_card_" + the project id: each cost type against its quote with the supplier invoices
// coded to it, and the total) and the read-only rate patterns ("backcost_patterns"). Each card shows its own
// loading, failure and Retry, so a failing card leaves the picker usable. The chosen index starts at 0 each time
// the section is built and is held to the list as it changes. Writes nothing. Named "BackcostView". Main loop
// only; `container` outlives the view.
class BackcostView : public Gtk::Box {
 public:
  explicit BackcostView(tessarel::platform::ProviderContainer& container);

  [[nodiscard]] int selected() const { return selected_; }

 private:
  void rebuild();
  void choose(int index);

  tessarel::platform::ProviderContainer& container_;
  int selected_ = 0;
  Gtk::Box* holder_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
