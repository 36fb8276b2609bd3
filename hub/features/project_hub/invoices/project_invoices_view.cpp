/*
 * Builds the invoices section as a column of self-refreshing cards, two of which are defined here.
 * Each of those binds the providers it reads; a change asks for a rebuild, which reads the state
 * afresh and swaps the card's whole content for a ring, an error text, an empty text or rows. The
 * project's currency, read from the finance money state, decides whether the controls that open a
 * finance form appear. Those forms open from coroutines that first fetch what they need, then
 * check that the card still lives before using it as the form's parent.
 */
#include "hub/features/project_hub/invoices/project_invoices_view.h"

#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "hub/features/project_hub/invoices/ledger_connect_card.h"
#include "hub/features/project_hub/invoices/money_view_parts.h"
#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "hub/features/project_hub/invoices/retentions_claims_card.h"
#include "hub/features/redesign/finance/finance_forms/cadix_finance_forms.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_confirm_action.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/money.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::CancellationToken;
using platform::Future;
using platform::ProviderContainer;

// Shared by invoice totals and order amounts, so the figures look alike in both registers.
constexpr MoneyTextLook kAmountLook{.points = 13, .weight = 600, .mono = true};

// The project's currency, or none while the money state has no value or has failed. The error is
// tested first, so a failed state gives none whatever else it holds. Callers treat none as a
// reason to leave out the controls that need a currency, not as a reason to pick one.
std::optional<std::string> sectionCurrency(ProviderContainer& container, const std::string& projectId) {
  const auto& money = container.read(cadixFinanceMoneyStateProvider(projectId));
  if (money.hasError() || !money.value()) return std::nullopt;
  return money.value()->currency;
}

std::string errorText(const platform::AsyncError& error) { return tessarel::describeException(error.exception).text; }

// A row of the register: 14 px inside, a rule under it.
Gtk::Widget* registerRow(Gtk::Widget& content, std::function<void()> tapped, const std::string& name) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  content.set_margin_top(14);
  content.set_margin_bottom(14);
  content.set_margin_start(14);
  content.set_margin_end(14);
  // The margins belong to the content, not the column, so the separator packed after it runs the
  // full width of the row.
  column->pack_start(content, true, true);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), Gtk::PACK_SHRINK);
  return moneyTapRow(*column, std::move(tapped), name);
}

Gtk::Widget* mutedBody(const std::string& text, const std::string& name) {
  Gtk::Label* label = moneyText(text, {.points = 13, .tone = MoneyTone::muted}, name);
  label->set_margin_top(16);
  label->set_margin_bottom(16);
  label->set_margin_start(16);
  label->set_margin_end(16);
  return label;
}

// A card of the section that rebuilds, once per turn, whenever a provider it binds changes.
class SectionCard : public Gtk::Box {
 public:
  // Does not build: build() is still pure virtual while this constructor runs. The derived
  // constructors bind their providers, and the callbacks ask for the build through rebuild_.
  SectionCard(ProviderContainer& container, std::string projectId)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
    set_margin_bottom(16);
  }

 protected:
  // Replaces the card's whole content, so no pointer to a row, chip or button may be kept from one
  // build to the next. The new CadixCard is managed and belongs to this box once packed.
  // show_all() is needed because widgets made after the section was first shown start out hidden.
  void show(Gtk::Widget& child, CadixCardOptions options) {
    tessarel::discardChildren(*this);
    auto* card = Gtk::make_managed<CadixCard>(child, std::move(options));
    pack_start(*card, true, true);
    show_all();
  }
  // Read again at each build rather than stored, so a currency that loads late or changes is
  // picked up by the next rebuild.
  [[nodiscard]] std::optional<std::string> currency() { return sectionCurrency(container_, projectId_); }
  void openPanel(PanelRequestPtr request) { container_.notifier(panelControllerProvider).open(request); }

  ProviderContainer& container_;
  std::string projectId_;
  // Owns the work the card starts; its token tells a coroutine whether the card is still there. It
  // must stay declared before rebuild_, which is constructed with it and, as members go in reverse
  // order, destroyed before it.
  platform::CancellationScope scope_;
  // Several providers changing together lead to one build(). Handlers should request through this
  // and not call build() directly, which could discard the very widget whose signal is being
  // handled.
  platform::CoalescedLater rebuild_{scope_, [this] { build(); }};

 private:
  // Every path through an implementation has to end in one show(); a path that returned without it
  // would leave the previous state on screen.
  virtual void build() = 0;
};

// The supplier invoices as a register: number, total, subtitle, chips and actions for each. Apart
// from the list it follows the money state, for the currency, and the running writes, for the push
// link.
class SupplierInvoicesCard final : public SectionCard {
 public:
  SupplierInvoicesCard(ProviderContainer& container, std::string projectId)
      : SectionCard(container, std::move(projectId)) {
    set_name("supplier_invoices_card");
    // The new value is ignored: build() reads all the providers itself, so one callback serves all
    // three bindings.
    const auto again = [this](const auto&) { rebuild_.request(); };
    platform::bindProvider(*this, container_, cadixProjectInvoicesProvider(key()), again);
    platform::bindProvider(*this, container_, cadixFinanceMoneyStateProvider(projectId_), again);
    // Without this binding a push that starts or ends would not redraw its row, and the link would
    // keep the text and state of the last build.
    platform::bindProvider(*this, container_, cadixMoneyWritesProvider, again);
  }

 private:
  // Used both to bind and to read. The two must agree, or the card would listen to one list and
  // draw another.
  [[nodiscard]] ProjectInvoicesKey key() const { return ProjectInvoicesKey{"SUPPLIER", projectId_}; }

  void build() override {
    const auto& list = container_.read(cadixProjectInvoicesProvider(key()));
    // The phases that have no rows show their own body and return. Only the data phase goes on,
    // which is what makes the dereference of list.value() below valid.
    switch (moneyListPhase(list)) {
      case MoneyListPhase::loading:
        show(*moneyRing(18, 16), {.title = "Supplier invoices"});
        return;
      case MoneyListPhase::error: {
        // The error phase means hasError() held, so error() can be dereferenced here. The same
        // text goes to the log and to the card.
        const std::string error = errorText(*list.error());
        tessarel::logError("Supplier invoice load failed project=" + projectId_ + ": " + error);
        show(*mutedBody("Invoices unavailable: " + error, "supplier_invoices_error"), {.title = "Supplier invoices"});
        return;
      }
      case MoneyListPhase::data:
        break;
    }
    const std::vector<ProjectInvoice>& rows = *list.value();
    if (rows.empty()) {
      show(*mutedBody("No supplier invoices on this project yet.", "supplier_invoices_empty"),
           {.title = "Supplier invoices"});
      return;
    }
    // Read once for the whole build, so the rows and the payment button agree on the currency.
    const std::optional<std::string> known = currency();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (const ProjectInvoice& invoice : rows) column->pack_start(*row(invoice, known), Gtk::PACK_SHRINK);
    // These managed widgets have no parent until show() hands them to the card, so from here the
    // code must reach that call.
    std::vector<Gtk::Widget*> trailing{moneyChip({countChipText(rows.size(), "INVOICE"), CadixChipVariant::mute})};
    // The form needs the project's currency: guessing one would record the payment in the wrong money.
    if (known) {
      // The currency is copied into the handler because `known` is a local, gone by the time the
      // button is pressed.
      auto* record = Gtk::make_managed<CadixButton>("Record payment", [this, code = *known] { recordPayment(code); });
      record->set_name("invoices_record_payment");
      trailing.push_back(record);
    }
    // No padding: each row brings its own 14 px, and the rules under the rows reach the card's
    // edges.
    show(*column, {.title = "Supplier invoices", .trailing = std::move(trailing), .padding = 0});
  }

  // One invoice's row. Its amounts use the invoice's own currency when it has one: with a section
  // in "AUD" and an invoice in "NZD", the total and the delete message are both in NZD. An invoice
  // without a currency takes the section's, which may itself be none.
  Gtk::Widget* row(const ProjectInvoice& invoice, const std::optional<std::string>& section) {
    const std::optional<std::string> code = invoiceCurrency(invoice, section);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    top->pack_start(*moneyText(invoice.displayNumber(), {.points = 13, .weight = 600}), true, true);
    top->pack_start(
        *moneyText(tessarel::Money::format(invoice.total, code), kAmountLook, "invoice_total_" + invoice.id),
        Gtk::PACK_SHRINK);
    content->pack_start(*top, Gtk::PACK_SHRINK);
    // An invoice with neither counterparty nor issue date gets no second line, rather than an
    // empty label that would still take up spacing.
    if (const std::string subtitle = invoiceSubtitle(invoice); !subtitle.empty()) {
      content->pack_start(*moneyText(subtitle, {.points = 12, .tone = MoneyTone::muted}), Gtk::PACK_SHRINK);
    }
    auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    chips->pack_start(*moneyChip(invoiceStatusChip(invoice.status)), Gtk::PACK_SHRINK);
    chips->pack_start(*moneyChip(invoiceMatchingChip(invoice)), Gtk::PACK_SHRINK);
    if (invoice.purchaseOrder && !invoice.purchaseOrder->reference.empty()) {
      chips->pack_start(*moneyChip({"PO " + invoice.purchaseOrder->reference, CadixChipVariant::mute}),
                        Gtk::PACK_SHRINK);
    }
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    actions->pack_start(*chips, true, true);
    // An invoice that is not posted gets no push link; Delete is offered either way.
    if (invoice.isPosted()) {
      // The key joins the kind of write with the invoice's id, so a running push changes this
      // row's link and leaves the other rows' links as they are. The rebuild that follows the
      // writes provider brings the link back when the push ends.
      const bool pushing =
          container_.notifier(cadixMoneyWritesProvider).running(moneyWriteKey(MoneyWrite::ledgerPush, invoice.id));
      // The handler holds its own copy of the invoice: `invoice` refers into the provider's list,
      // which can be replaced before the link is pressed.
      auto* push = Gtk::make_managed<CadixRowLink>(
          pushing ? "Pushing…" : "Push to ledger",
          [this, invoice] { platform::spawn(scope_, pushInvoiceToLedger(container_, invoice)); }, !pushing);
      push->set_name("invoice_push_" + invoice.id);
      actions->pack_start(*push, Gtk::PACK_SHRINK);
    }
    // The confirm callback captures the container and copies of the ids, but not `this`. The
    // delete therefore needs neither the card nor this row, both of which may be rebuilt or closed
    // while it runs.
    auto* remove = Gtk::make_managed<CadixConfirmAction>(
        container_, CadixConfirmActionOptions{
                        .label = "Delete",
                        .title = "Delete " + invoice.displayNumber() + "?",
                        .message = invoiceDeleteConsequence(invoice, code),
                        .onConfirm = [&container = container_, projectId = projectId_,
                                      id = invoice.id] { return deleteProjectInvoice(container, projectId, id); },
                        .cancelLabel = "Keep the invoice",
                        .successToast = "Invoice deleted"});
    remove->set_name("invoice_delete_" + invoice.id);
    actions->pack_start(*remove, Gtk::PACK_SHRINK);
    content->pack_start(*actions, Gtk::PACK_SHRINK);
    // The tap handler keeps the id only, so the inspector is told which invoice to show and not
    // handed this row's data.
    return registerRow(
        *content, [this, id = invoice.id] { openPanel(std::make_shared<InvoiceInspector>(id, projectId_)); },
        "invoice_row_" + invoice.id);
  }

  // The token is taken now, while the card certainly exists, and travels with the coroutine so
  // that it can ask later.
  void recordPayment(std::string currencyCode) {
    platform::spawn(scope_, recordingPayment(this, scope_.token(), &container_, projectId_, std::move(currencyCode)));
  }

  // Fetches the invoices a payment can be recorded against, then opens the payment form over the
  // card. It is static and takes all it needs as parameters, which live in the coroutine's frame,
  // so nothing reaches into the card by accident after a wait. `self` may be used only once
  // `alive` has been checked; `container` stays valid because it outlives the view.
  [[nodiscard]] static Future<void> recordingPayment(SupplierInvoicesCard* self, CancellationToken alive,
                                                     ProviderContainer* container, std::string projectId,
                                                     std::string currencyCode) {
    // The lambda has no captures on purpose of lifetime: the closure is a temporary that ends with
    // this statement, while parameters are copied into the coroutine's frame. Being a coroutine,
    // it also turns a throw from the call itself into a failure of `reading`, where the check
    // below finds it.
    Future<std::vector<CadixFinanceInvoice>> reading =
        [](ProviderContainer* container, std::string projectId) -> Future<std::vector<CadixFinanceInvoice>> {
      Future<std::vector<CadixFinanceInvoice>> choices = paymentInvoiceChoices(*container, std::move(projectId));
      co_return co_await choices;
    }(container, projectId);
    // Waits for the result and hands back the exception instead of throwing it. Only after this
    // check can reading.get() below be called without rethrowing.
    if (const std::exception_ptr failure = co_await platform::failureOf(reading)) {
      // No sheet opens; the failure is not the user's to read.
      tessarel::logError("Payment invoice choices failed project=" + projectId + ": " +
                         tessarel::describeException(failure).text);
      co_return;
    }
    // The section may have been closed during the wait, leaving `self` dangling. This check has to
    // come after the last wait before `self` is used, with no other wait in between.
    if (alive.isCancelled()) co_return;
    Future<void> sheet = CadixFinanceForms::createPayment(*self, projectId, std::move(currencyCode), reading.get());
    co_await sheet;
  }
};

// The purchase-order register. It differs from the invoices card in offering its button on an
// empty register too, and its rows show no running write, so it does not bind the writes provider.
class PurchaseOrderRegisterCard final : public SectionCard {
 public:
  PurchaseOrderRegisterCard(ProviderContainer& container, std::string projectId)
      : SectionCard(container, std::move(projectId)) {
    set_name("purchase_orders_card");
    const auto again = [this](const auto&) { rebuild_.request(); };
    platform::bindProvider(*this, container_, cadixProjectPurchaseOrdersProvider(projectId_), again);
    // The currency decides whether "New PO" and "Edit" exist at all, so its arrival must redraw
    // the card even when the orders have not changed.
    platform::bindProvider(*this, container_, cadixFinanceMoneyStateProvider(projectId_), again);
  }

 private:
  void build() override {
    const auto& list = container_.read(cadixProjectPurchaseOrdersProvider(projectId_));
    switch (moneyListPhase(list)) {
      case MoneyListPhase::loading:
        show(*moneyRing(18, 16), {.title = "Purchase orders"});
        return;
      case MoneyListPhase::error: {
        const std::string error = errorText(*list.error());
        tessarel::logError("Purchase order load failed project=" + projectId_ + ": " + error);
        show(*mutedBody("Purchase orders unavailable: " + error, "purchase_orders_error"),
             {.title = "Purchase orders"});
        return;
      }
      case MoneyListPhase::data:
        break;
    }
    const std::vector<ProjectPurchaseOrder>& orders = *list.value();
    const std::optional<std::string> known = currency();
    std::vector<Gtk::Widget*> trailing;
    // Left out for an empty register, where it would read "0 POS" beside a text that already says
    // there are none.
    if (!orders.empty()) trailing.push_back(moneyChip({countChipText(orders.size(), "PO"), CadixChipVariant::mute}));
    if (known) {
      auto* create = Gtk::make_managed<CadixButton>(
          "New PO", [this, code = *known] { openOrderForm(code, std::nullopt); },
          CadixButtonOptions{.kind = CadixButtonKind::primary});
      create->set_name("purchase_orders_new");
      trailing.push_back(create);
    }
    // Comes after the trailing widgets are made, so that a project without orders still offers
    // "New PO" once its currency is known.
    if (orders.empty()) {
      show(*mutedBody("No purchase orders raised on this project yet.", "purchase_orders_empty"),
           {.title = "Purchase orders", .trailing = std::move(trailing)});
      return;
    }
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (const ProjectPurchaseOrder& order : orders) column->pack_start(*row(order, known), Gtk::PACK_SHRINK);
    show(*column, {.title = "Purchase orders", .trailing = std::move(trailing), .padding = 0});
  }

  // One order's row. `code` is the project's currency; without it the amount is still shown, in
  // the formatter's default symbol, and Delete stays, but there is no "Edit".
  Gtk::Widget* row(const ProjectPurchaseOrder& order, const std::optional<std::string>& code) {
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    names->pack_start(*moneyText(order.displayReference(), {.points = 13, .weight = 600}), Gtk::PACK_SHRINK);
    if (!order.supplierName.empty()) {
      names->pack_start(*moneyText(order.supplierName, {.points = 12, .tone = MoneyTone::muted}), Gtk::PACK_SHRINK);
    }
    content->pack_start(*names, true, true);
    Gtk::Label* amount = moneyText(tessarel::Money::format(order.amount, code), kAmountLook, "po_amount_" + order.id);
    amount->set_margin_end(10);
    content->pack_start(*amount, Gtk::PACK_SHRINK);
    Gtk::Widget* chip = moneyChip(purchaseOrderStatusChip(order.status));
    chip->set_margin_end(6);
    content->pack_start(*chip, Gtk::PACK_SHRINK);
    if (code) {
      // Only the order's id is kept. The form works on a finance record of another type, which is
      // looked up when the link is pressed.
      auto* edit = Gtk::make_managed<CadixRowLink>("Edit", [this, id = order.id, c = *code] { openOrderForm(c, id); });
      edit->set_name("po_edit_" + order.id);
      edit->set_margin_end(10);
      content->pack_start(*edit, Gtk::PACK_SHRINK);
    }
    // As with invoices, the callback owns copies of its ids and does not depend on the card or the
    // row.
    auto* remove = Gtk::make_managed<CadixConfirmAction>(
        container_, CadixConfirmActionOptions{
                        .label = "Delete",
                        .title = "Delete " + order.displayReference() + "?",
                        .message = purchaseOrderDeleteConsequence(order, code),
                        .onConfirm = [&container = container_, projectId = projectId_,
                                      id = order.id] { return deleteProjectPurchaseOrder(container, projectId, id); },
                        .cancelLabel = "Keep the order",
                        .successToast = "Purchase order deleted"});
    remove->set_name("po_delete_" + order.id);
    content->pack_start(*remove, Gtk::PACK_SHRINK);
    return registerRow(
        *content, [this, id = order.id] { openPanel(std::make_shared<PurchaseOrderInspector>(id, projectId_)); },
        "po_row_" + order.id);
  }

  // A new order without `orderId`.
  void openOrderForm(std::string currencyCode, std::optional<std::string> orderId) {
    platform::spawn(scope_, openingOrderForm(this, scope_.token(), &container_, projectId_, std::move(currencyCode),
                                             std::move(orderId)));
  }

  // Opens the order form, empty or for an existing order. With an id the finance record is fetched
  // first; without one the lookup is skipped. The lifetime rules are those of recordingPayment:
  // state in parameters, and `self` untouched until `alive` has been checked.
  [[nodiscard]] static Future<void> openingOrderForm(PurchaseOrderRegisterCard* self, CancellationToken alive,
                                                     ProviderContainer* container, std::string projectId,
                                                     std::string currencyCode, std::optional<std::string> orderId) {
    // Empty means "new order" to the form. A lookup that fails or finds nothing must therefore
    // return below: falling through would open a blank form for someone who pressed "Edit".
    std::optional<CadixFinancePurchaseOrder> existing;
    if (orderId) {
      // A capture-free coroutine, so that its arguments outlive the closure. `*orderId` is copied,
      // not moved, because the failure log still needs it.
      Future<std::optional<CadixFinancePurchaseOrder>> finding =
          [](ProviderContainer* container, std::string projectId,
             std::string orderId) -> Future<std::optional<CadixFinancePurchaseOrder>> {
        Future<std::optional<CadixFinancePurchaseOrder>> found =
            purchaseOrderToEdit(*container, std::move(projectId), std::move(orderId));
        co_return co_await found;
      }(container, projectId, *orderId);
      if (const std::exception_ptr failure = co_await platform::failureOf(finding)) {
        tessarel::logError("Purchase order for edit failed po=" + *orderId + ": " +
                           tessarel::describeException(failure).text);
        co_return;
      }
      existing = finding.get();
      // An order the finance list no longer holds is not edited.
      if (!existing) co_return;
    }
    // After the lookup the card may be gone, and the form needs it as its parent.
    if (alive.isCancelled()) co_return;
    Future<void> sheet =
        CadixFinanceForms::createOrEditPurchaseOrder(*self, projectId, std::move(currencyCode), std::move(existing));
    co_await sheet;
  }
};

}  // namespace

// Each card gets its own copy of the project id and a reference to the same container; the cards
// share state through its providers and not through each other. The column is handed to the frame
// as its child, and the order of the calls is the order on screen.
ProjectInvoicesView::ProjectInvoicesView(ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("ProjectInvoicesView");
  auto* cards = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  cards->pack_start(*Gtk::make_managed<SupplierInvoicesCard>(container, projectId), Gtk::PACK_SHRINK);
  cards->pack_start(*Gtk::make_managed<PurchaseOrderRegisterCard>(container, projectId), Gtk::PACK_SHRINK);
  cards->pack_start(*Gtk::make_managed<RetentionsClaimsCard>(container, projectId), Gtk::PACK_SHRINK);
  cards->pack_start(*Gtk::make_managed<LedgerConnectCard>(container, projectId), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{
                 .eyebrow = "Section 07 — Invoices & money out",
                 .title = "Verify the judgement, not the arithmetic",
                 .lede = "Every supplier invoice is matched against its purchase order. Variance is the story here — "
                         "open an invoice to read the lines.",
                 .child = cards,
                 .padding = {.left = 16, .top = 20, .right = 16, .bottom = 96}}),
             true, true);
}

}  // namespace cadix
