/*
 * Builds the top of the reports hub from segmented selectors, labels and an optional refresh
 * button. Neither class keeps any state: the constructor is given the current view or scope, marks
 * it, and passes later choices to the caller's callback. Segment positions carry the meaning, so
 * the order of the segments, the index given to the callback and the index marked as selected must
 * change together.
 */
#include "app/screens/reports/reports_hub_header.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "app/screens/reports/report_view_parts.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr int kSelectorWidth = 320;

// Shared by both layouts of the header, which differ only in how they size and place the result.
// Segment 1 is the templates, and another index falls to the reports, both when marking and when
// reporting a choice.
Gtk::Widget* viewSelector(ReportsHubView view, std::function<void(ReportsHubView)> onSelectView) {
  auto* selector = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{{"reports_hub_view_reports", "▤", "Reports", ""},
                                            {"reports_hub_view_templates", "◧", "Templates", ""}},
      false, [onSelectView = std::move(onSelectView)](int index) {
        onSelectView(index == 1 ? ReportsHubView::templates : ReportsHubView::reports);
      });
  selector->set_name("reports_hub_view_selector");
  selector->setSelected(view == ReportsHubView::templates ? 1 : 0);
  return selector;
}

Gtk::Label* headerLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  return makeReportLabel(text, style, color, {.name = name});
}

}  // namespace

ReportsHubHeader::ReportsHubHeader(ReportsHubView view, bool compact, std::function<void(ReportsHubView)> onSelectView,
                                   std::function<void()> onRefresh)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("reports_hub_header");
  Gtk::Widget* selector = viewSelector(view, std::move(onSelectView));
  // The compact form ends here, so neither the title nor the refresh button is built and
  // `onRefresh` goes unused.
  if (compact) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    row->set_name("reports_hub_compact_header");
    selector->set_hexpand(true);
    row->pack_start(*selector, false, true);
    pack_start(*row, false, true);
    return;
  }
  // The labels take their colours from the theme that is current at construction.
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  texts->pack_start(
      *headerLabel("Reports", theme.textTheme.headlineSmall, theme.colorScheme.onSurface, "reports_hub_title"), false,
      false);
  texts->pack_start(
      *headerLabel("View and manage generated reports and reusable templates.", theme.textTheme.bodyMedium,
                   theme.colorScheme.onSurfaceVariant, "reports_hub_subtitle"),
      false, false);
  titleRow->pack_start(*texts, true, true);
  // An empty function means the caller offers no refresh, so the button is left out rather than
  // shown without an effect.
  if (onRefresh) {
    auto* refresh = Gtk::make_managed<Gtk::Button>();
    refresh->set_name("reports_hub_refresh_button");
    nameIconControl(*refresh, "Refresh reports");
    refresh->set_relief(Gtk::RELIEF_NONE);
    // Keeps the button level with the title; by default it would stretch over the height of both
    // text lines.
    refresh->set_valign(Gtk::ALIGN_START);
    refresh->add(*makeMaterialIcon("refresh", 20));
    refresh->signal_clicked().connect([onRefresh = std::move(onRefresh)] { onRefresh(); });
    titleRow->pack_start(*refresh, false, false);
  }
  pack_start(*titleRow, false, false);
  selector->set_size_request(kSelectorWidth, -1);
  // The size request is only a minimum, and a vertical box stretches its children across; aligning
  // to the start holds the selector near that width.
  selector->set_halign(Gtk::ALIGN_START);
  pack_start(*selector, false, false);
}

ReportsScopeSelector::ReportsScopeSelector(ReportsScope scope, std::function<void(ReportsScope)> onScopeChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  auto* selector = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{{"reports_hub_scope_mine", "●", "My reports", ""},
                                            {"reports_hub_scope_team", "◎", "Team reports", ""}},
      false, [onScopeChanged = std::move(onScopeChanged)](int index) {
        // Index 1 is the team, the second segment above; another index falls to the user's own
        // reports.
        onScopeChanged(index == 1 ? ReportsScope::team : ReportsScope::mine);
      });
  set_name("reports_hub_scope_selector");
  selector->setSelected(scope == ReportsScope::team ? 1 : 0);
  selector->set_hexpand(true);
  pack_start(*selector, false, true);
}

}  // namespace tessarel
