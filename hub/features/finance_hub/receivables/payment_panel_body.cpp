/*
 * Shows one payment, found by its id in the project's payment list, with its amount, method,
 * status, optional fields, invoice and client. The constructor binds the list and the company
 * currency, and a change in either asks for a new build(), which throws the old widgets away and
 * makes the content again from what the container holds at that moment. A request without a
 * project id skips the bindings and gets a notice. The invoice and client links don't change this
 * body; they hand a new request to the panel controller.
 */
#include "hub/features/finance_hub/receivables/payment_panel_body.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/features/finance_hub/receivables/receivables_rules.h"
#include "hub/models/finance/company_payment.h"
#include "hub/models/panel_request.h"
#include "hub/providers/company_payments_providers.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/finance_holder_placeholder.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Money;
using tessarel::ThemeData;

constexpr const char* kNoProject =
    "Payments are filed per project, and this link does not carry one \u2014 open the payment from its project to "
    "inspect it.";
constexpr const char* kGone = "This payment is no longer in the register \u2014 it may have been deleted.";

// Builds the notices that stand in for the whole payment. The text is captured by value because
// the markup function belongs to the label and can outlive the caller's string.
Gtk::Label* inspectorText(const std::string& name, const std::string& text) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return financeTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize);
  });
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

// One label and value line. The widget name comes from the label, so "Paid" gives
// "payment_field_paid"; a new label therefore also sets a new widget name.
Gtk::Widget* paymentFieldRow(const std::string& label, const std::string& value) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_name("payment_field_" + tessarel::lowerText(label));
  const std::string upper = tessarel::upperText(label);
  Gtk::Label* key = tessarel::makeThemedMarkupLabel("payment_field_label", [upper](const ThemeData& theme) {
    return financeEyebrowMarkup(theme, upper, theme.colorScheme.onSurfaceVariant);
  });
  key->set_xalign(0);
  // A common minimum width for the label column makes the values of successive rows start at the
  // same place.
  key->set_size_request(96, -1);
  row->pack_start(*key, false, false);
  Gtk::Label* text = tessarel::makeThemedMarkupLabel("payment_field_value", [value](const ThemeData& theme) {
    return financeTextMarkup(value, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize);
  });
  text->set_xalign(0);
  // Notes can be long, so the value wraps instead of widening the panel.
  text->set_line_wrap(true);
  row->pack_start(*text, true, true);
  return row;
}

Gtk::Label* paymentHeading(const std::string& name, const std::string& text) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return financeEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
  });
  label->set_xalign(0);
  label->set_margin_top(8);
  return label;
}

// An underlined link in the palette's blue that opens `request`.
Gtk::EventBox* inspectorLink(platform::ProviderContainer& container, const std::string& name, const std::string& text,
                             PanelRequestPtr request) {
  // A label has no input window of its own in GTK 3, so the event box is what receives the click.
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name(name);
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name + "_text", [text](const ThemeData& theme) {
    return "<u>" +
           financeTextMarkup(text, tessarel::semanticColors(theme).blue, theme.textTheme.bodyMedium.fontSize, 600) +
           "</u>";
  });
  label->set_xalign(0);
  tap->add(*label);
  // The slot keeps a share of the request and a reference to the container, so the request lives
  // as long as the link, and the container must outlive it.
  tap->signal_button_release_event().connect([&container, request](GdkEventButton* event) {
    if (event->button != 1) return false;
    container.notifier(panelControllerProvider).open(request);
    // Returning true ends the event here. The invoice link sits inside another clickable box, and
    // letting the event travel on would open the same invoice a second time.
    return true;
  });
  return tap;
}

// Builds the loaded state from top to bottom. The texts the labels need are copied out of
// `payment`, so the column holds no reference into the payment list after this returns.
Gtk::Widget* paymentDetail(platform::ProviderContainer& container, const CompanyPayment& payment,
                           const std::string& projectId, const std::string& currency) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->set_name("payment_detail");
  const std::string amount = Money::format(payment.amount, currency);
  Gtk::Label* amountLabel = tessarel::makeThemedMarkupLabel("payment_amount", [amount](const ThemeData& theme) {
    return financeMonoMarkup(amount, theme.colorScheme.onSurface, 26, 600);
  });
  amountLabel->set_xalign(0);
  column->pack_start(*amountLabel, false, false);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  chips->pack_start(*Gtk::make_managed<CadixChip>(paymentMethodLabel(payment.method), CadixChipVariant::mute), false,
                    false);
  // The status is compared without regard to case, so "completed" and "Completed" both get the ok
  // variant, while the chip prints the status as it was received.
  const bool completed = tessarel::upperText(payment.status) == "COMPLETED";
  auto* status =
      Gtk::make_managed<CadixChip>(payment.status, completed ? CadixChipVariant::ok : CadixChipVariant::mute);
  status->set_name("payment_status");
  chips->pack_start(*status, false, false);
  column->pack_start(*chips, false, false);
  // Each optional field gets a row only when it is present, so a payment without any of them goes
  // straight from the chips to the invoice part.
  if (payment.paidAt) column->pack_start(*paymentFieldRow("Paid", paymentInspectorDate(*payment.paidAt)), false, false);
  if (payment.reference) column->pack_start(*paymentFieldRow("Reference", *payment.reference), false, false);
  if (payment.notes) column->pack_start(*paymentFieldRow("Notes", *payment.notes), false, false);
  // An invoice counts as present by its id, which the inspector request needs. A missing number
  // only changes the link's text to "Invoice".
  if (!payment.invoice.id.empty()) {
    column->pack_start(*paymentHeading("payment_invoice_heading", "AGAINST INVOICE"), false, false);
    auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
    tessarel::followScreenTheme(*box,
                                [box](const ThemeData& theme) { box->setDecoration(tessarel::dec(theme).card()); });
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->set_margin_start(12);
    line->set_margin_end(12);
    line->set_margin_top(10);
    line->set_margin_bottom(10);
    const std::string number = payment.invoice.invoiceNumber.empty() ? "Invoice" : payment.invoice.invoiceNumber;
    // One request object is shared by the link and by the box around it, so both open the same
    // invoice under the same project.
    const auto invoice = std::make_shared<InvoiceInspector>(payment.invoice.id, projectId);
    line->pack_start(*inspectorLink(container, "payment_invoice_link", number, invoice), true, true);
    const std::string total = Money::format(payment.invoice.total, currency);
    line->pack_start(
        *tessarel::makeThemedMarkupLabel(
            "payment_invoice_total",
            [total](const ThemeData& theme) { return financeMonoMarkup(total, theme.colorScheme.onSurface, 12, 600); }),
        false, false);
    box->pack_start(*line, true, true);
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name("payment_invoice");
    tap->add(*box);
    // Covers the rest of the card, such as the total and the margins; a primary click on the link
    // itself has already been handled there.
    tap->signal_button_release_event().connect([&container, invoice](GdkEventButton* event) {
      if (event->button != 1) return false;
      container.notifier(panelControllerProvider).open(invoice);
      return true;
    });
    column->pack_start(*tap, false, false);
  }
  if (payment.clientId) {
    column->pack_start(*paymentHeading("payment_client_heading", "FROM"), false, false);
    // The client id stands in for a missing name, so the link still has something to click.
    const std::string name = payment.clientName ? *payment.clientName : *payment.clientId;
    column->pack_start(
        *inspectorLink(container, "payment_client", name, std::make_shared<ContactInspector>(*payment.clientId)), false,
        false);
  }
  return column;
}

}  // namespace

PaymentInspectorBody::PaymentInspectorBody(platform::ProviderContainer& container,
                                           std::shared_ptr<const PaymentInspector> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), request_(std::move(request)) {
  set_name("PaymentInspectorBody");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(16);
  set_margin_bottom(16);
  // Without a project id there is no list to follow, so nothing is bound and the notice stays as
  // first built.
  if (!request_->projectId.empty()) {
    // Both providers ask for a rebuild through rebuild_ and ignore the value they are given, since
    // build() reads the current values itself. The currency is followed too because the amounts
    // are formatted with it.
    const auto request = [this](const auto&) { rebuild_.request(); };
    platform::bindProvider(*this, container_, cadixProjectPaymentsRichProvider(request_->projectId), request);
    platform::bindProvider(*this, container_, cadixCompanyCurrencyProvider, request);
  }
  // The first build is done directly, so the body has content as soon as it is constructed.
  build();
}

// Picks one of four outcomes: the no-project notice, the list's placeholder, the payment, or the
// notice that it is gone. `shown` is set on each path before it is packed.
void PaymentInspectorBody::build() {
  // The old content goes first; otherwise each rebuild would add another copy below it.
  tessarel::discardChildren(*this);
  Gtk::Widget* shown = nullptr;
  if (request_->projectId.empty()) {
    shown = inspectorText("payment_no_project", kNoProject);
  } else {
    const std::string projectId = request_->projectId;
    const auto& payments = container_.read(cadixProjectPaymentsRichProvider(projectId));
    // A null result means the list can be shown, so value() is only dereferenced below that check.
    // The callback invalidates the same project's list, which makes Retry load it again.
    shown = financeHolderPlaceholder(
        payments, "Failed to load the payment: ", "Loading the payment",
        [this, projectId] { container_.invalidate(cadixProjectPaymentsRichProvider(projectId)); });
    if (!shown) {
      // Points into the container's list and is used only within this build, while that list is
      // still in place.
      const CompanyPayment* found = nullptr;
      for (const CompanyPayment& payment : *payments.value()) {
        if (payment.id == request_->paymentId) {
          found = &payment;
          break;
        }
      }
      shown = found ? paymentDetail(container_, *found, projectId, container_.read(cadixCompanyCurrencyProvider))
                    : inspectorText("payment_gone", kGone);
    }
  }
  pack_start(*shown, false, false);
  // Widgets start hidden in GTK 3, so the new ones must be shown after each rebuild, not just the
  // first.
  show_all();
}

}  // namespace cadix
