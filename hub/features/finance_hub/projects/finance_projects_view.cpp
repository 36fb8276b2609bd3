/*
 * Draws a list of project cards, each setting quoted against actual money by category, with a
 * forecast panel and a contingency block. The view owns one card per project id and hands it over
 * from rebuild to rebuild, so the card's method controller binding and its typed manual figure
 * survive a refresh of the list. Data flows one way: a provider or controller change requests a
 * rebuild, which reads the current state again and makes fresh child widgets. User actions go to
 * the controller, a provider or the navigation, not straight into the widgets. In a card, money
 * must have loaded before the forecast panel is built.
 */
#include "hub/features/finance_hub/projects/finance_projects_view.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <map>
#include <utility>
#include <vector>

#include "hub/features/finance_hub/projects/margin_engine_rules.h"
#include "hub/models/cadix_finance_records.h"
#include "hub/models/cadix_scope.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/receivables_controller.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/category_bar_row.h"
#include "hub/shared/cadix/finance_holder_placeholder.h"
#include "hub/shared/cadix/finance_markup.h"
#include "hub/utils/finance_money.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/app_decorations.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Color;
using tessarel::ThemeData;

constexpr const char* kLede =
    "One card per job against its quote. Grey bar is the quoted baseline, ink is actual to date \u2014 red means the "
    "actual alone already beats the quote. The outlined state is contingency: finance only, never visible to the PM.";

// The markup function is kept by the label and run again for a new theme, long after the caller
// has returned. Whatever it captures must therefore be held by value, as the callers below do with
// their amounts and labels.
Gtk::Label* marginThemed(const std::string& name, std::function<std::string(const ThemeData&)> markup) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, std::move(markup));
  label->set_xalign(0);
  return label;
}

// Error and plain readouts take their colour from the theme's scheme, while emerald, amber and
// blue are fixed ARGB values that stay the same in light and dark.
Color readoutColor(const ThemeData& theme, ReadoutTone tone) {
  const tessarel::AppSemanticColors semantic = tessarel::semanticColors(theme);
  switch (tone) {
    case ReadoutTone::error:
      return theme.colorScheme.error;
    case ReadoutTone::emerald:
      return Color{0xFF10B981};
    case ReadoutTone::amber:
      return Color{0xFFF59E0B};
    case ReadoutTone::blue:
      return Color{0xFF3B82F6};
    case ReadoutTone::onSurface:
      break;
  }
  (void)semantic;
  return theme.colorScheme.onSurface;
}

// A missing name and one made up of spaces both end as an empty string and get the fallback, so a
// card has a heading in either case. For example "  Depot " gives "Depot" and "   " gives
// "Untitled project".
std::string projectCardTitle(const tessarel::Assessment& project) {
  const std::string trimmed(project.name ? tessarel::trimUnicodeSpace(*project.name) : std::string_view());
  return trimmed.empty() ? "Untitled project" : trimmed;
}

// Collects the budget and actual of each row first, because the scale has to be known before the
// first bar is made. The caller gets either the rows or a single note, and null is not a possible
// result.
Gtk::Widget* categoryRows(const CadixFinanceMoneyState& money) {
  // Decided once and used twice, for the scale and for the last row. If the two disagreed, a bar
  // could be drawn that the scale had not taken into account.
  const bool unallocated = showsUnallocatedRow(money);
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  for (const CadixFinanceCostTypeState& costType : money.costTypeRollup)
    pairs.emplace_back(costType.budget, costType.actual);
  if (unallocated) pairs.emplace_back(money.costTypeUnallocated.budget, money.costTypeUnallocated.actual);
  // The note appears when there are neither cost types nor an unallocated row. With no cost types
  // but an unallocated budget of 500, pairs holds one entry and a single "Unallocated" row is
  // drawn.
  if (pairs.empty()) {
    return marginThemed("margin_no_cost_types", [](const ThemeData& theme) {
      return financeTextMarkup("No cost-type budgets recorded for this project yet.",
                               theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize);
    });
  }
  // One scale is shared by the whole set, so bar lengths can be compared from row to row and not
  // just within one.
  const std::int64_t scale = categoryBarScale(pairs);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const auto addRow = [&](const std::string& title, std::int64_t budget, std::int64_t actual) {
    // The separator goes in front of a row and is skipped while the box is empty, so three rows
    // get two separators and none trails at the end.
    if (!rows->get_children().empty()) rows->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    // The argument order differs here: the variance takes actual before budget, the bar row below
    // takes budget before actual. All are 64-bit integers, so a swap would compile without
    // complaint and show the variance the wrong way round.
    auto* trailing =
        Gtk::make_managed<CategoryVarianceTrailing>(actual, budget, money.currencySymbol, money.displayScale);
    rows->pack_start(*Gtk::make_managed<CategoryBarRow>(
                         title, "quoted " + cadixMoneyExact(budget, money.displayScale, money.currencySymbol), budget,
                         actual, scale, *trailing),
                     false, false);
  };
  for (const CadixFinanceCostTypeState& costType : money.costTypeRollup) {
    addRow(std::string(costType.costType.label()), costType.budget, costType.actual);
  }
  if (unallocated) addRow("Unallocated", money.costTypeUnallocated.budget, money.costTypeUnallocated.actual);
  return rows;
}

// Returns the outlined box for a positive contingency and a plain note otherwise, so the card can
// pack the result without checking it.
Gtk::Widget* contingencyBlock(const CadixFinanceMoneyState& money) {
  const std::int64_t contingency = projectContingency(money);
  // The amount is a whole number, so this sends zero and negative results to the note. The
  // smallest contingency that gets a box is 1.
  if (contingency < 1) {
    Gtk::Label* note = marginThemed("margin_no_contingency", [](const ThemeData& theme) {
      return financeTextMarkup(
          "No separate contingency pot \u2014 nothing sits unallocated against the cost-type budgets.",
          theme.colorScheme.onSurfaceVariant, 12);
    });
    note->set_line_wrap(true);
    note->set_margin_top(14);
    return note;
  }
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_margin_start(14);
  column->set_margin_end(14);
  column->set_margin_top(12);
  column->set_margin_bottom(12);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  head->pack_start(*marginThemed("margin_contingency_label",
                                 [](const ThemeData& theme) {
                                   return financeEyebrowMarkup(theme, "CONTINGENCY", theme.colorScheme.tertiary);
                                 }),
                   false, false);
  head->pack_start(*Gtk::make_managed<CadixContingencyChip>(), false, false);
  column->pack_start(*head, false, false);
  // Formatted up front and captured as a string. The label may redraw on a theme change after the
  // money state behind the reference has been replaced, so the markup function must not reach back
  // into it.
  const std::string amount = cadixMoneyExact(contingency, money.displayScale, money.currencySymbol);
  column->pack_start(*marginThemed("margin_contingency_amount",
                                   [amount](const ThemeData& theme) {
                                     return financeTextMarkup(amount, theme.colorScheme.tertiary,
                                                              theme.textTheme.headlineSmall.fontSize, 600);
                                   }),
                     false, false);
  Gtk::Label* held = marginThemed("margin_contingency_held", [](const ThemeData& theme) {
    return financeTextMarkup(
        "Held outside the PM\u2019s budget. Drawing on it changes finance\u2019s numbers, never "
        "the PM\u2019s.",
        theme.colorScheme.onSurfaceVariant, 12);
  });
  held->set_line_wrap(true);
  column->pack_start(*held, false, false);
  column->pack_start(*marginThemed("margin_contingency_draws",
                                   [](const ThemeData& theme) {
                                     return financeTextMarkup("No draws recorded.", theme.colorScheme.tertiary,
                                                              theme.textTheme.bodySmall.fontSize);
                                   }),
                     false, false);
  auto* box = Gtk::make_managed<CadixContingencyBox>(*column);
  box->set_name("margin_contingency");
  box->set_margin_top(14);
  return box;
}

}  // namespace

// The binding handles later changes of the project list, and the direct rebuild fills the holder
// for the first time, so that show_all has content to show.
FinanceProjectsView::FinanceProjectsView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("FinanceProjectsView");
  holder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{
      .eyebrow = "Section 02 \u2014 Projects", .title = "Where the margin is going", .lede = kLede, .child = holder_});
  pack_start(*frame, true, true);
  platform::bindProvider(*holder_, container_, projectProvider, [this](const auto&) { rebuildLater_.request(); });
  rebuild();
  frame->show_all();
}

// The cards go while the holder they are packed in still stands.
FinanceProjectsView::~FinanceProjectsView() { cards_.clear(); }

// Shows either one placeholder or the cards. A null placeholder means the list has a value, and
// the code below the early return relies on that when it dereferences projects.value().
void FinanceProjectsView::rebuild() {
  const auto& projects = container_.read(projectProvider);
  Gtk::Widget* placeholder = financeHolderPlaceholder(projects, "Projects could not be loaded: ", "Loading projects",
                                                      [this] { (void)container_.notifier(projectProvider).refresh(); });
  // The order of the test matters: value() is read only once the loading and failure cases have
  // been ruled out by the null placeholder.
  if (!placeholder && projects.value()->empty()) {
    placeholder = Gtk::make_managed<CadixHubEmpty>(
        "No projects yet", "When a quote is accepted the project arrives here, already built against its baseline.");
  }
  if (placeholder) {
    // The cards belong to cards_, not to the holder, so they are destroyed through their owner
    // first and discardChildren then finds only managed widgets. Their state goes with them: when
    // projects return, new cards are made.
    cards_.clear();
    tessarel::discardChildren(*holder_);
    holder_->pack_start(*placeholder, false, false);
    placeholder->show_all();
    return;
  }
  // The cards of projects still listed stay, in the list's order, with their state.
  for (const auto& [id, card] : cards_) {
    // Taken out of the holder before discardChildren runs, which would otherwise discard widgets
    // that cards_ still owns.
    if (card->get_parent()) holder_->remove(*card);
  }
  tessarel::discardChildren(*holder_);
  std::map<std::string, std::unique_ptr<ProjectFinanceCard>> listed;
  for (const ProjectNotifier::Project& project : *projects.value()) {
    // Entries that are null or have no id are skipped, and for a repeated id the first one wins. A
    // second pass over the same id would find its card already moved out of cards_ and dereference
    // a null pointer.
    if (!project || !project->id || listed.contains(*project->id)) continue;
    std::unique_ptr<ProjectFinanceCard> card;
    if (const auto found = cards_.find(*project->id); found != cards_.end()) {
      card = std::move(found->second);
    } else {
      card = std::make_unique<ProjectFinanceCard>(container_, *project->id, projectCardTitle(*project));
    }
    holder_->pack_start(*card, false, false);
    card->show_all();
    listed[*project->id] = std::move(card);
  }
  // Destroys the cards that were not carried over. With cards A and B and a new list B, C, B, the
  // loop moves B, makes C and skips the second B, which leaves A to be freed here, already out of
  // the holder.
  cards_ = std::move(listed);
}

// Binds everything to the card itself, whose lifetime spans many rebuilds, and not to the children
// that each rebuild throws away. Controller, money and forecast changes all lead to the same
// rebuild request.
ProjectFinanceCard::ProjectFinanceCard(platform::ProviderContainer& container, std::string projectId, std::string title)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      projectId_(std::move(projectId)),
      title_(std::move(title)) {
  set_name("project_finance_" + projectId_);
  // The controller is bound before the first rebuild because marginEngine reads method_ to choose
  // the segment and to see whether a save is running.
  method_ = &platform::bindController(*this, container_, forecastMethodControllerProvider(projectId_),
                                      [this](ForecastMethodController&) { rebuildLater_.request(); });
  manual_.set_name("margin_manual_entry");
  manual_.set_width_chars(18);
  manual_.set_size_request(190, -1);
  // This is a hint for input methods such as on-screen keyboards. It does not filter what is
  // typed, so the entry can still hold text that is no number.
  manual_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  const auto request = [this](const auto&) { rebuildLater_.request(); };
  platform::bindProvider(*this, container_, cadixFinanceMoneyStateProvider(projectId_), request);
  platform::bindProvider(*this, container_, cadixFinanceForecastProvider(projectId_), request);
  rebuild();
}

ProjectFinanceCard::~ProjectFinanceCard() = default;

void ProjectFinanceCard::rebuild() {
  // The entry is a member that outlives the row around it. It is detached first so that discarding
  // the old children leaves it, and the text typed into it, intact. It has no parent on the first
  // run or when the last build showed no manual row.
  if (Gtk::Container* parent = manual_.get_parent()) parent->remove(manual_);
  tessarel::discardChildren(*this);
  const auto& money = container_.read(cadixFinanceMoneyStateProvider(projectId_));
  // While money is loading or has failed, the placeholder becomes the card's body. The title and
  // the open link remain, but there is no leak chip and no forecast panel.
  Gtk::Widget* body = financeHolderPlaceholder(money, "Money state could not be loaded: ", "Money state", [this] {
    container_.invalidate(cadixFinanceMoneyStateProvider(projectId_));
  });
  std::vector<Gtk::Widget*> leading;
  if (!body) {
    const CadixFinanceMoneyState& state = *money.value();
    const LeakTestChip leak = leakTestChip(state);
    auto* chip = Gtk::make_managed<CadixChip>(leak.label, leak.variant);
    chip->set_name("margin_leak_chip");
    chip->set_valign(Gtk::ALIGN_CENTER);
    leading.push_back(chip);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    column->pack_start(*marginThemed("margin_heading",
                                     [](const ThemeData& theme) {
                                       return financeEyebrowMarkup(theme,
                                                                   "PERFORMANCE AGAINST QUOTE \u2014 BY CATEGORY",
                                                                   theme.colorScheme.onSurfaceVariant);
                                     }),
                       false, false);
    column->pack_start(*categoryRows(state), false, false);
    // Called only in this branch, where the money state is known to have a value, since
    // marginEngine dereferences it without a check of its own.
    Gtk::Widget* engine = marginEngine();
    engine->set_margin_top(16);
    column->pack_start(*engine, false, false);
    column->pack_start(*contingencyBlock(state), false, false);
    body = column;
  }
  // A label has no window of its own to receive button events, so the event box around it catches
  // the click.
  auto* open = Gtk::make_managed<Gtk::EventBox>();
  open->set_name("margin_open_project");
  open->add(*marginThemed("margin_open_text", [](const ThemeData& theme) {
    return financeTextMarkup("OPEN \u2197", theme.colorScheme.primary, theme.textTheme.labelSmall.fontSize, 600);
  }));
  open->signal_button_release_event().connect([this](GdkEventButton* event) {
    // Only the primary button opens the project. Returning false lets other buttons travel on to
    // the parent widgets, while true ends the event here.
    if (event->button != 1) return false;
    cadixGo(*this, CadixModule::project, {.section = overviewSection(CadixModule::project), .projectId = projectId_});
    return true;
  });
  auto* card =
      Gtk::make_managed<CadixCard>(*body, CadixCardOptions{.title = title_, .leading = leading, .trailing = {open}});
  pack_start(*card, false, false);
  // New GTK 3 widgets start hidden, so each rebuild has to show its fresh children, also when the
  // card itself has long been visible.
  show_all();
}

// Builds the forecast panel: readouts, method selector and, when they apply, the manual row and
// the saving line. The money state must have a value before the call. The forecast need not, as
// its loading and failure are handled here.
Gtk::Widget* ProjectFinanceCard::marginEngine() {
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  box->set_name("margin_engine");
  tessarel::followScreenTheme(*box,
                              [box](const ThemeData& theme) { box->setDecoration(tessarel::dec(theme).cardFilled()); });
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_start(14);
  column->set_margin_end(14);
  column->set_margin_top(12);
  column->set_margin_bottom(12);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*marginThemed("margin_engine_label",
                                 [](const ThemeData& theme) {
                                   return financeEyebrowMarkup(theme, "MARGIN ENGINE", theme.colorScheme.onSurface);
                                 }),
                   true, true);
  head->pack_end(*Gtk::make_managed<CadixChip>("FORECAST", CadixChipVariant::ai), false, false);
  column->pack_start(*head, false, false);
  // Packed before it is filled, so the early return below still hands back a complete panel with
  // its heading and the placeholder. A failed forecast thus leaves the category rows and the
  // contingency block on the card.
  box->pack_start(*column, true, true);

  const auto& forecast = container_.read(cadixFinanceForecastProvider(projectId_));
  Gtk::Widget* placeholder = financeHolderPlaceholder(forecast, "Forecast could not be loaded: ", "Forecast", [this] {
    container_.invalidate(cadixFinanceForecastProvider(projectId_));
  });
  if (placeholder) {
    placeholder->set_margin_top(10);
    column->pack_start(*placeholder, false, false);
    return box;
  }
  const CadixFinanceMoneyState& money = *container_.read(cadixFinanceMoneyStateProvider(projectId_)).value();
  auto* readouts = Gtk::make_managed<Gtk::FlowBox>();
  readouts->set_name("margin_readouts");
  readouts->set_selection_mode(Gtk::SELECTION_NONE);
  readouts->set_column_spacing(26);
  readouts->set_row_spacing(12);
  readouts->set_margin_top(10);
  // At most five readouts share a line, and a narrower card wraps them sooner.
  readouts->set_max_children_per_line(5);
  for (const ForecastReadout& readout : forecastReadouts(*forecast.value(), money)) {
    auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    cell->set_name("margin_readout");
    // Copied because the list of readouts is a temporary that ends with the loop, while the labels
    // still need the text at the next theme change.
    const std::string label = readout.label;
    const std::string value = readout.value;
    const ReadoutTone tone = readout.tone;
    cell->pack_start(*marginThemed("margin_readout_label",
                                   [label](const ThemeData& theme) {
                                     return financeEyebrowMarkup(theme, label, theme.colorScheme.onSurfaceVariant);
                                   }),
                     false, false);
    cell->pack_start(*marginThemed("margin_readout_value",
                                   [value, tone](const ThemeData& theme) {
                                     return financeTextMarkup(value, readoutColor(theme, tone),
                                                              theme.textTheme.titleLarge.fontSize, 600);
                                   }),
                     false, false);
    readouts->add(*cell);
  }
  column->pack_start(*readouts, false, false);

  const std::optional<CadixFinanceForecastMethod> saved = forecast.value()->method;
  // The controller picks the method to display, given the saved one, which may be absent. The
  // selector and the manual row both follow this result, so they agree with each other even where
  // it differs from the saved value.
  const CadixFinanceForecastMethod shown = method_->shown(saved);
  std::vector<std::string> labels;
  for (const char* label : forecastMethodShortLabels()) labels.emplace_back(label);
  // The position in labels is the contract: forecastMethodIndex must count in the same order as
  // the short labels, and a click on the third segment passes 2 to choose. The lambda copies
  // saved, so it does not depend on the forecast reference still being valid.
  auto* control = Gtk::make_managed<CadixSegmentedControl>(
      labels, forecastMethodIndex(shown), [this, saved](int index) { (void)method_->choose(index, saved); });
  control->set_name("margin_method");
  // Locked while a save runs, so a second choice cannot be started from here. The rebuild that
  // follows the controller's next change sets it afresh.
  control->set_sensitive(!method_->saving());
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Lets the segments scroll sideways in a narrow card. Without it the full width of the control
  // would become the card's minimum width.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_propagate_natural_height(true);
  scroller->add(*control);
  scroller->set_margin_top(14);
  column->pack_start(*scroller, false, false);

  if (shown == CadixFinanceForecastMethod::manual) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    row->set_name("margin_manual_row");
    row->set_margin_top(12);
    // The current forecast figure serves as the example, formatted with the project's own scale
    // and symbol. It is only a placeholder: an untouched entry still passes empty text to
    // applyManual.
    manual_.set_placeholder_text("Manual forecast, e.g. " +
                                 cadixMoneyExact(forecast.value()->eac, money.displayScale, money.currencySymbol));
    row->pack_start(manual_, false, false);
    // The text is read at the click, not when the button is built, and is handed over as typed, so
    // interpreting it is left to the controller.
    auto* set = Gtk::make_managed<CadixButton>(
        "Set manual forecast", [this] { (void)method_->applyManual(manual_.get_text()); },
        CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !method_->saving()});
    set->set_name("margin_manual_set");
    row->pack_start(*set, false, false);
    column->pack_start(*row, false, false);
  }
  if (method_->saving()) {
    Gtk::Label* savingLine = marginThemed("margin_saving", [](const ThemeData& theme) {
      return financeTextMarkup("Saving forecast method\u2026", theme.colorScheme.onSurfaceVariant,
                               theme.textTheme.bodySmall.fontSize);
    });
    savingLine->set_margin_top(10);
    column->pack_start(*savingLine, false, false);
  }
  return box;
}

}  // namespace cadix
