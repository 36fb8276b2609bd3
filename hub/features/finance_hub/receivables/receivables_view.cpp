/*
 * Builds the receivables section as three cards: the aged register, the unpaid supplier positions
 * and the payments log. The constructor sets up the frame and binds the providers to the holder; a
 * change in one of them asks for a rebuild, which replaces all three cards from the container's
 * current values. Each card first asks for a placeholder and builds its content only when there is
 * none. Rows pass ids on to the panel controller, the navigation or the delete action, and change
 * nothing in the view themselves. The data stays in the providers, so the view holds only the
 * holder and the pending rebuild.
 */
#include "hub/features/finance_hub/receivables/receivables_view.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <memory>
#include <utility>
#include <vector>

#include "hub/features/finance_hub/receivables/receivables_rules.h"
#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/cadix_scope.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/company_payments_providers.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/receivables_controller.h"
#include "hub/shared/cadix/cadix_confirm_action.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/finance_holder_placeholder.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Color;
using tessarel::Money;
using tessarel::ThemeData;

constexpr const char* kLede =
    "The aged receivables register as the server computes it, every unpaid supplier position across the projects, "
    "and the payments that settled them.";

// Takes the markup as a function of the theme instead of a finished string, because the colours
// and font sizes come from the theme.
Gtk::Label* arThemed(const std::string& name, std::function<std::string(const ThemeData&)> markup) {
  return tessarel::makeThemedMarkupLabel(name, std::move(markup));
}

// Used for the cards' empty states, where a full sentence has to wrap to the width of the card.
Gtk::Label* arPlainText(const std::string& name, const std::string& text) {
  Gtk::Label* label = arThemed(name, [text](const ThemeData& theme) {
    return financeTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize);
  });
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

// A row the pointer opens something from; `open` runs on a primary-button release.
Gtk::EventBox* arTapRow(const std::string& name, Gtk::Widget& content, std::function<void()> open) {
  // An event box takes a single child, so a row with several parts must arrive here already packed
  // into one widget.
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name(name);
  tap->add(content);
  // The action is moved into the slot and lives as long as the row. It must own what it needs,
  // because the caller's loop variables are gone by the time of a click.
  tap->signal_button_release_event().connect([open = std::move(open)](GdkEventButton* event) {
    // Other buttons return false, so their events go on to the parent widgets.
    if (event->button != 1) return false;
    open();
    return true;
  });
  return tap;
}

// The single way from this view's rows to the side panel, shared by the register and the payments
// log.
void openArPanel(platform::ProviderContainer& container, PanelRequestPtr request) {
  container.notifier(panelControllerProvider).open(request);
}

// The tile's colour and tint by the server bucket's key.
struct ArTileColors {
  // Also gives the tile's border its colour, at 40 % opacity.
  Color text;
  Color background;
};
// The two middle buckets share amber, so "d31_60" and "d61_90" differ only by their label. The
// last line covers "no_due_date" and any key that is not known here, so a new server bucket still
// gets a readable tile.
ArTileColors arTileColors(const ThemeData& theme, const std::string& key) {
  const tessarel::ColorScheme& scheme = theme.colorScheme;
  const tessarel::AppSemanticColors semantic = tessarel::semanticColors(theme);
  if (key == "current") return {semantic.emerald, semantic.emerald.withOpacity(0.12)};
  if (key == "d1_30") return {scheme.onSurface.withOpacity(0.7), scheme.onSurface.withOpacity(0.05)};
  if (key == "d31_60" || key == "d61_90") return {semantic.amber, semantic.amber.withOpacity(0.12)};
  if (key == "d90_plus") return {scheme.error, scheme.error.withOpacity(0.1)};
  return {scheme.onSurfaceVariant, scheme.onSurface.withOpacity(0.05)};
}

// Shows the label, amount and count just as the server's bucket gives them; nothing is added up
// again from the register rows below.
Gtk::Widget* agingTile(const CadixFinanceArAgingBucket& bucket, const std::string& currency) {
  auto* tile = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  tile->set_name("ar_bucket_" + bucket.key);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->set_margin_start(12);
  column->set_margin_end(12);
  column->set_margin_top(10);
  column->set_margin_bottom(10);
  // The texts are copied into locals so that the markup functions can own them. `bucket` belongs
  // to the provider's value, which may be replaced while the tile still exists.
  const std::string key = bucket.key;
  const std::string label = tessarel::upperText(bucket.label);
  const std::string amount = Money::format(bucket.amount, currency);
  // Gives "1 invoice" for a count of 1 and the plural for other counts, 0 included.
  const std::string count = invoiceCountText(bucket.invoiceCount);
  column->pack_start(*arThemed("ar_bucket_label",
                               [key, label](const ThemeData& theme) {
                                 // The colour is looked up by key inside the function and not
                                 // captured, so it belongs to whichever theme is passed in.
                                 return financeEyebrowMarkup(theme, label, arTileColors(theme, key).text);
                               }),
                     false, false);
  column->pack_start(*arThemed("ar_bucket_amount",
                               [key, amount](const ThemeData& theme) {
                                 return financeMonoMarkup(amount, arTileColors(theme, key).text, 16, 600);
                               }),
                     false, false);
  column->pack_start(*arThemed("ar_bucket_count",
                               [key, count](const ThemeData& theme) {
                                 return financeTextMarkup(count, arTileColors(theme, key).text,
                                                          theme.textTheme.bodySmall.fontSize);
                               }),
                     false, false);
  // The cast is unchecked, so this column may hold labels only. A child of another type has to be
  // packed after this loop or go elsewhere.
  for (Gtk::Widget* child : column->get_children()) static_cast<Gtk::Label*>(child)->set_xalign(0);
  tile->pack_start(*column, true, true);
  // The box starts with an empty decoration and gets its tint, border and radius here, from the
  // same key as the texts.
  tessarel::followScreenTheme(*tile, [tile, key](const ThemeData& theme) {
    const ArTileColors colors = arTileColors(theme, key);
    tile->setDecoration(tessarel::BoxDecoration{.color = colors.background,
                                                .border = tessarel::BoxBorder{colors.text.withOpacity(0.4)},
                                                .radius = cadixCardRadius(theme)});
  });
  return tile;
}

// One invoice of the register. arRowLook makes the decisions about chip, paid and overdue; this
// function only lays them out and picks the colours.
Gtk::Widget* registerRow(platform::ProviderContainer& container, const ArRegisterRow& row,
                         const std::string& currency) {
  const CadixFinanceInvoice& invoice = row.entry.invoice;
  const ArRowLook look = arRowLook(row);
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  line->set_margin_start(12);
  line->set_margin_end(12);
  line->set_margin_top(8);
  line->set_margin_bottom(8);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  const std::string name = invoice.displayName();
  // Falls back to the project id when the name is empty, so the second line is not blank.
  const std::string project = arRowProjectLabel(row.entry);
  Gtk::Label* nameLabel = arThemed("ar_row_name", [name](const ThemeData& theme) {
    return financeTextMarkup(name, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize, 600);
  });
  nameLabel->set_xalign(0);
  // Ellipsizing lets the name shrink below its full width, which leaves room for the chip and the
  // two amount columns.
  nameLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  names->pack_start(*nameLabel, false, false);
  Gtk::Label* projectLabel = arThemed("ar_row_project", [project](const ThemeData& theme) {
    return financeMonoMarkup(project, theme.colorScheme.onSurfaceVariant, 10.5, 400);
  });
  projectLabel->set_xalign(0);
  projectLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  names->pack_start(*projectLabel, false, false);
  line->pack_start(*names, true, true);
  if (look.chip) {
    auto* chip = Gtk::make_managed<CadixChip>(*look.chip, look.chipVariant);
    chip->set_name("ar_row_chip");
    chip->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*chip, false, false);
  }
  const std::string total = Money::format(invoice.total, currency);
  Gtk::Label* totalLabel = arThemed("ar_row_total", [total](const ThemeData& theme) {
    return financeMonoMarkup(total, theme.colorScheme.onSurfaceVariant, 11.5, 400);
  });
  totalLabel->set_xalign(1);
  // The same minimum width and right alignment in each row make the amounts line up as columns,
  // although every row is a box of its own.
  totalLabel->set_size_request(110, -1);
  line->pack_start(*totalLabel, false, false);
  // A paid row shows a dash where the open amount would be, which also keeps an overpaid invoice
  // from showing a negative figure. A draft is not counted as paid, so it shows its amount.
  const std::string outstanding = look.paid ? "\u2014" : Money::format(look.outstanding, currency);
  // Copied out of `look`, which is a local of this function, so the markup function can capture
  // the plain value.
  const bool overdue = look.overdue;
  Gtk::Label* outstandingLabel = arThemed("ar_row_outstanding", [outstanding, overdue](const ThemeData& theme) {
    return financeMonoMarkup(outstanding, overdue ? theme.colorScheme.error : theme.colorScheme.onSurface, 11.5, 600);
  });
  outstandingLabel->set_xalign(1);
  outstandingLabel->set_size_request(110, -1);
  line->pack_start(*outstandingLabel, false, false);
  box->pack_start(*line, true, true);
  // Only an overdue row gets a tinted surface; the others keep the empty decoration they were made
  // with.
  if (overdue) {
    tessarel::followScreenTheme(*box, [box](const ThemeData& theme) {
      box->setDecoration(
          tessarel::dec(theme).tintedSurface(theme.colorScheme.error, {.borderAlpha = 0.35, .fillAlpha = 0.1}));
    });
  }
  // The ids are copied into the action because `row` belongs to a vector that agingCard() drops
  // when it returns. The container is held by reference and has to outlive the row.
  return arTapRow("ar_row_" + invoice.id, *box, [&container, id = invoice.id, projectId = row.entry.projectId] {
    openArPanel(container, std::make_shared<InvoiceInspector>(id, projectId));
  });
}

// Puts a separator before each row but the first, so three rows get two separators, and one row or
// none gets no separator.
Gtk::Widget* rowsWithDividers(const std::vector<Gtk::Widget*>& rows) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) column->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    column->pack_start(*rows[i], false, false);
  }
  return column;
}

// A new chip for each call, since a widget can have only one parent and both the payables and the
// payments card may need one.
CadixChip* partialChip() {
  auto* chip = Gtk::make_managed<CadixChip>("partial read", CadixChipVariant::warn);
  chip->set_name("finance_partial_read");
  chip->set_valign(Gtk::ALIGN_CENTER);
  return chip;
}

}  // namespace

ReceivablesView::ReceivablesView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("ReceivablesView");
  // The holder is a managed child of the frame and stays for the life of the view; rebuilds
  // replace only what is inside it.
  holder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* frame =
      Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 06 \u2014 Receivables & payables",
                                                              .title = "Money in, money out",
                                                              .lede = kLede,
                                                              .child = holder_});
  pack_start(*frame, true, true);
  // The new value is ignored here because rebuild() reads every provider again. A change in one
  // provider therefore refreshes all three cards.
  const auto request = [this](const auto&) { rebuildLater_.request(); };
  platform::bindProvider(*holder_, container_, cadixFinanceArRegisterProvider, request);
  platform::bindProvider(*holder_, container_, cadixCompanyPayablesProvider, request);
  platform::bindProvider(*holder_, container_, cadixCompanyPaymentsProvider, request);
  // The currency is bound as well, since each card formats amounts with it and would otherwise
  // keep the old one.
  platform::bindProvider(*holder_, container_, cadixCompanyCurrencyProvider, request);
  // Fills the holder before the frame is shown, so the view starts with its cards or their
  // placeholders in place.
  rebuild();
  frame->show_all();
}

void ReceivablesView::rebuild() {
  // Must come before the packing below, or the new cards would be added under the old ones.
  tessarel::discardChildren(*holder_);
  // The list is built in full before the loop starts, so all three cards exist, made from left to
  // right, when the first is packed. This order is also their order on screen.
  for (Gtk::Widget* card : {agingCard(), payablesCard(), paymentsCard()}) {
    holder_->pack_start(*card, false, false);
    // The constructor's show_all() reaches only the first set of cards; those of a later rebuild
    // would stay hidden without this call.
    card->show_all();
  }
}

// Has four outcomes: a placeholder, an empty register, tiles with a note that all entries are
// cancelled, or tiles with the register's rows.
Gtk::Widget* ReceivablesView::agingCard() {
  const auto& loaded = container_.read(cadixFinanceArRegisterProvider);
  const std::string currency = container_.read(cadixCompanyCurrencyProvider);
  // Null here means there is a value to show, and the dereference of value() below relies on that.
  // The callback invalidates the provider, so a failed register can be loaded again.
  Gtk::Widget* body = financeHolderPlaceholder(loaded, "Failed to load the AR register: ", "Loading the register",
                                               [this] { container_.invalidate(cadixFinanceArRegisterProvider); });
  // Stays empty while the placeholder is shown, so the card's header has no outstanding total
  // before there is one to report.
  std::vector<Gtk::Widget*> trailing;
  if (!body) {
    const CadixFinanceArRegister& ar = *loaded.value();
    // The total is the server's own figure and is not summed from the rows, so it does not depend
    // on the local clock used below.
    auto* chip = Gtk::make_managed<CadixChip>("Outstanding " + Money::format(ar.totalOutstanding, currency),
                                              CadixChipVariant::set);
    chip->set_name("ar_outstanding");
    chip->set_valign(Gtk::ALIGN_CENTER);
    trailing.push_back(chip);
    // Tests the list as received. A register that holds only cancelled invoices passes this check
    // and is caught after the filtering instead.
    if (ar.items.empty()) {
      body = arPlainText("ar_empty", "Nothing issued \u2014 no invoices or claims in the register.");
    } else {
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
      auto* tiles = Gtk::make_managed<Gtk::FlowBox>();
      tiles->set_name("ar_buckets");
      // A flow box lets its children be selected by default; the tiles only inform, so selection
      // is turned off.
      tiles->set_selection_mode(Gtk::SELECTION_NONE);
      tiles->set_column_spacing(10);
      tiles->set_row_spacing(10);
      tiles->set_min_children_per_line(1);
      // Six tiles fit on one line, one for each of the six keys arBucketKeyFor can return. A
      // narrow window wraps them, down to one per line.
      tiles->set_max_children_per_line(6);
      tiles->set_homogeneous(true);
      // The tiles keep the order in which the server lists its buckets.
      for (const CadixFinanceArAgingBucket& bucket : ar.buckets) tiles->add(*agingTile(bucket, currency));
      column->pack_start(*tiles, false, false);
      Gtk::Label* heading = arThemed("ar_register_heading", [](const ThemeData& theme) {
        return financeEyebrowMarkup(theme, "REGISTER", theme.colorScheme.onSurfaceVariant);
      });
      heading->set_xalign(0);
      heading->set_margin_top(6);
      column->pack_start(*heading, false, false);
      // The local clock, read once for the whole register.
      const tessarel::DateTime now =
          tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
      // Each row's bucket is worked out here from the local clock, while the tiles above show the
      // server's buckets, so the two are separate results.
      const std::vector<ArRegisterRow> rows = arRegisterRows(ar.items, now);
      // Items were present but none is left, and since only cancelled invoices are filtered out,
      // all of them were cancelled. The tiles stay visible above the note.
      if (rows.empty()) {
        column->pack_start(*arPlainText("ar_all_cancelled", "Every entry is cancelled \u2014 nothing outstanding."),
                           false, false);
      } else {
        // The rows hold copies of what they need, so they stay valid after `rows` goes out of
        // scope at the end of this block.
        std::vector<Gtk::Widget*> shown;
        for (const ArRegisterRow& row : rows) shown.push_back(registerRow(container_, row, currency));
        auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        for (Gtk::Widget* row : shown) list->pack_start(*row, false, false);
        column->pack_start(*list, false, false);
      }
      // Set only once the column is complete; on each path `body` points to a widget before the
      // card below dereferences it.
      body = column;
    }
  }
  auto* card =
      Gtk::make_managed<CadixCard>(*body, CadixCardOptions{.title = "Receivables \u2014 aging", .trailing = trailing});
  card->set_name("ar_aging_card");
  return card;
}

// Lists what is owed to suppliers by project, with a click leading to that project. Unlike the
// register, a row here navigates away instead of opening a panel.
Gtk::Widget* ReceivablesView::payablesCard() {
  const auto& loaded = container_.read(cadixCompanyPayablesProvider);
  const std::string currency = container_.read(cadixCompanyCurrencyProvider);
  Gtk::Widget* body = financeHolderPlaceholder(loaded, "Failed to load payables: ", "Loading payables",
                                               [this] { container_.invalidate(cadixCompanyPayablesProvider); });
  // Both lists stay empty under a placeholder, so a loading or failed card shows neither the
  // partial chip nor a total.
  std::vector<Gtk::Widget*> leading;
  std::vector<Gtk::Widget*> trailing;
  if (!body) {
    const CompanyPayables& payables = *loaded.value();
    // The provider marks its result as partial, and the chip says so next to a total that then
    // covers only the projects received.
    if (payables.partial) leading.push_back(partialChip());
    // Summed here from the listed projects, so the chip always equals the sum of the rows. An
    // empty list gives a total of 0 and still shows the chip.
    auto* chip = Gtk::make_managed<CadixChip>("Unpaid " + Money::format(payablesTotal(payables.projects), currency),
                                              CadixChipVariant::set);
    chip->set_name("payables_total");
    chip->set_valign(Gtk::ALIGN_CENTER);
    trailing.push_back(chip);
    if (payables.projects.empty()) {
      body = arPlainText("payables_empty", "Nothing owed \u2014 no unpaid supplier invoices anywhere.");
    } else {
      std::vector<Gtk::Widget*> rows;
      for (const CompanyPayableProject& project : payables.projects) {
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
        line->set_margin_top(8);
        line->set_margin_bottom(8);
        // The name is copied for the markup function, as `project` refers into the provider's
        // list.
        const std::string name = project.projectName;
        Gtk::Label* nameLabel = arThemed("payable_row_name", [name](const ThemeData& theme) {
          return financeTextMarkup(name, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize, 600);
        });
        nameLabel->set_xalign(0);
        // Lets a long project name give way to the count, the amount and the arrow.
        nameLabel->set_ellipsize(Pango::ELLIPSIZE_END);
        line->pack_start(*nameLabel, true, true);
        auto* count = Gtk::make_managed<CadixChip>(invoiceCountText(project.payableInvoices), CadixChipVariant::mute);
        count->set_valign(Gtk::ALIGN_CENTER);
        line->pack_start(*count, false, false);
        const std::string amount = Money::format(project.payable, currency);
        Gtk::Label* amountLabel = arThemed("payable_row_amount", [amount](const ThemeData& theme) {
          return financeMonoMarkup(amount, theme.colorScheme.onSurface, 11.5, 600);
        });
        amountLabel->set_xalign(1);
        amountLabel->set_size_request(110, -1);
        line->pack_start(*amountLabel, false, false);
        auto* arrow = Gtk::make_managed<Gtk::Image>();
        arrow->set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_MENU);
        line->pack_start(*arrow, false, false);
        // cadixGo finds the router from the row itself, so the row is made before its action.
        auto* tap = Gtk::make_managed<Gtk::EventBox>();
        tap->set_name("payable_row_" + project.projectId);
        tap->add(*line);
        // Capturing the raw `tap` pointer works because the slot belongs to that widget's own
        // signal and goes away with it. The id is copied, since the loop's `project` is gone by
        // then.
        tap->signal_button_release_event().connect([tap, id = project.projectId](GdkEventButton* event) {
          if (event->button != 1) return false;
          // Opens the project module at its overview section, with the row's project as the scope.
          cadixGo(*tap, CadixModule::project, {.section = overviewSection(CadixModule::project), .projectId = id});
          return true;
        });
        rows.push_back(tap);
      }
      // The rows have only been collected so far; this is where they get a parent, so a row left
      // out of the vector would never be shown.
      body = rowsWithDividers(rows);
    }
  }
  auto* card = Gtk::make_managed<CadixCard>(
      *body,
      CadixCardOptions{.title = "Payables \u2014 unpaid supplier positions", .leading = leading, .trailing = trailing});
  card->set_name("payables_card");
  return card;
}

// Lists the payments in the order the provider gives them, each with its date, method, title,
// amount and a delete action. No total is shown, so the card has nothing on its trailing side.
Gtk::Widget* ReceivablesView::paymentsCard() {
  const auto& loaded = container_.read(cadixCompanyPaymentsProvider);
  const std::string currency = container_.read(cadixCompanyCurrencyProvider);
  Gtk::Widget* body = financeHolderPlaceholder(loaded, "Failed to load payments: ", "Loading payments",
                                               [this] { container_.invalidate(cadixCompanyPaymentsProvider); });
  std::vector<Gtk::Widget*> leading;
  if (!body) {
    const CompanyPayments& payments = *loaded.value();
    // Tells the reader that the log may lack payments; it is shown for an empty list as well,
    // where "No payments recorded yet." alone could mislead.
    if (payments.partial) leading.push_back(partialChip());
    if (payments.payments.empty()) {
      body = arPlainText("payments_empty", "No payments recorded yet.");
    } else {
      std::vector<Gtk::Widget*> rows;
      for (const CompanyPayment& payment : payments.payments) {
        auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
        line->set_margin_top(6);
        line->set_margin_bottom(6);
        // Day and month only, or a dash for a payment without a date, which suits the narrow
        // column. The inspector opened by the row adds the year.
        const std::string date = paymentLogDate(payment.paidAt);
        Gtk::Label* dateLabel = arThemed("payment_row_date", [date](const ThemeData& theme) {
          return financeMonoMarkup(date, theme.colorScheme.onSurfaceVariant, 11, 400);
        });
        // A fixed minimum width keeps the method chips starting at the same place, whether the row
        // shows "7 Mar", "17 Mar" or the dash.
        dateLabel->set_size_request(52, -1);
        dateLabel->set_xalign(0);
        line->pack_start(*dateLabel, false, false);
        auto* method = Gtk::make_managed<CadixChip>(paymentMethodLabel(payment.method), CadixChipVariant::mute);
        method->set_valign(Gtk::ALIGN_CENTER);
        line->pack_start(*method, false, false);
        // Joins the project name and the invoice number, and leaves out the separator dot when
        // there is no number.
        const std::string title = paymentLogTitle(payment);
        Gtk::Label* titleLabel = arThemed("payment_row_title", [title](const ThemeData& theme) {
          return financeTextMarkup(title, theme.colorScheme.onSurface, theme.textTheme.bodyMedium.fontSize);
        });
        titleLabel->set_xalign(0);
        titleLabel->set_ellipsize(Pango::ELLIPSIZE_END);
        line->pack_start(*titleLabel, true, true);
        const std::string amount = Money::format(payment.amount, currency);
        Gtk::Label* amountLabel = arThemed("payment_row_amount", [amount](const ThemeData& theme) {
          return financeMonoMarkup(amount, theme.colorScheme.onSurface, 11.5, 600);
        });
        amountLabel->set_xalign(1);
        amountLabel->set_size_request(110, -1);
        line->pack_start(*amountLabel, false, false);
        // The row does not delete directly: the confirm action holds the question, its text and
        // the function to run on a yes. The message is worded now, with the amount in the current
        // currency.
        auto* remove = Gtk::make_managed<CadixConfirmAction>(
            container_,
            CadixConfirmActionOptions{
                .label = "Delete",
                .title = "Delete this payment?",
                .message = paymentDeleteText(payment, currency),
                .onConfirm = [&container = container_, id = payment.id,
                              projectId = payment.projectId] { return deleteCompanyPayment(container, id, projectId); },
                .cancelLabel = "Keep the payment",
                .successToast = "Payment deleted"});
        remove->set_name("payment_delete_" + payment.id);
        remove->set_valign(Gtk::ALIGN_CENTER);
        line->pack_start(*remove, false, false);
        // The project id travels with the payment id because the inspector looks a payment up in
        // its project's list and shows only a notice without one.
        rows.push_back(arTapRow("payment_row_" + payment.id, *line,
                                [&container = container_, id = payment.id, projectId = payment.projectId] {
                                  openArPanel(container, std::make_shared<PaymentInspector>(id, projectId));
                                }));
      }
      body = rowsWithDividers(rows);
    }
  }
  // The card is made on every path, so the log keeps its title and its place in the section while
  // it loads, fails or is empty.
  auto* card = Gtk::make_managed<CadixCard>(*body, CadixCardOptions{.title = "Payments log", .leading = leading});
  card->set_name("payments_card");
  return card;
}

}  // namespace cadix
