/*
 * Draws the supplier coverage card from a summary kept in the widget, discarding the old children
 * and building new ones whenever what it shows changes. Data comes in through show(), while theme
 * changes, width changes, the show-all toggle and a running refresh ask for the same rebuild().
 * Widgets are not updated in place, so state that must outlast a redraw lives in members. Handlers
 * that would destroy the widget they run in put the work off through runLater on scope_. The
 * refresh coroutine brackets the caller's reload with two rebuilds, one to show the spinner and
 * one to remove it.
 */
#include "app/screens/settings/tabs/calibration_supplier_coverage.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "app/services/rate_book/rate_book_presentation.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Serves as both the row limit and the threshold for the toggle. With 7 suppliers the card shows 5
// rows and "Show all 7 suppliers", then 7 rows and "Show fewer"; with exactly 5 it shows all of
// them and no toggle.
constexpr std::size_t kFirstSuppliers = 5;
constexpr int kSameRowWidth = 480;

// Wrapping lets a long supplier name or sentence grow downwards instead of forcing the card wider.
Gtk::Label* line(const std::string& text, ExportTextRole role, const std::string& name = {}) {
  Gtk::Label* label = makeExportText(text, role, name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

}  // namespace

// The reload is stored here and called by runRefresh(). Until show() brings a summary, a rebuild
// leaves the card empty, so an early theme callback draws nothing.
CalibrationSupplierCoverage::CalibrationSupplierCoverage(std::function<platform::Future<void>()> refresh)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), refresh_(std::move(refresh)) {
  set_name("supplier_coverage");
  // The card paints its own surface, so it is built again in every new theme, whoever hosts it.
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
  // Acts only when the width crosses the limit: going from 500 to 479 flips sameRow_ to false,
  // going on to 300 changes nothing. The flag is recorded even without an attribute callback, so a
  // button that appears later is placed correctly; the redraw is skipped then because nothing else
  // depends on the width.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const bool sameRow = allocation.get_width() >= kSameRowWidth;
    if (sameRow == sameRow_) return;
    sameRow_ = sameRow;
    // Never inside the allocation itself.
    if (attribute_) platform::runLater(scope_, [this] { rebuild(); });
  });
}

void CalibrationSupplierCoverage::show(const std::optional<RateBookSupplierSummary>& summary,
                                       std::function<void()> attribute) {
  // The tab hands the summary in on each of its redraws; the card only changes with what it shows.
  const bool same = summary == summary_ && static_cast<bool>(attribute) == static_cast<bool>(attribute_);
  // Both members are replaced even when nothing visible changed. Two std::function objects cannot
  // be compared, so only the presence of the callback counts above, and the button already on
  // screen reaches the newest one because its handler reads attribute_ when it runs.
  summary_ = summary;
  attribute_ = std::move(attribute);
  if (!same) rebuild();
}

void CalibrationSupplierCoverage::rebuild() {
  // The old card goes before the early return, so a summary that disappears or drops to a total of
  // 0 also clears what was drawn for the previous one.
  discardChildren(*this);
  if (!summary_ || summary_->total == 0) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const AppSemanticColors semantic = AppSemanticColors::forBrightness(theme.brightness);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);

  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*makeColoredIcon("local_shipping", 18, theme.colorScheme.primary), false, false);
  head->pack_start(*line("Supplier coverage", ExportTextRole::heading), true, true);
  auto* refresh = Gtk::make_managed<Gtk::Button>();
  refresh->set_name("supplier-coverage-refresh");
  refresh->set_tooltip_text("Refresh supplier coverage");
  refresh->set_relief(Gtk::RELIEF_NONE);
  refresh->set_sensitive(!refreshing_);
  if (refreshing_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinner->start();
    refresh->add(*spinner);
  } else {
    refresh->add(*makeColoredIcon("refresh", 16, theme.colorScheme.onSurfaceVariant));
  }
  refresh->signal_clicked().connect([this] {
    // The card is drawn again at once, so not from inside the button's own click.
    if (!refreshing_) platform::runLater(scope_, [this] { platform::spawn(scope_, runRefresh(scope_.token(), this)); });
  });
  head->pack_start(*refresh, false, false);
  column->pack_start(*head, false, false);

  column->pack_start(*line(coverageHeadline(*summary_), ExportTextRole::body, "supplier-coverage-headline"), false,
                     false);
  auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // With nothing unattributed the button is left out even when a callback was given, since there
  // is nothing to attribute.
  if (summary_->unattributed == 0) {
    second->pack_start(*makeColoredIcon("check_circle", 16, semantic.emerald), false, false);
    second->pack_start(*line("Every rate is attributed \u2014 supplier-specific searches see the whole book.",
                             ExportTextRole::muted, "supplier-coverage-line"),
                       true, true);
    column->pack_start(*second, false, false);
  } else {
    second->pack_start(*makeColoredIcon("warning_amber", 16, semantic.amber), false, false);
    second->pack_start(
        *line(coverageUnattributedLine(summary_->unattributed), ExportTextRole::body, "supplier-coverage-line"), true,
        true);
    if (attribute_) {
      auto* open = Gtk::make_managed<Gtk::Button>("Attribute them");
      open->set_name("supplier-coverage-open-rates");
      open->set_relief(Gtk::RELIEF_NONE);
      open->signal_clicked().connect([this] {
        platform::runLater(scope_, [this] {
          // Tested again because show() may have taken the callback away between the click and
          // this later turn of the loop; calling an empty std::function would throw.
          if (attribute_) attribute_();
        });
      });
      if (sameRow_) {
        second->pack_start(*open, false, false);
        column->pack_start(*second, false, false);
      } else {
        column->pack_start(*second, false, false);
        open->set_halign(Gtk::ALIGN_START);
        open->set_margin_top(4);
        column->pack_start(*open, false, false);
      }
    } else {
      column->pack_start(*second, false, false);
    }
  }

  if (!summary_->suppliers.empty()) {
    const std::vector<SupplierRateCoverage> ordered = coverageOrder(summary_->suppliers);
    const std::size_t shown = showAll_ ? ordered.size() : std::min(ordered.size(), kFirstSuppliers);
    for (std::size_t i = 0; i < shown; ++i) {
      const SupplierRateCoverage& supplier = ordered[i];
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("supplier-coverage-row-" + supplier.supplierId);
      if (supplier.preferred) row->pack_start(*makeColoredIcon("star", 14, theme.colorScheme.primary), false, false);
      auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      // A name that is blank after trimming counts as missing, so the row still has something to
      // read.
      const std::string_view name = trimText(supplier.supplierName);
      names->pack_start(*line(name.empty() ? "Unnamed supplier" : std::string(name), ExportTextRole::body), false,
                        false);
      const std::string detail = coverageDetail(supplier);
      if (!detail.empty()) names->pack_start(*line(detail, ExportTextRole::muted), false, false);
      row->pack_start(*names, true, true);
      TextStyle bold;
      // A supplier without rates stands out by colour, not weight: a count of 0 is amber at weight
      // 400, a count of 12 is in the normal text colour at 700.
      bold.fontWeight = supplier.count == 0 ? 400 : 700;
      row->pack_start(*makeStyledLabel(coverageCount(supplier.count), bold,
                                       supplier.count == 0 ? semantic.amber : theme.colorScheme.onSurface,
                                       "supplier-coverage-count-" + supplier.supplierId),
                      false, false);
      column->pack_start(*row, false, false);
    }
    if (ordered.size() > kFirstSuppliers) {
      auto* toggle = Gtk::make_managed<Gtk::Button>(
          showAll_ ? "Show fewer" : "Show all " + std::to_string(ordered.size()) + " suppliers");
      toggle->set_name("supplier-coverage-toggle");
      toggle->set_relief(Gtk::RELIEF_NONE);
      toggle->set_halign(Gtk::ALIGN_START);
      toggle->signal_clicked().connect([this] {
        // The choice flips at once but the redraw waits, because rebuild() destroys the very
        // button that is emitting this signal.
        showAll_ = !showAll_;
        platform::runLater(scope_, [this] { rebuild(); });
      });
      column->pack_start(*toggle, false, false);
    }
  }

  if (!summary_->sources.empty()) {
    column->pack_start(*line("Where the rates came from", ExportTextRole::label), false, false);
    // Sorts a copy, so summary_ keeps the order it arrived in and show() goes on comparing like
    // with like. The stable sort leaves equal counts in that order: 3, 9, 3 becomes 9, 3, 3 with
    // the earlier 3 still ahead.
    std::vector<RateSourceCount> sources = summary_->sources;
    std::stable_sort(sources.begin(), sources.end(),
                     [](const RateSourceCount& a, const RateSourceCount& b) { return a.count > b.count; });
    auto* chips = Gtk::make_managed<Gtk::FlowBox>();
    chips->set_selection_mode(Gtk::SELECTION_NONE);
    chips->set_max_children_per_line(8);
    for (const RateSourceCount& source : sources) {
      auto* chip = Gtk::make_managed<Gtk::Label>(source.displayLabel() + " \u00b7 " + std::to_string(source.count));
      chip->set_name("supplier-coverage-source-" + source.source);
      chips->add(*chip);
    }
    column->pack_start(*chips, false, false);
  }
  pack_start(*Gtk::make_managed<ContentCard>(*column, theme, ContentCardOptions{.padding = EdgeInsets::all(16)}), false,
             false);
  // Newly created GTK 3 widgets start hidden, so each rebuild has to show its children again.
  show_all();
}

platform::Future<void> CalibrationSupplierCoverage::runRefresh(platform::CancellationToken owner,
                                                               CalibrationSupplierCoverage* self) {
  self->refreshing_ = true;
  self->rebuild();
  try {
    // The call sits inside the try as well as the await, so a reload that throws before returning
    // its future still ends the spinner.
    platform::Future<void> running = self->refresh_();
    co_await running;
  } catch (...) {
    // The tab reports its own load failures; the card only stops spinning.
  }
  // The card may have been destroyed during the await. The token is a copy held by the coroutine,
  // so it can be asked first; self must not be touched once it is cancelled.
  if (owner.isCancelled()) co_return;
  self->refreshing_ = false;
  self->rebuild();
}

}  // namespace tessarel
