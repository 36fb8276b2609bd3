#pragma once

#include <gtkmm/box.h>

#include <string>

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Section 07 of a project, "Invoices & money out": the supplier invoices matched against their orders, the purchase
// order register, the retentions and claims card and the ledger connection card, in a scrolling frame. Rows open
// the invoice and purchase-order inspectors; "Record payment", "New PO" and each order's "Edit" open the finance
// forms once the project's currency is known; deletes ask first ("invoice_delete_" / "po_delete_" + id), and
// "invoice_push_" + id pushes a posted or paid invoice to the ledger, once at a time. Every request runs in the
// controllers (cadix_project_money_providers.h). Named "ProjectInvoicesView". Main loop only; `container` outlives
// the view.
class ProjectInvoicesView : public Gtk::Box {
 public:
  ProjectInvoicesView(tessarel::platform::ProviderContainer& container, std::string projectId);
};

}  // namespace cadix
