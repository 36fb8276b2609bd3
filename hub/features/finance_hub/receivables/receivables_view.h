#pragma once

#include <gtkmm/box.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Section 06 of the finance centre: the aged receivables register with the server's bucket tiles and one row per
// live invoice ("ar_row_" + the invoice id, which opens its inspector), the projects that owe suppliers money
// ("payable_row_" + the project id, which opens the project), and the latest payments ("payment_row_" + the payment
// id, which opens its inspector) each with its delete ("payment_delete_" + the id). Every card shows its own load
// failure with a Retry; the payables and the log say "partial read" when a project could not be read. The aging is
// worked out against the local clock read once per rebuild. Rebuilds once per turn however many holders changed.
// Named "ReceivablesView". Main loop only; `container` outlives the view.
class ReceivablesView : public Gtk::Box {
 public:
  explicit ReceivablesView(tessarel::platform::ProviderContainer& container);

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* agingCard();
  [[nodiscard]] Gtk::Widget* payablesCard();
  [[nodiscard]] Gtk::Widget* paymentsCard();

  tessarel::platform::ProviderContainer& container_;
  Gtk::Box* holder_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
