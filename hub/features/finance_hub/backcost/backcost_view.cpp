/*
 * Shows the back-cost section: a project picker, the chosen project's costs against its quote, and
 * the rate patterns. BackcostView listens to the project list and refills its holder box, making
 * new cards each time, while each card binds its own provider and redraws itself. Bound changes do
 * not redraw at once but go through a CoalescedLater, so several in one turn cost one rebuild. The
 * chosen position lives in the view and is brought back into range on each rebuild before the list
 * is indexed.
 */
#include "hub/features/finance_hub/backcost/backcost_view.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hub/features/finance_hub/backcost/backcost_rules.h"
#include "hub/models/cadix_finance_analysis.h"
#include "hub/models/cadix_finance_json.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/category_bar_row.h"
#include "hub/shared/cadix/finance_holder_placeholder.h"
#include "hub/shared/cadix/finance_markup.h"
#include "hub/utils/finance_money.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/currency.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Money;
using tessarel::ThemeData;

constexpr const char* kLede =
    "Every cost type closed against its quote allowance, down to the supplier invoices causing the variance. "
    "Detected patterns are a read-only signal \u2014 nothing is written to the rate library.";
constexpr const char* kNoLines =
    "No cost lines to backcost yet \u2014 supplier invoices coded to this project land here against their allowance.";
constexpr const char* kNoPatterns =
    "No rate patterns detected yet. A pattern needs three closes in the same direction before anything is proposed "
    "\u2014 one bad job is a job, three is a rate.";
// Where the bars of a category line start: its names column and the gap after it.
constexpr int kBarsStart = 168;

// The text is copied into the markup callback, so colour and size can be worked out again for a
// new theme after the caller's string is gone.
Gtk::Label* mutedText(const std::string& name, const std::string& text) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return financeTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize);
  });
  label->set_line_wrap(true);
  return label;
}

Gtk::Widget* divider() {
  auto* line = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  // A width of -1 sets no minimum, so the line takes the width its column gives it; the height of
  // 1 is what makes it visible.
  line->set_size_request(-1, 1);
  tessarel::followScreenTheme(*line, [line](const ThemeData& theme) {
    line->setDecoration(tessarel::BoxDecoration{.color = theme.dividerColor});
  });
  return line;
}

// A card that shows one holder's state and rebuilds its body once per turn when the holder changes.
class HolderCard : public Gtk::Box {
 protected:
  explicit HolderCard(platform::ProviderContainer& container)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {}

  // Replaces the whole card, so `body` and the widgets in `leading` must be newly made for each
  // call and not kept from the last one.
  void showBody(Gtk::Widget& body, std::string title, std::vector<Gtk::Widget*> leading) {
    tessarel::discardChildren(*this);
    auto* card = Gtk::make_managed<CadixCard>(body, CadixCardOptions{.title = std::move(title), .leading = leading});
    pack_start(*card, false, false);
    // A rebuild can come long after the view was first shown, so the new card has to be shown
    // here.
    card->show_all();
  }

  platform::ProviderContainer& container_;
  // Lives in the base so that it is constructed before the derived card's rebuildLater_, which is
  // given it, and destroyed after it.
  platform::CancellationScope scope_;
};

// The card of one project. Id, name and currency are fixed when it is made; choosing another
// project makes another card with its own binding instead of changing this one.
class ProjectBackCostCard : public HolderCard {
 public:
  ProjectBackCostCard(platform::ProviderContainer& container, std::string projectId, std::string name,
                      std::string currency)
      : HolderCard(container),
        projectId_(std::move(projectId)),
        name_(std::move(name)),
        currency_(std::move(currency)) {
    set_name("backcost_card_" + projectId_);
    // The first body is drawn directly at the end of the constructor; changes reported here draw
    // it again through the coalesced request.
    platform::bindProvider(*this, container_, backCostDetailProvider(projectId_),
                           [this](const auto&) { rebuildLater_.request(); });
    rebuild();
  }

 private:
  void rebuild() {
    const auto& detail = container_.read(backCostDetailProvider(projectId_));
    // Yields a widget while there is nothing to draw and null once there is a value; the
    // dereferences of detail.value() below rely on that. The callback asks for a fresh load by
    // invalidating this project's provider.
    Gtk::Widget* body = financeHolderPlaceholder(detail, "Back-cost could not be loaded: ", "Back-cost",
                                                 [this] { container_.invalidate(backCostDetailProvider(projectId_)); });
    if (!body) {
      // A loaded detail without cost types gets an explanation in place of an empty table with a
      // zero total.
      body = detail.value()->costTypes.empty() ? mutedText("backcost_empty", kNoLines) : lines(*detail.value());
    }
    auto* chip = Gtk::make_managed<CadixChip>("BACKCOST", CadixChipVariant::set);
    chip->set_name("backcost_chip");
    showBody(*body, name_, {chip});
  }

  Gtk::Widget* lines(const BackCostDetail& detail) const {
    const std::string symbol(tessarel::Currency::fromString(currency_).symbol());
    // Two scales are in use: this one divides amounts for their text, while `scale` below sets the
    // length of the bars.
    const std::int64_t displayScale = backCostDisplayScale(detail);
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    for (const BackCostLine& line : detail.costTypes) pairs.emplace_back(line.budget, line.actual);
    // One bar scale is worked out from the budgets and actuals of all lines, so bar lengths can be
    // compared from one category to the next.
    const std::int64_t scale = categoryBarScale(pairs);

    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    for (std::size_t i = 0; i < detail.costTypes.size(); ++i) {
      const BackCostLine& line = detail.costTypes[i];
      // Dividers go between entries; the total brings its own line along its top edge.
      if (i > 0) column->pack_start(*divider(), false, false);
      auto* entry = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      entry->set_name("backcost_line");
      entry->set_margin_top(10);
      entry->set_margin_bottom(10);
      // This takes the actual before the budget, while the bar row below takes the budget first.
      // Both are 64-bit integers, so a swap would compile and turn the comparison round.
      auto* trailing = Gtk::make_managed<CategoryVarianceTrailing>(line.actual, line.budget, symbol, displayScale);
      entry->pack_start(*Gtk::make_managed<CategoryBarRow>(
                            backCostLineTitle(line), "quoted " + cadixMoneyExact(line.budget, displayScale, symbol),
                            line.budget, line.actual, scale, *trailing),
                        false, false);
      entry->pack_start(*invoices(line), false, false);
      column->pack_start(*entry, false, false);
    }
    column->pack_start(*total(detail, symbol), false, false);
    return column;
  }

  Gtk::Widget* invoices(const BackCostLine& line) const {
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    list->set_name("backcost_invoices");
    // Indents the list past the names column, so the invoices sit below the bars they explain.
    list->set_margin_start(kBarsStart);
    // A cost line without invoices says so, which tells an empty list from one that failed to
    // appear.
    if (line.invoices.empty()) {
      list->pack_start(*tessarel::makeThemedMarkupLabel("backcost_no_invoices",
                                                        [](const ThemeData& theme) {
                                                          return financeMonoMarkup("no supplier invoices coded here",
                                                                                   theme.colorScheme.onSurfaceVariant,
                                                                                   10, 400);
                                                        }),
                       false, false);
      return list;
    }
    for (const BackCostInvoice& invoice : line.invoices) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("backcost_invoice");
      auto* marker = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
      marker->set_name("backcost_invoice_marker");
      marker->set_size_request(2, 12);
      marker->set_valign(Gtk::ALIGN_CENTER);
      // A negative amount is a credit and gets its marker in the error colour; 0 counts as an
      // ordinary invoice. The result is kept as a bool so that the theme callback needs no
      // reference to `invoice`.
      const bool credit = invoice.amount < 0;
      tessarel::followScreenTheme(*marker, [marker, credit](const ThemeData& theme) {
        marker->setDecoration(
            tessarel::BoxDecoration{.color = credit ? theme.colorScheme.error : theme.colorScheme.outline});
      });
      row->pack_start(*marker, false, false);
      const std::string number = backCostInvoiceNumber(invoice);
      row->pack_start(*tessarel::makeThemedMarkupLabel("backcost_invoice_number",
                                                       [number](const ThemeData& theme) {
                                                         return financeMonoMarkup(number, theme.colorScheme.onSurface,
                                                                                  10, 400);
                                                       }),
                      false, false);
      // Invoice amounts are formatted with the currency code, unlike the quote and total figures,
      // which use the symbol and the display scale.
      const std::string amount = Money::format(invoice.amount, currency_);
      row->pack_start(*tessarel::makeThemedMarkupLabel(
                          "backcost_invoice_amount",
                          [amount](const ThemeData& theme) {
                            // The text colour at 70 % is blended over the surface first, so the
                            // markup is given a solid colour and not a translucent one.
                            return financeMonoMarkup(
                                amount, theme.colorScheme.onSurface.withOpacity(0.7).over(theme.colorScheme.surface),
                                10.5, 600);
                          }),
                      false, false);
      list->pack_start(*row, false, false);
    }
    return list;
  }

  static Gtk::Widget* total(const BackCostDetail& detail, const std::string& symbol) {
    // Adds up the same lines the rows above were drawn from, so the total matches what is listed.
    const BackCostTotals totals = backCostTotals(detail, symbol);
    auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
    box->set_name("backcost_total");
    tessarel::followScreenTheme(*box, [box](const ThemeData& theme) {
      box->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.surfaceContainerLowest});
    });
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    column->pack_start(*divider(), false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->set_margin_start(12);
    row->set_margin_end(12);
    row->set_margin_top(12);
    row->set_margin_bottom(12);
    row->pack_start(*tessarel::makeThemedMarkupLabel("backcost_total_label",
                                                     [](const ThemeData& theme) {
                                                       return tessarel::styledText("TOTAL", theme.textTheme.titleMedium,
                                                                                   theme.colorScheme.onSurface);
                                                     }),
                    true, true);
    // The callbacks of this row copy their text out of `totals`, which is a local and gone when
    // the theme next changes.
    row->pack_start(*tessarel::makeThemedMarkupLabel("backcost_total_amounts",
                                                     [text = totals.quotedActualText](const ThemeData& theme) {
                                                       return financeMonoMarkup(
                                                           text, theme.colorScheme.onSurfaceVariant, 10, 600);
                                                     }),
                    false, false);
    row->pack_start(*tessarel::makeThemedMarkupLabel(
                        "backcost_total_variance",
                        [text = totals.varianceText, over = totals.over](const ThemeData& theme) {
                          // Red is for a cost above the quote; meeting the quote exactly is shown
                          // in emerald, like staying below it.
                          return financeMonoMarkup(
                              text, over ? theme.colorScheme.error : tessarel::semanticColors(theme).emerald, 13, 700);
                        }),
                    false, false);
    column->pack_start(*row, false, false);
    box->pack_start(*column, true, true);
    return box;
  }

  std::string projectId_;
  std::string name_;
  std::string currency_;
  // Started with the base's scope_, which exists before the members of this class. Its work reads
  // the three strings above, so they are declared ahead of it.
  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

// Shows patterns drawn from back-cost history and takes no project, so its content does not depend
// on the picker, although the view makes a new card on each rebuild.
class RatePatternsCard : public HolderCard {
 public:
  explicit RatePatternsCard(platform::ProviderContainer& container) : HolderCard(container) {
    set_name("backcost_patterns");
    platform::bindProvider(*this, container_, cadixRatePatternsProvider,
                           [this](const auto&) { rebuildLater_.request(); });
    rebuild();
  }

 private:
  void rebuild() {
    const auto& patterns = container_.read(cadixRatePatternsProvider);
    // As in the project card, null means a value is there. The empty test after it depends on this
    // order, since it dereferences the value.
    Gtk::Widget* body = financeHolderPlaceholder(patterns, "Rate patterns could not be loaded: ", "Rate patterns",
                                                 [this] { container_.invalidate(cadixRatePatternsProvider); });
    // A loaded but empty list is no failure: it gets the explanation instead of the retry offered
    // by the placeholder.
    if (!body && patterns.value()->empty()) body = mutedText("backcost_no_patterns", kNoPatterns);
    if (!body) {
      auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      bool first = true;
      for (const CadixRatePattern& pattern : *patterns.value()) {
        // The flag keeps the divider off the first entry, so n patterns get n - 1 dividers.
        if (!first) column->pack_start(*divider(), false, false);
        first = false;
        column->pack_start(*entry(pattern), false, false);
      }
      body = column;
    }
    auto* chip = Gtk::make_managed<CadixChip>("READ ONLY", CadixChipVariant::mute);
    showBody(*body, "Patterns \u2014 from backcost history", {chip});
  }

  static Gtk::Widget* entry(const CadixRatePattern& pattern) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    column->set_name("backcost_pattern");
    column->set_margin_top(10);
    column->set_margin_bottom(10);
    // A wrapping box, so that beside a long category name the chips can move to a further row
    // instead of widening the card.
    auto* line = Gtk::make_managed<tessarel::WrapBox>(8, 6);
    // Trimming serves only to find a blank category; one with text is shown as it was received.
    const std::string category = financeTrimmed(pattern.category).empty() ? "Pattern" : pattern.category;
    line->add(*tessarel::makeThemedMarkupLabel("backcost_pattern_category", [category](const ThemeData& theme) {
      return tessarel::styledText(category, theme.textTheme.titleMedium, theme.colorScheme.onSurface);
    }));
    // Label and colour come from the same rule: an average of 8.0 gives "OVER 8.0%" as bad, and
    // one of -2.5 gives "UNDER 2.5%" muted.
    const RatePatternChip overrun = overrunChip(pattern.averageOverrunPct);
    auto* overrunView = Gtk::make_managed<CadixChip>(overrun.label, overrun.variant);
    overrunView->set_name("backcost_pattern_overrun");
    overrunView->set_valign(Gtk::ALIGN_CENTER);
    line->add(*overrunView);
    auto* projects =
        Gtk::make_managed<CadixChip>(std::to_string(pattern.projectsAffected) + " PROJECTS", CadixChipVariant::mute);
    projects->set_name("backcost_pattern_projects");
    projects->set_valign(Gtk::ALIGN_CENTER);
    line->add(*projects);
    column->pack_start(*line, false, false);
    Gtk::Label* message =
        tessarel::makeThemedMarkupLabel("backcost_pattern_message", [text = pattern.message](const ThemeData& theme) {
          return tessarel::styledText(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant);
        });
    // Messages can be of any length; without wrapping, a long one would set the minimum width of
    // the whole card.
    message->set_line_wrap(true);
    column->pack_start(*message, false, false);
    return column;
  }

  platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace

// The frame with its heading is made once and stays. Only `holder_` inside it is emptied and
// refilled, so the frame need not be made again when projects change or another one is picked.
BackcostView::BackcostView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("BackcostView");
  holder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{
      .eyebrow = "Section 07 \u2014 Backcosting", .title = "What it actually cost", .lede = kLede, .child = holder_});
  pack_start(*frame, true, true);
  // The holder exists and sits in the frame before the binding and the first rebuild(), both of
  // which use it.
  platform::bindProvider(*holder_, container_, projectProvider, [this](const auto&) { rebuildLater_.request(); });
  rebuild();
  frame->show_all();
}

void BackcostView::rebuild() {
  const auto& projects = container_.read(projectProvider);
  // The old picker and cards go before the new state is looked at, so a placeholder never appears
  // beside cards of an earlier list.
  tessarel::discardChildren(*holder_);
  // The retry here calls refresh() on the project notifier, where the cards invalidate their
  // provider; the cast marks its result as deliberately unused.
  if (Gtk::Widget* placeholder =
          financeHolderPlaceholder(projects, "Projects could not be loaded: ", "Loading projects",
                                   [this] { (void)container_.notifier(projectProvider).refresh(); })) {
    holder_->pack_start(*placeholder, false, false);
  } else if (projects.value()->empty()) {
    holder_->pack_start(
        *Gtk::make_managed<CadixHubEmpty>(
            "No projects to backcost",
            "Backcosting compares actual cost against the quote once projects carry supplier invoices."),
        false, false);
  } else {
    const auto& list = *projects.value();
    // The corrected position is stored, not just used: with position 4 chosen and the list cut to
    // 3 projects it becomes 2 and stays 2 when the list grows again. It is a place in the list,
    // not a project id, so a reordered list can put another project there.
    selected_ = backcostSelectedIndex(selected_, list.size());
    std::vector<std::string> labels;
    // One label is made for each project in list order, so the index the picker reports can be
    // used on the list directly.
    for (const auto& project : list) labels.push_back(backcostProjectName(*project, "Untitled"));
    auto* picker =
        Gtk::make_managed<CadixSegmentedControl>(std::move(labels), selected_, [this](int index) { choose(index); });
    picker->set_name("backcost_picker");
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // A long row of projects scrolls sideways and does not force the window wider. With no
    // vertical scrolling, the natural height is passed on so that the picker keeps its full
    // height.
    scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
    scroller->set_propagate_natural_height(true);
    scroller->add(*picker);
    holder_->pack_start(*scroller, false, false);
    // In range because this branch has at least one project and `selected_` was clamped above.
    const tessarel::Assessment& project = *list[static_cast<std::size_t>(selected_)];
    // A new card for each rebuild binds the provider of the project now chosen, and the former
    // card went with the discarded children.
    holder_->pack_start(*Gtk::make_managed<ProjectBackCostCard>(container_, project.id.value_or(""),
                                                                backcostProjectName(project, "Untitled project"),
                                                                backcostCurrencyCode(project)),
                        false, false);
    holder_->pack_start(*Gtk::make_managed<RatePatternsCard>(container_), false, false);
  }
  holder_->show_all();
}

void BackcostView::choose(int index) {
  // Stored before the request, since rebuild() takes the choice from here and not from an
  // argument.
  selected_ = index;
  // The picker that reported the choice is still handling it: it is replaced on the next turn.
  rebuildLater_.request();
}

}  // namespace cadix
