#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct PurchaseOrderInspector;

// The purchase-order inspector: one order of the project's cached list (the one the section shows), its committed
// lines and the invoices booked against it, each opening the invoice inspector on top. A request without a project
// shows its notice and reads nothing; a failed list, and an order gone from it, show theirs. Amounts are in the
// project's currency once the money state has it. Named "PurchaseOrderInspectorBody". Main loop only; `container`
// outlives the body.
class PurchaseOrderInspectorBody : public Gtk::Box {
 public:
  PurchaseOrderInspectorBody(tessarel::platform::ProviderContainer& container,
                             std::shared_ptr<const PurchaseOrderInspector> request);

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<const PurchaseOrderInspector> request_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
