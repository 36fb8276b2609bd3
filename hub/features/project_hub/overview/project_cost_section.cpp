/*
 * Chooses one of three views from an asynchronous money state, once, in the constructor, and packs
 * it below a separator. Only the branch with figures to show calls strip(), which asks the text
 * helpers for a chip and a list of tiles and turns each into a widget. Colours are handed over as
 * callbacks on the theme instead of fixed values, so no colour is settled while the section is
 * being put together.
 */
#include "hub/features/project_hub/overview/project_cost_section.h"

#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <string>
#include <vector>

#include "hub/features/project_hub/overview/cost_strip_texts.h"
#include "hub/features/project_hub/overview/overview_sheet.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

using tessarel::ThemeData;

ProjectCostSection::ProjectCostSection(const tessarel::platform::AsyncValue<CadixFinanceMoneyState>& moneyState,
                                       std::optional<std::int64_t> contractSumCents)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("project_cost_section");
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  Gtk::Widget* content = nullptr;
  // A reload that still holds an earlier value skips the spinner and falls through to the strip,
  // so the figures stay visible while new ones load.
  if (moneyState.isLoading() && !moneyState.hasValue()) {
    content = makeOverviewSpinner("cost_section_loading");
  } else if (moneyState.hasError() && !moneyState.isLoading()) {
    // An error that is no longer being retried wins over a value that may still be held. The text
    // is copied into the theme callback because moneyState is only a reference parameter and the
    // callback can run after the constructor returns.
    const std::string text =
        "Cost state unavailable: " + tessarel::describeException(moneyState.error()->exception).text;
    auto* error = Gtk::make_managed<Gtk::Label>();
    error->set_name("cost_section_error");
    error->set_xalign(0);
    error->set_line_wrap(true);
    tessarel::followScreenTheme(*error, [error, text](const ThemeData& theme) {
      error->set_markup(overviewTextMarkup(text, theme.colorScheme.error, theme.textTheme.bodySmall.fontSize));
    });
    content = error;
  } else {
    content = strip(*moneyState.value(), contractSumCents);
  }
  content->set_margin_top(14);
  pack_start(*content, false, false);
}

Gtk::Widget* ProjectCostSection::strip(const CadixFinanceMoneyState& state,
                                       std::optional<std::int64_t> contractSumCents) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("project_cost_strip");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 9);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_xalign(0);
  tessarel::followScreenTheme(*title, [title](const ThemeData& theme) {
    title->set_markup(
        overviewTextMarkup("Cost position", theme.colorScheme.onSurface, theme.textTheme.titleSmall.fontSize, 700));
  });
  header->pack_start(*title, false, false);
  // Without a chip the header holds the title alone.
  if (const auto chip = costStripChip(state, contractSumCents)) {
    auto* view = Gtk::make_managed<CadixChip>(chip->label, chip->variant);
    view->set_name("cost_strip_chip");
    view->set_valign(Gtk::ALIGN_CENTER);
    header->pack_start(*view, false, false);
  }
  column->pack_start(*header, false, false);

  std::vector<Gtk::Widget*> tiles;
  int index = 0;
  for (const CostTile& tile : costStripTiles(state, contractSumCents)) {
    OverviewThemeColor color;
    // Alert is tested first, so a tile flagged both alert and forecast takes the error colour.
    // With neither flag the colour stays unset. The figure and its bar get the same choice.
    if (tile.alert) {
      color = [](const ThemeData& theme) { return theme.colorScheme.error; };
    } else if (tile.forecast) {
      color = [](const ThemeData& theme) { return tessarel::semanticColors(theme).blue; };
    }
    auto* metric = Gtk::make_managed<OverviewMetric>(OverviewMetricOptions{.label = tile.label,
                                                                           .value = tile.value,
                                                                           .detail = tile.detail,
                                                                           .valueColor = color,
                                                                           .fraction = tile.fraction,
                                                                           .barColor = color});
    // The post-increment numbers the tiles in the order the helper returned them, starting at 0.
    metric->set_name("cost_tile_" + std::to_string(index++));
    tiles.push_back(metric);
  }
  column->pack_start(*Gtk::make_managed<OverviewMetricGrid>(tiles), false, false);
  return column;
}

}  // namespace cadix
