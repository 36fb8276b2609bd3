/*
 * Builds the finance overview as three cards in a column: cash, vital signs, and work waiting for
 * a decision. Each card binds its providers and, when one of them or the theme changes, queues a
 * single rebuild that discards its children and builds them again from the container's current
 * state. The rules functions choose texts and tones, and the helpers here turn those into widgets.
 * The chosen cash window is the one piece of state outside the providers: it goes from the control
 * to the view and back into the cash card, which then rebuilds.
 */
#include "hub/features/finance_hub/finance_overview_view.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hub/features/finance_hub/cash_datum_timeline.h"
#include "hub/features/finance_hub/finance_overview_rules.h"
#include "hub/models/cadix_section.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/finance_hub_providers.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

namespace {

namespace platform = tessarel::platform;
using tessarel::Color;
using tessarel::Money;
using tessarel::ThemeData;

// `normal` leaves the switch and shares the last return with any value outside the enum, so there
// is always a colour.
Color toneColor(const ThemeData& theme, FinanceTone tone) {
  const tessarel::AppSemanticColors semantic = tessarel::semanticColors(theme);
  switch (tone) {
    case FinanceTone::error:
      return theme.colorScheme.error;
    case FinanceTone::amber:
      return semantic.amber;
    case FinanceTone::emerald:
      return semantic.emerald;
    case FinanceTone::blue:
      return semantic.blue;
    case FinanceTone::normal:
      break;
  }
  return theme.colorScheme.onSurface;
}

// The label is managed, so the container it is packed into owns and frees it. Callers must pack it
// and must not delete it. The same holds for the other widgets the helpers here return.
Gtk::Label* label(const std::string& name) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_name(name);
  made->set_xalign(0);
  return made;
}

Gtk::Widget* spinner(int height, const std::string& name) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_name(name);
  // Reserves the height while loading, so the card does not collapse to the size of the spinner;
  // -1 leaves the width to the layout.
  box->set_size_request(-1, height);
  auto* spin = Gtk::make_managed<Gtk::Spinner>();
  spin->set_halign(Gtk::ALIGN_CENTER);
  spin->set_valign(Gtk::ALIGN_CENTER);
  spin->start();
  box->pack_start(*spin, true, true);
  return box;
}

// "Failed to load …: error" with a Retry, as every card of the overview shows a failed source.
Gtk::Widget* failure(const ThemeData& theme, const std::string& name, const std::string& text,
                     std::function<void()> retry) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* message = label(name);
  message->set_line_wrap(true);
  message->set_markup(financeTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize));
  row->pack_start(*message, false, false);
  auto* button = Gtk::make_managed<CadixButton>("Retry", std::move(retry));
  // The button's name derives from the message's: "finance_cash_error" gives
  // "finance_cash_error_retry". Renaming a message renames its button as well.
  button->set_name(name + "_retry");
  button->set_halign(Gtk::ALIGN_START);
  row->pack_start(*button, false, false);
  return row;
}

// A card that rebuilds its body once per turn after any of its sources or the theme changes. Subclasses bind
// their providers and fill the body.
class OverviewCard : public Gtk::Box {
 public:
  // The follower only queues a rebuild and never builds directly. That matters here, because
  // `build` is pure virtual and cannot be called while the base class is still being constructed.
  explicit OverviewCard(platform::ProviderContainer& container)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
    tessarel::followScreenTheme(*this, [this](const ThemeData&) { scheduleRebuild(); });
  }
  // Cancels a rebuild that is still queued, since its callback captures `this` and would otherwise
  // run on a destroyed card.
  ~OverviewCard() override { lifetime_.cancel(); }

  // The first call in a turn queues the work and later ones return at once, so three providers
  // changing together cost one rebuild.
  void scheduleRebuild() {
    if (pending_) return;
    pending_ = true;
    platform::runLater(lifetime_, [this] {
      // Cleared before building, so a change that arrives during `build` queues another pass and
      // is not lost.
      pending_ = false;
      // All widgets of the previous build go here. A subclass must therefore keep no pointer to
      // them in its fields, and anything that has to survive, such as the chosen window, belongs
      // in the card itself.
      tessarel::discardChildren(*this);
      const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
      Gtk::Widget* card = build(theme);
      pack_start(*card, false, false);
      show_all();
    });
  }

 protected:
  template <class P>
  void watch(const P& provider) {
    // The value handed over is ignored, because `build` reads its sources again from the
    // container. A provider that `build` reads but nobody watches would leave the card stale when
    // it changes.
    platform::bindProvider(*this, container_, provider, [this](const typename P::Value&) { scheduleRebuild(); });
  }

  // A managed card for the current state.
  virtual Gtk::Widget* build(const ThemeData& theme) = 0;

  // Held by reference, so the container must outlive the card: rebuilds and Retry handlers use it
  // long after construction.
  platform::ProviderContainer& container_;

 private:
  platform::CancellationScope lifetime_;
  bool pending_ = false;
};

Gtk::Widget* card(Gtk::Widget& body, std::string title, std::vector<Gtk::Widget*> leading, const std::string& name) {
  auto* made = Gtk::make_managed<CadixCard>(body, CadixCardOptions{.title = std::move(title), .leading = leading});
  made->set_name(name);
  return made;
}

// A 5-high track in the outline-variant colour, filled from the left by the fraction clamped to 0..1.
class TrioTrack : public Gtk::DrawingArea {
 public:
  TrioTrack(Color track, Color fill, double fraction)
      : track_(track), fill_(fill), fraction_(std::clamp(fraction, 0.0, 1.0)) {
    set_name("finance_trio_track");
    set_size_request(-1, 5);
    set_valign(Gtk::ALIGN_CENTER);
  }

  [[nodiscard]] double fraction() const { return fraction_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    // Both bars start at x 0 and the fill is painted over the track. At a width of 200 and a
    // fraction of 0.25 the track covers 200 and the fill the first 50; at 0 only the track is
    // drawn.
    const auto bar = [&cr, height](double w, Color color) {
      cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
      cr->rectangle(0, 0, w, height);
      cr->fill();
    };
    bar(width, track_);
    if (fraction_ > 0) bar(width * fraction_, fill_);
    return true;
  }

 private:
  Color track_;
  Color fill_;
  double fraction_;
};

Gtk::Widget* trioBarRow(const ThemeData& theme, const std::string& text, std::int64_t amount, double fraction,
                        Color color, std::string_view currency) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // The name comes from the visible text, so "IN" gives "finance_trio_in"; changing the text
  // changes the widget's name too.
  row->set_name("finance_trio_" + tessarel::lowerText(text));
  auto* name = label("finance_trio_label");
  // The minimum widths here and on the amount are the same in both rows, so the two tracks start
  // and end together and their lengths can be compared.
  name->set_size_request(34, -1);
  name->set_markup(financeEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant));
  row->pack_start(*name, false, false);
  auto* track = Gtk::make_managed<TrioTrack>(theme.colorScheme.outlineVariant, color, fraction);
  row->pack_start(*track, true, true);
  auto* value = label("finance_trio_amount");
  value->set_size_request(110, -1);
  value->set_xalign(1);
  value->set_margin_start(8);
  value->set_markup(financeMonoMarkup(Money::format(amount, currency),
                                      theme.colorScheme.onSurface.withOpacity(0.7).over(theme.colorScheme.surface),
                                      11.5, 500));
  row->pack_start(*value, false, false);
  return row;
}

Gtk::Widget* windowTrio(const ThemeData& theme, const CashWindowTrio& trio, std::string_view currency) {
  const FinanceTrioLook look = financeTrioLook(trio, currency);
  // Five parts of the width for the bars, two for the net, 16 apart.
  auto* row = Gtk::make_managed<Gtk::Grid>();
  row->set_name("finance_trio");
  // Equal columns are what turn the spans 5 and 2 into shares of the width. At a width of 796 the
  // six gaps take 96 and each column gets 100, so the bars get 5 * 100 + 4 * 16 = 564 and the net
  // 2 * 100 + 16 = 216.
  row->set_column_homogeneous(true);
  row->set_column_spacing(16);
  auto* bars = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  bars->set_valign(Gtk::ALIGN_CENTER);
  bars->pack_start(*trioBarRow(theme, "IN", trio.inflow, look.inFraction, toneColor(theme, look.inTone), currency),
                   false, false);
  bars->pack_start(*trioBarRow(theme, "OUT", trio.outflow, look.outFraction, toneColor(theme, look.outTone), currency),
                   false, false);
  row->attach(*bars, 0, 0, 5, 1);
  auto* netColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* heading = label("finance_trio_net_label");
  heading->set_markup(financeEyebrowMarkup(theme, "NET", theme.colorScheme.onSurfaceVariant));
  netColumn->pack_start(*heading, false, false);
  auto* net = label("finance_trio_net");
  net->set_markup(financeMonoMarkup(look.netText, toneColor(theme, look.netTone), 18, 600));
  netColumn->pack_start(*net, false, false);
  netColumn->set_margin_start(12);
  netColumn->set_margin_end(12);
  netColumn->set_margin_top(8);
  netColumn->set_margin_bottom(8);
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(
      tessarel::BoxDecoration{.border = tessarel::BoxBorder{.color = theme.colorScheme.outlineVariant, .width = 1},
                              .radius = tessarel::BorderRadius::circular(8)});
  box->pack_start(*netColumn, true, true);
  row->attach(*box, 5, 0, 2, 1);
  return row;
}

}  // namespace

// The cash position, the cash line and the window totals; one error for either source, with one Retry for both.
class FinanceCashDatumCard : public OverviewCard {
 public:
  FinanceCashDatumCard(platform::ProviderContainer& container, OverviewCashWindow window,
                       std::function<void(OverviewCashWindow)> onWindow)
      : OverviewCard(container), window_(window), onWindow_(std::move(onWindow)) {
    set_name("finance_cash_datum_card");
    // The currency is watched as well, since the amounts are formatted during the build and would
    // otherwise keep the old code.
    watch(cadixCompanyCurrencyProvider);
    watch(cadixFinanceCommandCenterProvider);
    watch(cadixFinanceCompanyCashflowProvider);
  }

  // Does not report back through `onWindow_`, so the view can call it from that very callback
  // without a loop. The bars change on the queued rebuild, not on return.
  void setWindow(OverviewCashWindow window) {
    window_ = window;
    scheduleRebuild();
  }

 private:
  Gtk::Widget* build(const ThemeData& theme) override {
    const auto& center = container_.read(cadixFinanceCommandCenterProvider);
    const auto& cashflow = container_.read(cadixFinanceCompanyCashflowProvider);
    const FinanceCashCardPhase phase = financeCashCardPhase(center, cashflow);
    if (phase.kind == FinanceCashCardPhase::Kind::failed) {
      Gtk::Widget* body = failure(theme, "finance_cash_error", "Failed to load cash data: " + phase.error, [this] {
        // The message shows one error even if both sources failed, the command centre's first.
        // Invalidating both spares the user a second Retry for the other.
        container_.invalidate(cadixFinanceCommandCenterProvider);
        container_.invalidate(cadixFinanceCompanyCashflowProvider);
      });
      return card(*body, "Cash datum", {}, "finance_cash_card");
    }
    if (phase.kind == FinanceCashCardPhase::Kind::loading) {
      return card(*spinner(120, "finance_cash_loading"), "Cash datum", {}, "finance_cash_card");
    }
    // From here on the phase is ready, which means both sources hold a value, so the dereferences
    // below need no check of their own. `buckets` refers to the provider's value and is used only
    // during this build; the timeline takes its own copy.
    const std::string currency = container_.read(cadixCompanyCurrencyProvider);
    const std::vector<CadixFinanceCashflowBucket>& buckets = *cashflow.value();
    // The clock gives milliseconds and the date takes microseconds, hence the factor of 1000. It
    // is read once so that the line's boundary and the window totals are worked out for the same
    // moment, even around midnight or a month's end.
    const tessarel::DateTime now =
        tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
    const std::size_t boundary = cashflowBoundaryIndex(buckets, now);
    const std::optional<CashWindowTrio> trio = cashWindowTrio(buckets, window_, now);

    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* heading = label("finance_cash_position_label");
    heading->set_markup(financeEyebrowMarkup(theme, "CASH POSITION", theme.colorScheme.onSurfaceVariant));
    body->pack_start(*heading, false, false);
    auto* position = label("finance_cash_position");
    position->set_markup(financeMonoMarkup(Money::format(center.value()->cashPosition.value, currency),
                                           theme.colorScheme.onSurface, 34, 600, -0.7));
    body->pack_start(*position, false, false);
    body->pack_start(*Gtk::make_managed<CashDatumTimeline>(buckets, boundary, 148), false, false);

    auto* controls = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    std::vector<std::string> labels;
    for (const OverviewCashWindow window : kOverviewCashWindows) labels.emplace_back(overviewCashWindowLabel(window));
    // The window's enum value serves as the selected index, and the index coming back is looked up
    // in kOverviewCashWindows. The enum's values must therefore number that array's entries in
    // order from 0, or the control would highlight one window and the card show another.
    auto* segments =
        Gtk::make_managed<CadixSegmentedControl>(std::move(labels), static_cast<int>(window_), [this](int index) {
          // Drops an index outside the array, a negative one included, before it is used for the
          // lookup in the deferred call.
          if (index < 0 || index >= static_cast<int>(std::size(kOverviewCashWindows))) return;
          // After this handler: the card is rebuilt, and this control with it.
          platform::runLater(scope(), [this, index] { onWindow_(kOverviewCashWindows[index]); });
        });
    segments->set_name("finance_window_control");
    controls->pack_start(*segments, false, false);
    // Without totals the chips and bars are left out, but the control stays, so the user can still
    // switch to another window.
    if (trio) {
      auto* windowChip = Gtk::make_managed<CadixChip>(trio->label, CadixChipVariant::mute);
      windowChip->set_name("finance_window_label");
      windowChip->set_valign(Gtk::ALIGN_CENTER);
      controls->pack_start(*windowChip, false, false);
      auto* kind = Gtk::make_managed<CadixChip>(trio->includesForecast ? "PART FORECAST" : "ACTUAL",
                                                trio->includesForecast ? CadixChipVariant::ai : CadixChipVariant::set);
      kind->set_name("finance_window_kind");
      kind->set_valign(Gtk::ALIGN_CENTER);
      controls->pack_start(*kind, false, false);
    }
    body->pack_start(*controls, false, false);
    if (trio) body->pack_start(*windowTrio(theme, *trio, currency), false, false);

    // Counts all the buckets behind the line, not just those in the chosen window.
    auto* count =
        Gtk::make_managed<CadixChip>(std::to_string(buckets.size()) + " monthly buckets", CadixChipVariant::mute);
    count->set_name("finance_bucket_count");
    return card(*body, "Cash datum", {count}, "finance_cash_card");
  }

  // Deferred window changes use a scope of this class, because the base keeps its own `lifetime_`
  // private for rebuilds.
  const platform::CancellationScope& scope() { return windowScope_; }

  OverviewCashWindow window_;
  std::function<void(OverviewCashWindow)> onWindow_;
  platform::CancellationScope windowScope_;
};

namespace {

Gtk::Widget* vitalTile(const ThemeData& theme, const FinanceVitalTile& tile) {
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::dec(theme).cardFilled());
  box->set_name("finance_vital_tile");
  box->set_size_request(150, -1);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->set_margin_start(12);
  column->set_margin_end(12);
  column->set_margin_top(10);
  column->set_margin_bottom(10);
  auto* name = label("finance_vital_label");
  name->set_markup(financeEyebrowMarkup(theme, tessarel::upperText(tile.label), theme.colorScheme.onSurfaceVariant));
  column->pack_start(*name, false, false);
  auto* value = label("finance_vital_value");
  value->set_ellipsize(Pango::ELLIPSIZE_END);
  // With ellipsizing on, this keeps a long amount from widening its tile: the label asks for about
  // one character and then fills the width the tile gets, at least 150. The tooltip carries the
  // full label and amount for when the text is cut.
  value->set_max_width_chars(1);
  value->set_single_line_mode(true);
  value->set_markup(financeMonoMarkup(tile.value, toneColor(theme, tile.tone), 16, 600));
  value->set_tooltip_text(tile.label + ": " + tile.value);
  column->pack_start(*value, false, false);
  column->pack_start(*Gtk::make_managed<CadixChip>("ACTUAL", CadixChipVariant::set), false, false);
  box->pack_start(*column, true, true);
  return box;
}

Gtk::Widget* overBudgetChip(const ThemeData& theme, const CadixFinanceOverBudgetProject& project) {
  // A Gtk::Box has no window of its own to receive clicks, so an event box wraps the chip.
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name("finance_over_budget_" + project.id);
  tap->set_tooltip_text("Open " + project.name + " overview");
  auto* tint = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::dec(theme).tintedSurface(theme.colorScheme.error));
  auto* text = label("finance_over_budget_text");
  text->set_margin_start(10);
  text->set_margin_end(10);
  text->set_margin_top(5);
  text->set_margin_bottom(5);
  text->set_markup(financeMonoMarkup(overBudgetChipText(project), theme.colorScheme.error, 10.5, 600));
  tint->pack_start(*text, true, true);
  tap->add(*tint);
  // The handler belongs to `tap`, so the captured pointer is valid whenever it runs. The id is
  // copied, because `project` is a reference into provider data that may be replaced before the
  // click.
  tap->signal_button_release_event().connect([tap, id = project.id](GdkEventButton* event) {
    // Only the primary button navigates; returning false lets the event travel on to the parents.
    if (event->button != 1) return false;
    cadixGo(*tap, CadixModule::project, {.section = overviewSection(CadixModule::project), .projectId = id});
    return true;
  });
  return tap;
}

}  // namespace

namespace {

// Seven vital signs of the year to date and the projects over budget; its own error and Retry.
class VitalSignsCard : public OverviewCard {
 public:
  explicit VitalSignsCard(platform::ProviderContainer& container) : OverviewCard(container) {
    set_name("finance_vital_signs_card");
    watch(cadixCompanyCurrencyProvider);
    watch(cadixFinanceCommandCenterProvider);
  }

 private:
  Gtk::Widget* build(const ThemeData& theme) override {
    const auto& center = container_.read(cadixFinanceCommandCenterProvider);
    auto* chip = Gtk::make_managed<CadixChip>("YTD actuals", CadixChipVariant::set);
    // A source that is loading again does not show its old error. It falls through to the tiles if
    // it still holds a value and to the spinner if not, so Retry gives way to one of those at
    // once.
    if (!center.isLoading() && center.hasError()) {
      Gtk::Widget* body =
          failure(theme, "finance_vitals_error", "Vital signs unavailable: " + center.error()->message(),
                  [this] { container_.invalidate(cadixFinanceCommandCenterProvider); });
      return card(*body, "Vital signs", {chip}, "finance_vitals_card");
    }
    if (!center.hasValue())
      return card(*spinner(80, "finance_vitals_loading"), "Vital signs", {chip}, "finance_vitals_card");
    const std::string currency = container_.read(cadixCompanyCurrencyProvider);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14);
    auto* tiles = Gtk::make_managed<Gtk::FlowBox>();
    tiles->set_name("finance_vital_tiles");
    tiles->set_selection_mode(Gtk::SELECTION_NONE);
    tiles->set_column_spacing(12);
    tiles->set_row_spacing(12);
    tiles->set_homogeneous(false);
    // Seven matches the number of vital signs, so a wide window shows them in one line and a
    // narrower one wraps them.
    tiles->set_max_children_per_line(7);
    for (const FinanceVitalTile& tile : financeVitalTiles(*center.value(), currency)) {
      tiles->add(*vitalTile(theme, tile));
    }
    body->pack_start(*tiles, false, false);
    // The count decides whether the strip appears, and the list supplies its chips; at 0 the
    // heading is left out too.
    if (center.value()->projectsOverBudgetCount > 0) {
      auto* strip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
      strip->set_name("finance_over_budget_strip");
      auto* heading = label("finance_over_budget_heading");
      heading->set_markup(financeEyebrowMarkup(theme, "PROJECTS OVER BUDGET", theme.colorScheme.error));
      strip->pack_start(*heading, false, false);
      auto* chips = Gtk::make_managed<Gtk::FlowBox>();
      chips->set_selection_mode(Gtk::SELECTION_NONE);
      chips->set_column_spacing(8);
      chips->set_row_spacing(8);
      chips->set_max_children_per_line(12);
      for (const CadixFinanceOverBudgetProject& project : center.value()->projectsOverBudget) {
        chips->add(*overBudgetChip(theme, project));
      }
      strip->pack_start(*chips, false, false);
      body->pack_start(*strip, false, false);
    }
    return card(*body, "Vital signs", {chip}, "finance_vitals_card");
  }
};

// The row's parts are named after `name`, as in "finance_awaiting_invoices_state". That last name
// is the same for the chip and the spinner, so the state can be found whichever is shown.
Gtk::Widget* awaitingRow(const ThemeData& theme, const std::string& name, const std::string& text,
                         const std::string& description, const FinanceAwaitingRow& row, std::string_view sectionId) {
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name(name);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->set_margin_top(8);
  line->set_margin_bottom(8);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* heading = label(name + "_label");
  heading->set_markup(financeEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant));
  left->pack_start(*heading, false, false);
  auto* about = label(name + "_description");
  about->set_markup(financeTextMarkup(description, theme.colorScheme.onSurface, theme.textTheme.bodySmall.fontSize));
  left->pack_start(*about, false, false);
  if (row.hint) {
    auto* hint = label(name + "_hint");
    hint->set_markup(financeMonoMarkup(*row.hint, tessarel::semanticColors(theme).amber, 10, 400));
    left->pack_start(*hint, false, false);
  }
  line->pack_start(*left, true, true);
  Gtk::Widget* state = nullptr;
  // The order matters: a failed source has no count either, so testing the count first would show
  // an endless spinner in place of UNAVAILABLE.
  if (row.unavailable) {
    state = Gtk::make_managed<CadixChip>("UNAVAILABLE", CadixChipVariant::warn);
  } else if (!row.count) {
    auto* spin = Gtk::make_managed<Gtk::Spinner>();
    spin->set_size_request(16, 16);
    spin->start();
    state = spin;
  } else {
    // Zero is the good case, with nothing waiting, and takes the ok look; any other count warns.
    state = Gtk::make_managed<CadixChip>(std::to_string(*row.count),
                                         *row.count == 0 ? CadixChipVariant::ok : CadixChipVariant::warn);
  }
  state->set_name(name + "_state");
  state->set_valign(Gtk::ALIGN_CENTER);
  line->pack_start(*state, false, false);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name("go-next-symbolic", Gtk::ICON_SIZE_MENU);
  arrow->set_pixel_size(15);
  line->pack_start(*arrow, false, false);
  tap->add(*line);
  // `sectionId` is a view that need not outlive this call, so the handler keeps a string of its
  // own.
  tap->signal_button_release_event().connect([tap, id = std::string(sectionId)](GdkEventButton* event) {
    if (event->button != 1) return false;
    cadixGo(*tap, CadixModule::finance, {.section = sectionById(CadixModule::finance, id)});
    return true;
  });
  return tap;
}

// The payables inbox and the open proposals, each with its count, or UNAVAILABLE when its source failed.
class AwaitingCard : public OverviewCard {
 public:
  explicit AwaitingCard(platform::ProviderContainer& container) : OverviewCard(container) {
    set_name("finance_awaiting_card");
    watch(cadixFinanceApInboxProvider);
    watch(financeOpenProposalsProvider);
  }

 private:
  // The body is built whatever the state of the sources, as each row shows its own. A failed inbox
  // leaves the proposals' count readable, and the last argument of each row is the id of the
  // section that a click opens.
  Gtk::Widget* build(const ThemeData& theme) override {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    body->pack_start(*awaitingRow(theme, "finance_awaiting_invoices", "SECTION 04 \u2014 INVOICES IN",
                                  "supplier invoices waiting in the AP inbox",
                                  financeInvoicesAwaiting(container_.read(cadixFinanceApInboxProvider)), "invoices"),
                     false, false);
    body->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    body->pack_start(*awaitingRow(theme, "finance_awaiting_intercept", "SECTION 09 \u2014 INTERCEPT",
                                  "open proposals waiting on a decision",
                                  financeInterceptAwaiting(container_.read(financeOpenProposalsProvider)), "intercept"),
                     false, false);
    return card(*body, "Awaiting you", {}, "finance_awaiting");
  }
};

}  // namespace

// `cash_` is a plain pointer to a managed card: the column owns it, and it is kept only so that
// chooseWindow can reach it. The callback captures `this`, which holds because the card lives
// inside this view.
FinanceOverviewView::FinanceOverviewView(platform::ProviderContainer& container) : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("FinanceOverviewView");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  cash_ = Gtk::make_managed<FinanceCashDatumCard>(container, window_,
                                                  [this](OverviewCashWindow window) { chooseWindow(window); });
  column->pack_start(*cash_, false, false);
  column->pack_start(*Gtk::make_managed<VitalSignsCard>(container), false, false);
  column->pack_start(*Gtk::make_managed<AwaitingCard>(container), false, false);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{
      .eyebrow = "Section 01 \u2014 Overview", .title = "Where the money stands", .lede = kLede, .child = column});
  pack_start(*frame, true, true);
  show_all();
}

// Runs from the cash card's deferred callback, after the control's own handler has ended. The
// other two cards do not depend on the window and are left as they are.
void FinanceOverviewView::chooseWindow(OverviewCashWindow window) {
  window_ = window;
  cash_->setWindow(window);
}

}  // namespace cadix
