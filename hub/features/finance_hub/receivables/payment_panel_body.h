#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct PaymentInspector;

// The payment inspector's body, over the project's payments: a request without a project shows its notice and
// reads nothing; a failed list shows its error with Retry, and a payment gone from the list says so. The invoice it
// settles and its client open their own inspectors. Amounts in the company currency. Named "PaymentInspectorBody".
// Main loop only; `container` outlives the body.
class PaymentInspectorBody : public Gtk::Box {
 public:
  PaymentInspectorBody(tessarel::platform::ProviderContainer& container,
                       std::shared_ptr<const PaymentInspector> request);

 private:
  void build();

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<const PaymentInspector> request_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
