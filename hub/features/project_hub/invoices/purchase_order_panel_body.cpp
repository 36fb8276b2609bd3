/*
 * Shows one purchase order as a column built from two providers, the project's order list and its
 * money state. The constructor binds both to a coalesced rebuild and builds nothing itself, so
 * content appears only once such a rebuild runs. Each build() clears the box, reads both providers
 * again and keeps nothing from the last pass. The list decides whether the order can be drawn at
 * all, while the money state only supplies the currency.
 */
#include "hub/features/project_hub/invoices/purchase_order_panel_body.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "hub/features/project_hub/invoices/money_view_parts.h"
#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/providers/panel_controller.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/money.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// Returns a managed row, which the container it is packed into owns and destroys. The text side
// takes the spare width, so the amounts stay at the right edge. An absent `code` goes to the
// formatter as it is, so a line can be drawn before the currency is known.
Gtk::Widget* lineBlock(const ProjectPurchaseOrderLine& line, const std::optional<std::string>& code) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name("po_line_" + line.id);
  row->set_margin_bottom(10);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  text->pack_start(*moneyText(purchaseOrderLineTitle(line), {.points = 13}), Gtk::PACK_SHRINK);
  text->pack_start(*moneyText(purchaseOrderLineDetail(line), {.points = 10, .mono = true, .tone = MoneyTone::muted}),
                   Gtk::PACK_SHRINK);
  row->pack_start(*text, true, true);
  auto* amounts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* amount =
      moneyText(tessarel::Money::format(line.amount, code), {.points = 12.5, .weight = 600, .mono = true});
  amount->set_xalign(1);
  amounts->pack_start(*amount, Gtk::PACK_SHRINK);
  // A unit price of 0 leaves out the "@" label, so the row shows only the line amount. The test is
  // for inequality, so a negative price is still shown.
  if (line.unitPrice != 0) {
    Gtk::Label* price = moneyText("@ " + tessarel::Money::format(line.unitPrice, code),
                                  {.points = 10, .mono = true, .tone = MoneyTone::muted});
    price->set_xalign(1);
    amounts->pack_start(*price, Gtk::PACK_SHRINK);
  }
  row->pack_start(*amounts, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

// `request` is moved into the member, so the body must read `request_`, which also has to be
// non-null because it is dereferenced at once.
PurchaseOrderInspectorBody::PurchaseOrderInspectorBody(platform::ProviderContainer& container,
                                                       std::shared_ptr<const PurchaseOrderInspector> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), request_(std::move(request)) {
  set_name("PurchaseOrderInspectorBody");
  // Returning before the bindings means that no rebuild is ever requested, so this notice stays
  // for the life of the body. Both providers are keyed by the project id and would have nothing to
  // look up.
  if (request_->projectId.empty()) {
    pack_start(*moneyNotice("This purchase order link carries no project, so the record cannot be loaded. Open it "
                            "from the project’s Invoices section.",
                            "po_inspector_notice"),
               Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  // The generic parameter lets one callback serve two providers with different value types. The
  // value is ignored because build() reads both afresh, and changes arriving together can share
  // one rebuild.
  const auto again = [this](const auto&) { rebuild_.request(); };
  platform::bindProvider(*this, container_, cadixProjectPurchaseOrdersProvider(request_->projectId), again);
  platform::bindProvider(*this, container_, cadixFinanceMoneyStateProvider(request_->projectId), again);
}

void PurchaseOrderInspectorBody::build() {
  // Every path below packs into this box, so without the clearing a rebuild would stack its result
  // under the previous one.
  tessarel::discardChildren(*this);
  const std::string& projectId = request_->projectId;
  const auto& list = container_.read(cadixProjectPurchaseOrdersProvider(projectId));
  // The phase guards the dereferences: `list.error()` is read only in the error case, and
  // `list.value()` only after the switch has fallen through on data. Each early exit calls
  // show_all() itself, since GTK 3 widgets start hidden.
  switch (moneyListPhase(list)) {
    case MoneyListPhase::loading:
      pack_start(*moneyRing(22, 20), Gtk::PACK_SHRINK);
      show_all();
      return;
    case MoneyListPhase::error: {
      const std::string error = tessarel::describeException(list.error()->exception).text;
      tessarel::logError("Purchase order inspector load failed po=" + request_->purchaseOrderId + ": " + error);
      pack_start(*moneyNotice("Purchase order unavailable: " + error, "po_inspector_notice"), Gtk::PACK_SHRINK);
      show_all();
      return;
    }
    case MoneyListPhase::data:
      break;
  }
  // The search compares ids and stops at the first match. An order removed from the list while its
  // inspector is open ends up in the notice on the next rebuild.
  const auto found = std::ranges::find(*list.value(), request_->purchaseOrderId, &ProjectPurchaseOrder::id);
  if (found == list.value()->end()) {
    pack_start(*moneyNotice("This purchase order is no longer on the project.", "po_inspector_notice"),
               Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  // This refers into the provider's list, so it is good for this pass only. Anything that runs
  // later, such as a tap handler, must copy what it needs.
  const ProjectPurchaseOrder& order = *found;
  // A money state that is missing or failed does not hold the order back: amounts are formatted
  // without a currency, and the binding rebuilds the body when the state changes. A value that
  // sits beside an error is not used either.
  const auto& money = container_.read(cadixFinanceMoneyStateProvider(projectId));
  const std::optional<std::string> code =
      money.value() && !money.hasError() ? std::optional<std::string>(money.value()->currency) : std::nullopt;

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_top(16);
  column->set_margin_bottom(16);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->pack_start(*moneyCaption("PURCHASE ORDER"), Gtk::PACK_SHRINK);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->set_margin_top(4);
  head->pack_start(*moneyText(order.displayReference(), {.points = 16, .weight = 500}, "po_inspector_title"), true,
                   true);
  Gtk::Widget* status = moneyChip(purchaseOrderStatusChip(order.status));
  // Without this the chip would be stretched to the full height of the title row.
  status->set_valign(Gtk::ALIGN_START);
  head->pack_start(*status, Gtk::PACK_SHRINK);
  column->pack_start(*head, Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  chips->set_margin_top(8);
  // Only the supplier chip is conditional. The amount chip is packed regardless, so this row is
  // never empty.
  if (!order.supplierName.empty())
    chips->pack_start(*moneyChip({order.supplierName, CadixChipVariant::mute}), false, false);
  chips->pack_start(*moneyChip({tessarel::Money::format(order.amount, code), CadixChipVariant::set}), false, false);
  column->pack_start(*chips, Gtk::PACK_SHRINK);

  Gtk::Label* linesCaption = moneyCaption("COMMITTED LINES");
  linesCaption->set_margin_top(14);
  linesCaption->set_margin_bottom(6);
  column->pack_start(*linesCaption, Gtk::PACK_SHRINK);
  for (const ProjectPurchaseOrderLine& line : order.lines) column->pack_start(*lineBlock(line, code), Gtk::PACK_SHRINK);
  // With no lines the loop above packs nothing, and this text keeps the caption from standing over
  // a blank space.
  if (order.lines.empty()) {
    column->pack_start(*moneyText("No lines on this purchase order.", {.tone = MoneyTone::muted}), Gtk::PACK_SHRINK);
  }

  Gtk::Label* invoicesCaption = moneyCaption("LINKED INVOICES");
  invoicesCaption->set_margin_top(14);
  invoicesCaption->set_margin_bottom(6);
  column->pack_start(*invoicesCaption, Gtk::PACK_SHRINK);
  for (const ProjectPurchaseOrderInvoiceRef& invoice : order.invoices) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->pack_start(*moneyText(invoice.invoiceNumber.empty() ? "Unnumbered invoice" : invoice.invoiceNumber,
                               {.points = 13, .weight = 600}),
                    true, true);
    Gtk::Label* total = moneyText(tessarel::Money::format(invoice.total, code), {.points = 10, .mono = true});
    total->set_margin_end(8);
    row->pack_start(*total, Gtk::PACK_SHRINK);
    // Only the label is taken from the status look. The variant is fixed to mute, so an invoice's
    // status is told here by its word and not by its colour.
    Gtk::Widget* chip = moneyChip({invoiceStatusChip(invoice.status).label, CadixChipVariant::mute});
    chip->set_margin_end(6);
    row->pack_start(*chip, Gtk::PACK_SHRINK);
    auto* arrow = Gtk::make_managed<Gtk::Image>();
    arrow->set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_MENU);
    row->pack_start(*arrow, Gtk::PACK_SHRINK);
    Gtk::Widget* card = moneyFilledBox(*row, 10);
    card->set_margin_bottom(6);
    // The handler copies the invoice id because `invoice` refers into the provider's list, which
    // may be replaced before the tap. The project id is read through `this` at tap time, which
    // works because the request is held by the body and is const.
    column->pack_start(*moneyTapRow(
                           *card,
                           [this, id = invoice.id] {
                             container_.notifier(panelControllerProvider)
                                 .open(std::make_shared<InvoiceInspector>(id, request_->projectId));
                           },
                           "po_linked_invoice_" + invoice.id),
                       Gtk::PACK_SHRINK);
  }
  if (order.invoices.empty()) {
    column->pack_start(*moneyText("No invoices linked to this purchase order yet.", {.tone = MoneyTone::muted}),
                       Gtk::PACK_SHRINK);
  }
  pack_start(*column, Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace cadix
