#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct ApInboxMatch;
struct InvoiceInspector;

// The invoice inspector's body: the invoice found by id in its project's invoices (the payables inbox for an
// unfiled one) with its detail rows, totals, match, approval rail (filed invoices only), ledger history and finance
// lines; a spinner while the list loads, the failure with "Retry", or the notice that the invoice is gone. A
// supplier with an id opens its contact inspector. Named "InvoiceInspectorBody". Main loop only; `container`
// outlives the body.
class InvoiceInspectorBody : public Gtk::Box {
 public:
  InvoiceInspectorBody(tessarel::platform::ProviderContainer& container, const InvoiceInspector& request);

 private:
  void build();
  void buildDetail(const ApInboxMatch& invoice);
  Gtk::Widget* ledgerBlock();

  tessarel::platform::ProviderContainer& container_;
  std::string invoiceId_;
  std::string projectId_;
  Gtk::Box ledger_{Gtk::ORIENTATION_VERTICAL, 4};
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
};

}  // namespace cadix
