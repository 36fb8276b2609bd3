/*
 * Draws one invoice's inspector from provider state and draws it again when that state changes.
 * The constructor binds the invoice list, the company currency and the ledger status, then builds
 * once; a change to the first two asks for a coalesced build(), while a ledger change refills only
 * the ledger box. build() picks between error, loading, missing and detail, and buildDetail()
 * stacks the sections from top to bottom. The ledger box is a member that outlives each rebuild,
 * so it must be taken out before the old children are discarded and packed again afterwards.
 */
#include "hub/features/finance_hub/approvals/invoice_panel_body.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>
#include <vector>

#include "hub/features/finance_hub/approvals/approval_rail.h"
#include "hub/features/finance_hub/approvals/finance_panel_parts.h"
#include "hub/features/finance_hub/approvals/finance_panel_rules.h"
#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/models/cadix_finance_ledger.h"
#include "hub/models/finance/ap_inbox_match.h"
#include "hub/models/panel_request.h"
#include "hub/providers/ap_inbox_providers.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/panel_controller.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// A filled panel (the totals) or a thinly bordered one in `border` (the match).
Gtk::Widget* invoicePanel(const std::string& name, Gtk::Box& column,
                          std::function<std::optional<tessarel::Color>(const ThemeData&)> border) {
  // The decoration starts empty and is filled in by the theme callback below, so a change of theme
  // restyles the panel without a rebuild of the inspector.
  auto* panel = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  panel->set_name(name);
  column.set_margin_start(12);
  column.set_margin_end(12);
  column.set_margin_top(10);
  column.set_margin_bottom(10);
  panel->pack_start(column, true, true);
  tessarel::followScreenTheme(*panel, [panel, border](const ThemeData& theme) {
    tessarel::BoxDecoration decoration{.color = theme.colorScheme.surfaceContainerHighest.withOpacity(0.5),
                                       .radius = cadixCardRadius(theme)};
    // An empty `border` keeps the translucent fill. A given one clears the fill, and if it then
    // returns no colour the panel has neither fill nor edge.
    if (border) {
      decoration.color = tessarel::kTransparent;
      if (const std::optional<tessarel::Color> edge = border(theme)) {
        decoration.border = tessarel::BoxBorder{.color = *edge};
      }
    }
    panel->setDecoration(decoration);
  });
  return panel;
}

Gtk::Widget* financeLineRow(const ApInboxFinanceLine& line, const std::string& currency) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // Title and caption are made into strings here and copied into the callbacks, which run again on
  // later theme changes and must not refer to `line`.
  const std::string title = financeLineTitle(line);
  names->pack_start(*interceptLabel("finance_line_title",
                                    [title](const ThemeData& theme) {
                                      return tessarel::textSpan(title, {.color = theme.colorScheme.onSurface});
                                    }),
                    false, false);
  const std::string caption = financeLineCaption(line);
  names->pack_start(
      *interceptLabel("finance_line_caption",
                      [caption](const ThemeData& theme) { return interceptMono(caption, theme, 10, 0.7); }),
      false, false);
  row->pack_start(*names, true, true);
  auto* amount = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The empty label leaves just the amount, drawn in the same style as the plain rows of the
  // totals.
  amount->pack_start(*financeMoneyRow("", line.amount, currency), false, false);
  row->pack_end(*amount, false, false);
  // The line's id goes into the widget name, which tells the panels of several lines apart.
  return invoicePanel("finance_line_" + line.id, *row,
                      [](const ThemeData& theme) { return theme.colorScheme.outlineVariant; });
}

}  // namespace

InvoiceInspectorBody::InvoiceInspectorBody(tessarel::platform::ProviderContainer& container,
                                           const InvoiceInspector& request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 14),
      container_(container),
      invoiceId_(request.invoiceId),
      projectId_(request.projectId) {
  set_name("InvoiceInspectorBody");
  // Changes only ask for a rebuild. Several in one turn end in a single build(), and a widget
  // whose own handler caused the change, such as "Retry", is not torn down while that handler is
  // still running.
  const auto reread = [this](const auto&) { rebuild_.request(); };
  // An empty project id selects the payables inbox. build() and its retry repeat this test, and
  // the three must agree: otherwise the body would listen to one list and read or reload another.
  if (projectId_.empty()) {
    tessarel::platform::bindProvider(*this, container_, cadixApInboxMatchProvider, reread);
  } else {
    tessarel::platform::bindProvider(*this, container_, cadixProjectInvoicesRichProvider(projectId_), reread);
  }
  tessarel::platform::bindProvider(*this, container_, cadixCompanyCurrencyProvider, reread);
  // This binding hangs on the ledger box and redraws it alone, so news about the ledger leaves the
  // rows, the totals and the approval rail as they are.
  tessarel::platform::bindProvider(ledger_, container_, cadixFinanceLedgerSyncStatusProvider(invoiceId_),
                                   [this](const auto&) { ledgerBlock(); });
  build();
}

void InvoiceInspectorBody::build() {
  // Taken out first so that discarding the children does not reach this member, which keeps its
  // content for buildDetail() to pack again. In the error, loading and missing states it stays
  // without a parent, and the parent test covers the next build.
  if (ledger_.get_parent() != nullptr) ledger_.get_parent()->remove(ledger_);
  tessarel::discardChildren(*this);
  const auto& invoices = projectId_.empty() ? container_.read(cadixApInboxMatchProvider)
                                            : container_.read(cadixProjectInvoicesRichProvider(projectId_));
  // The error is tested before the value, so a failure is shown even if a value is held along with
  // it. Neither error nor value means the list is still loading.
  if (invoices.hasError()) {
    pack_start(*financeInspectorNotice(
                   "invoice_inspector_error",
                   "Failed to load the invoice: " + tessarel::describeException(invoices.error()->exception).text,
                   [this] {
                     if (projectId_.empty()) {
                       container_.invalidate(cadixApInboxMatchProvider);
                     } else {
                       container_.invalidate(cadixProjectInvoicesRichProvider(projectId_));
                     }
                   }),
               false, false);
  } else if (!invoices.value()) {
    pack_start(*financeInspectorLoading("invoice_inspector_loading"), false, false);
  } else {
    // Points into the provider's own list, so it is used within this build and not kept. If two
    // entries shared the id, the first would be shown.
    const ApInboxMatch* found = nullptr;
    for (const ApInboxMatch& invoice : *invoices.value()) {
      if (invoice.id == invoiceId_) {
        found = &invoice;
        break;
      }
    }
    if (found == nullptr) {
      pack_start(*financeInspectorNotice(
                     "invoice_inspector_missing",
                     "This invoice is no longer in the register \u2014 it may have been deleted or moved."),
                 false, false);
    } else {
      buildDetail(*found);
    }
  }
  // New GTK widgets start hidden, so each build has to show what it added.
  show_all();
}

void InvoiceInspectorBody::buildDetail(const ApInboxMatch& invoice) {
  // The currency is settled once and handed to the rows, the totals, the rail and the finance
  // lines, so one invoice cannot show two currencies.
  const std::string currency = apMatchCurrency(invoice, container_.read(cadixCompanyCurrencyProvider));
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  rows->set_name("invoice_inspector_rows");
  for (const FinanceInspectorRow& row : invoiceInspectorRows(invoice, currency)) {
    Gtk::Widget* value = nullptr;
    // Without a supplier id there is no contact to open; `value` then stays null and
    // financeDetailRow writes the name as plain text.
    if (row.label == "Supplier" && invoice.supplier && !invoice.supplier->id.empty()) {
      auto* link = Gtk::make_managed<Gtk::EventBox>();
      link->set_name("invoice_inspector_supplier");
      const std::string name = row.value;
      link->add(*interceptLabel("finance_detail_value", [name](const ThemeData& theme) {
        return tessarel::textSpan(name, {.color = theme.colorScheme.primary, .points = 11, .underline = true});
      }));
      // A label has no window of its own to receive clicks, so the event box around it does, and
      // it must ask for release events.
      link->add_events(Gdk::BUTTON_RELEASE_MASK);
      // The id is copied into the handler because `invoice` belongs to the provider's list and may
      // be gone by the time of the click. Returning true ends the event here, so parent widgets do
      // not handle it as well.
      link->signal_button_release_event().connect([this, contactId = invoice.supplier->id](GdkEventButton*) {
        container_.notifier(panelControllerProvider).open(std::make_shared<ContactInspector>(contactId));
        return true;
      });
      value = link;
    }
    rows->pack_start(*financeDetailRow(row, false, value), false, false);
  }
  pack_start(*rows, false, false);

  auto* totals = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  totals->pack_start(*financeMoneyRow("Subtotal", invoice.subtotal, currency), false, false);
  totals->pack_start(*financeMoneyRow("GST", invoice.gstAmount, currency), false, false);
  totals->pack_start(*financeMoneyRow("Total", invoice.total, currency, true), false, false);
  // A paid amount of 0 or less leaves the row out.
  if (invoice.amountPaid > 0) totals->pack_start(*financeMoneyRow("Paid", invoice.amountPaid, currency), false, false);
  pack_start(*invoicePanel("invoice_inspector_totals", *totals, {}), false, false);

  if (invoice.matchedAmount) {
    // Comparing with an optional 0 means an absent variance is not exact: it is written as 0
    // below, but in amber and under the variance name.
    const bool exact = invoice.varianceAmount == std::optional<std::int64_t>(0);
    // The variance figure and the panel's border share this choice of colour, so they cannot
    // differ.
    const auto tone = [exact](const ThemeData& theme) {
      const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
      return exact ? palette.emerald : palette.amber;
    };
    auto* match = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    match->pack_start(*financeMoneyRow("Matched", *invoice.matchedAmount, currency), false, false);
    match->pack_start(*financeMoneyRow("Variance", invoice.varianceAmount.value_or(0), currency, false, tone), false,
                      false);
    pack_start(*invoicePanel(exact ? "invoice_inspector_match_exact" : "invoice_inspector_match_variance", *match,
                             [tone](const ThemeData& theme) { return std::optional<tessarel::Color>(tone(theme)); }),
               false, false);
  }

  if (invoice.isAssigned()) {
    // The rail takes the project from the invoice, since `projectId_` is empty when the inspector
    // was opened on the inbox.
    pack_start(*Gtk::make_managed<ApprovalRail>(container_, invoice.projectId, invoice.id, currency), false, false);
  }
  // Packed even while it has no content, which holds its place between the rail and the finance
  // lines for records that arrive later.
  pack_start(ledger_, false, false);

  if (!invoice.financeLines.empty()) {
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    lines->set_name("invoice_inspector_lines");
    lines->pack_start(*interceptCaption("FINANCE LINES"), false, false);
    for (const ApInboxFinanceLine& line : invoice.financeLines) {
      lines->pack_start(*financeLineRow(line, currency), false, false);
    }
    pack_start(*lines, false, false);
  }
}

Gtk::Widget* InvoiceInspectorBody::ledgerBlock() {
  // Each call starts from an empty box, so a repeated notice replaces the records instead of
  // adding them twice.
  tessarel::discardChildren(ledger_);
  ledger_.set_name("invoice_inspector_ledger");
  const auto& records = container_.read(cadixFinanceLedgerSyncStatusProvider(invoiceId_));
  if (records.hasError()) {
    const std::string text = tessarel::describeException(records.error()->exception).text;
    tessarel::logError("Ledger sync status failed invoice=" + invoiceId_ + ": " + text);
    // A ledger failure is logged and shown inside this block only; the rest of the invoice stays
    // readable.
    ledger_.pack_start(*interceptListError("ledger_sync_error", "Ledger history unavailable: " + text), false, false);
  } else if (records.value() && !records.value()->empty()) {
    ledger_.pack_start(*interceptCaption("LEDGER"), false, false);
    for (const CadixFinanceLedgerSyncRecord& record : *records.value()) {
      const std::string line = ledgerSyncLine(record);
      ledger_.pack_start(*interceptLabel("ledger_sync_" + record.id,
                                         [line](const ThemeData& theme) { return interceptMono(line, theme, 10); }),
                         false, false);
    }
  }
  // A ledger change can arrive without a build(), so the box has to show its new labels itself.
  ledger_.show_all();
  return &ledger_;
}

}  // namespace cadix
