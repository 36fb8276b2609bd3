/*
 * Builds the filter controls of the reports hub and reports what the user picks in two ways.
 * Search and status go out through the callbacks given to the constructor, while the list/card
 * switch writes its provider directly and is set again from that provider. The starting values are
 * put into the entry and the combo box before their signals are connected, so building the bar
 * calls neither callback. The three controls are made first and packed last, which lets both
 * layouts share them.
 */
#include "app/screens/reports/reports_filter_bar.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/searchentry.h>

#include "app/services/providers/report_controller.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/widgets/segmented_choice.h"

namespace tessarel {
namespace {

constexpr int kStatusWidth = 200;

}  // namespace

ReportsFilterBar::ReportsFilterBar(platform::ProviderContainer& container, const std::string& searchText,
                                   ReportStatusFilter statusFilter, bool oneRow,
                                   std::function<void(std::string)> onSearchChanged,
                                   std::function<void(ReportStatusFilter)> onStatusChanged)
    : Gtk::Box(oneRow ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("reports_hub_filter_bar");
  auto* search = Gtk::make_managed<Gtk::SearchEntry>();
  search->set_name("reports_hub_search_field");
  search->set_placeholder_text("Search reports...");
  search->set_text(searchText);
  search->signal_changed().connect(
      [search, onSearchChanged = std::move(onSearchChanged)] { onSearchChanged(search->get_text()); });

  auto* status = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* caption = Gtk::make_managed<Gtk::Label>("Status");
  status->pack_start(*caption, false, false);
  auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
  choice->set_name("reports_hub_status_filter");
  for (const ReportStatusFilter filter : reportStatusFilters()) choice->append(reportStatusFilterLabel(filter));
  // The enum's value is used as the row number, so the filters must be listed in the order of the
  // enum's values; otherwise the box would open on the wrong row.
  choice->set_active(static_cast<int>(statusFilter));
  choice->signal_changed().connect([choice, onStatusChanged = std::move(onStatusChanged)] {
    const int index = choice->get_active_row_number();
    const auto filters = reportStatusFilters();
    // GTK gives -1 when no row is active. That, and an index past the end, becomes `all`, so the
    // list is never read out of range.
    onStatusChanged(index < 0 || index >= static_cast<int>(filters.size()) ? ReportStatusFilter::all
                                                                           : filters[static_cast<std::size_t>(index)]);
  });
  status->pack_start(*choice, true, true);

  auto* toggle = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{{"reports_hub_view_mode_list", "☰", "", "List view"},
                                            {"reports_hub_view_mode_grid", "▦", "", "Card view"}},
      false, [&container](int index) {
        container.notifier(reportsViewModeProvider)
            .setState(index == 0 ? ReportsViewMode::list : ReportsViewMode::grid);
      });
  toggle->set_name("reports_hub_view_mode_toggle");
  platform::bindProvider(*toggle, container, reportsViewModeProvider, [toggle](const ReportsViewMode& mode) {
    // The provider decides what is shown as selected, so a mode set elsewhere moves the switch
    // too. Index 0 is the list, as in the segments above.
    toggle->setSelected(mode == ReportsViewMode::list ? 0 : 1);
  });

  if (oneRow) {
    pack_start(*search, true, true);
    status->set_size_request(kStatusWidth, -1);
    pack_start(*status, false, false);
    pack_start(*toggle, false, false);
    return;
  }
  // The narrow layout: the search gets a line of its own, and the status takes the width that the
  // switch leaves beside it.
  pack_start(*search, false, true);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->pack_start(*status, true, true);
  row->pack_start(*toggle, false, false);
  pack_start(*row, false, true);
}

}  // namespace tessarel
