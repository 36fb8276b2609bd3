/*
 * Shows an address search for one project in a modal sheet and closes it once a location is
 * stored. Typed text goes to the search controller, whose notifications make showState rebuild the
 * result area. A click on a row schedules the pick, and the stored result comes back through the
 * same notification, which runs the close callback. The controller is bound before it is given the
 * project, and the first showState comes last, when the controller pointer is set.
 */
#include "hub/features/project_hub/log/site_location_sheet.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <optional>
#include <utility>

#include "hub/features/project_hub/log/diary_markup.h"
#include "hub/providers/site_location_search.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

}  // namespace

// `project` must not be null: its id is read first, to find the controller, and the pointer is
// moved away only later, in the follow call. A project without an id uses an empty one.
SiteLocationSheet::SiteLocationSheet(tessarel::platform::ProviderContainer& container,
                                     std::shared_ptr<tessarel::Assessment> project, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), close_(std::move(close)) {
  set_name("site_location_sheet");
  const std::string projectId = project->id.value_or("");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(16);
  set_margin_bottom(12);
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_xalign(0);
  tessarel::followScreenTheme(*heading, [heading](const ThemeData& theme) {
    heading->set_markup(diaryEyebrowMarkup(theme, "SITE LOCATION", theme.colorScheme.onSurfaceVariant));
  });
  pack_start(*heading, false, false);
  auto* lede = makeMutedDiaryText("Weather on new log entries is recorded for this address.", "site_location_lede");
  lede->set_margin_top(4);
  pack_start(*lede, false, false);
  auto* label = makeMutedDiaryText("Site address", "site_location_query_label");
  label->set_margin_top(12);
  pack_start(*label, false, false);
  query_.set_name("site_location_query");
  query_.set_placeholder_text("Start typing the site address");
  query_.set_icon_from_icon_name("mark-location-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  query_.signal_changed().connect([this] { search_->queryChanged(query_.get_text()); });
  pack_start(query_, false, false);
  results_.set_name("site_location_results");
  results_.set_margin_top(8);
  pack_start(results_, false, false);
  saving_.set_name("site_location_saving");
  saving_.set_margin_top(8);
  saving_.set_size_request(-1, 2);
  // Keeps the show_all that opens the sheet from revealing the bar; its visibility is left to
  // showState alone.
  saving_.set_no_show_all(true);
  pack_start(saving_, false, false);
  // The handler can run during this call, before search_ is assigned. It therefore asks its
  // parameter for the stored flag and skips showState, which reads search_, until the pointer is
  // set. The sheet is still used after `close_` returns, so that callback must not destroy it at
  // once.
  search_ = &tessarel::platform::bindController(*this, container, siteLocationSearchProvider(projectId),
                                                [this](SiteLocationSearch& search) {
                                                  if (search.takeStored() && close_) close_();
                                                  // The first show is the constructor's.
                                                  if (search_) showState();
                                                });
  search_->follow(std::move(project));
  // Focus is taken on mapping because the entry is not yet inside a window while the constructor
  // runs.
  signal_map().connect([this] { query_.grab_focus(); });
  showState();
}

SiteLocationSheet::~SiteLocationSheet() = default;

// Clears the result area and fills it with one of four contents. The order of the tests is the
// priority: a running search hides an older message, and a message hides the no-matches text.
// Without those three, the rows are listed, and an empty result list leaves the area blank.
void SiteLocationSheet::showState() {
  tessarel::discardChildren(results_);
  if (search_->searching()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("site_location_searching");
    spinner->set_size_request(20, 20);
    spinner->set_margin_top(12);
    spinner->set_margin_bottom(12);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->start();
    results_.pack_start(*spinner, false, false);
  } else if (search_->message()) {
    auto* message = makeMutedDiaryText(*search_->message(), "site_location_message");
    message->set_margin_top(8);
    message->set_margin_bottom(8);
    results_.pack_start(*message, false, false);
  } else if (search_->showsNoMatches()) {
    auto* none = makeMutedDiaryText("No matching addresses.", "site_location_no_matches");
    none->set_margin_top(8);
    none->set_margin_bottom(8);
    results_.pack_start(*none, false, false);
  } else {
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    for (const tessarel::Address& address : search_->results()) {
      auto* row = Gtk::make_managed<Gtk::Button>();
      row->set_name("site_location_row_" + address.id);
      row->set_relief(Gtk::RELIEF_NONE);
      auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      content->pack_start(*tessarel::makeMaterialIcon("place", 18), false, false);
      auto* text = Gtk::make_managed<Gtk::Label>(SiteLocationSearch::addressLabel(address));
      text->set_xalign(0);
      text->set_line_wrap(true);
      // The limit of two lines takes effect only with both wrapping and ellipsizing on; a longer
      // address ends in an ellipsis.
      text->set_lines(2);
      text->set_ellipsize(Pango::ELLIPSIZE_END);
      content->pack_start(*text, true, true);
      row->add(*content);
      row->set_sensitive(search_->canPick(address));
      // The pick rebuilds these rows: it runs after the press.
      row->signal_clicked().connect([this, address] {
        // The task holds copies of the controller pointer and the address, so it needs nothing
        // from the row, which may be gone when it runs. It is started in the sheet's scope.
        tessarel::platform::runLater(tessarel::platform::widgetScope(*this),
                                     [search = search_, address] { (void)search->select(address); });
      });
      rows->pack_start(*row, false, false);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Long lists scroll only vertically: the area follows the rows' natural height up to 280
    // pixels and scrolls beyond that.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(280);
    scroller->add(*rows);
    results_.pack_start(*scroller, false, false);
  }
  results_.show_all();
  saving_.set_visible(search_->saving());
  // Saving has no known fraction, so the bar is put in activity mode; each call moves its block by
  // one step.
  if (search_->saving()) saving_.pulse();
}

// The builder holds `container` by reference, so the container must still exist when the sheet is
// built; the project is shared. A stored location completes the dialog with true. That result is
// not read here: the future is only spawned in the scope of `context`.
void showSiteLocationSheet(Gtk::Widget& context, tessarel::platform::ProviderContainer& container,
                           std::shared_ptr<tessarel::Assessment> project) {
  tessarel::OverlayDialogBuilder<bool> builder = [&container, project](tessarel::OverlayDialogComplete<bool> complete) {
    auto sheet = std::make_unique<SiteLocationSheet>(container, project, [complete] { complete(true); });
    sheet->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(sheet));
  };
  tessarel::platform::Future<std::optional<bool>> shown = tessarel::showModalBottomSheet<bool>(
      context, std::move(builder), {.initialFraction = 0.6, .name = "site_location_sheet_frame"});
  tessarel::platform::spawn(tessarel::platform::widgetScope(context), std::move(shown));
}

}  // namespace cadix
