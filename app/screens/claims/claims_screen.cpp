/*
 * Shows the claims of the loaded events page under a search field and a status menu. Provider,
 * filter, theme and width changes do not touch the list directly; they ask rebuildLater_ for a
 * rebuild, and rebuild() then reads the current state and refills area_ from nothing. searchText_
 * and filter_ are the real filter state, and the widgets only mirror them, so the widgets can be
 * recreated without losing a choice. Paging, reloading and creating an assessment go back through
 * the provider, whose change leads to the next rebuild.
 */
#include "app/screens/claims/claims_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/spinner.h>

#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/screens/claims/claim_assessment_button.h"
#include "app/screens/claims/paginated_claims_list.h"
#include "app/services/providers/paginated_events_notifier.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/event.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

using PageValue = platform::AsyncValue<PaginatedEventsResult>;

// In pixels, and a minimum: the column may still grow wider, while the -1 passed beside it leaves
// the height natural.
constexpr int kStatusMenuWidth = 200;

Gtk::Button* outlinedButton(const std::string& name, const std::string& icon, const std::string& label) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*makeMaterialIcon(icon, 18), false, false);
  face->pack_start(*Gtk::make_managed<Gtk::Label>(label), false, false);
  button->add(*face);
  button->set_halign(Gtk::ALIGN_CENTER);
  return button;
}

}  // namespace

ClaimsScreen::ClaimsScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("claims_screen");
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);

  // The holder stays for the life of the screen while its content is swapped, so rebuilt filters
  // return to the same place above the list.
  filtersHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column->pack_start(*filtersHolder_, false, false);
  buildFilters();

  area_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  area_->set_name("claims_area");
  column->pack_start(*area_, true, true);
  pack_start(*Gtk::make_managed<ContentLayout>(*column), true, true);

  // The handler ignores its argument because rebuild() reads the provider itself and so draws the
  // state current at that moment.
  platform::bindProvider(*area_, container_, paginatedEventsProvider,
                         [this](const PageValue&) { rebuildLater_.request(); });
  followScreenTheme(*area_, [this](const ThemeData&) {
    // The first call is the theme it is built in.
    if (!std::exchange(themeFollowed_, true)) return;
    // The filter widgets take theme values when they are built, so a new theme needs new widgets;
    // the list follows through the requested rebuild.
    buildFilters();
    rebuildLater_.request();
  });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    // mobile_ holds the layout last drawn, so a resize asks for work only when it crosses the
    // mobile boundary. The allocations caused by the rebuild itself find the two equal and ask for
    // nothing.
    if (isMobile(*this) != mobile_) rebuildLater_.request();
  });
  // The first fetch waits until after the frame, when the screen and its provider binding are
  // complete.
  platform::runAfterFrame(scope_, [this] { refreshEvents(false); });
  show_all();
}

ClaimsScreen::~ClaimsScreen() = default;

void ClaimsScreen::buildFilters() {
  // Built again in a new theme, showing the same search and status.
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Removes the previous filter widgets, so filters_, search_ and status_ must not be used until
  // they are assigned anew below.
  discardChildren(*filtersHolder_);
  filters_ = Gtk::make_managed<Gtk::Box>(mobile_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 12);
  search_ = Gtk::make_managed<Gtk::SearchEntry>();
  search_->set_name("claims_search");
  search_->set_placeholder_text("Search claims by property, claim number, or event...");
  // Set before the handler is connected, so restoring the text does not count as a user's change.
  search_->set_text(searchText_);
  // Every change counts at once.
  search_->signal_changed().connect([this] {
    // Skips text that is already recorded, which is what keeps clearFilters() from asking for a
    // rebuild through this handler.
    if (searchText_ == search_->get_text().raw()) return;
    searchText_ = search_->get_text();
    rebuildLater_.request();
  });
  filters_->pack_start(*search_, true, true);
  auto* statusColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  statusColumn->pack_start(*makeSingleLineLabel("Status", theme.textTheme.labelSmall,
                                                theme.colorScheme.onSurfaceVariant, "claims_status_label"),
                           false, false);
  status_ = Gtk::make_managed<Gtk::ComboBoxText>();
  status_->set_name("claims_status_menu");
  for (const ClaimStatusOption& option : claimStatusOptions()) {
    status_->append(std::string(option.value), std::string(option.label));
    // The stored filter is selected before the handler below is connected, so no rebuild is
    // requested for it.
    if (option.filter == filter_) status_->set_active_id(std::string(option.value));
  }
  status_->signal_changed().connect([this] {
    const ClaimStatusFilter chosen = claimStatusFilterOf(status_->get_active_id().raw());
    if (chosen == filter_) return;
    filter_ = chosen;
    rebuildLater_.request();
  });
  statusColumn->pack_start(*status_, false, false);
  statusColumn->set_size_request(kStatusMenuWidth, -1);
  filters_->pack_start(*statusColumn, false, false);
  filtersHolder_->pack_start(
      *Gtk::make_managed<AppCard>(*filters_, theme, AppCardOptions{.padding = EdgeInsets::all(16)}), false, false);
  filtersHolder_->show_all();
}

void ClaimsScreen::refreshEvents(bool reload) {
  // Spawned under scope_, which ties the refresh to this screen. The first load passes false;
  // retry, a list refresh and a new assessment pass true.
  platform::spawn(scope_, container_.notifier(paginatedEventsProvider).refresh(reload));
}

void ClaimsScreen::openDetails(const std::shared_ptr<Event>& event) {
  // The event travels along with the location. An event without an id is opened at
  // claimLocation("").
  platform::Navigator::of(*this).go(claimLocation(event->id.value_or("")), event);
}

void ClaimsScreen::clearFilters() {
  // The fields are reset before the widgets. With "roof" in the search, set_text("") fires the
  // change handler, which finds searchText_ already empty and returns; the status handler does the
  // same, leaving the one request at the end.
  searchText_.clear();
  filter_ = ClaimStatusFilter::all;
  search_->set_text("");
  // Selects an entry only if one of the status options has the value "all".
  status_->set_active_id("all");
  rebuildLater_.request();
}

void ClaimsScreen::rebuild() {
  // Measured first, because both the filter row and the list below are laid out from it.
  mobile_ = isMobile(*this);
  // Turns the existing row instead of building a new one, so the search field keeps its focus and
  // cursor when the width changes.
  filters_->set_orientation(mobile_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL);
  discardChildren(*area_);
  const PageValue& state = container_.read(paginatedEventsProvider);
  // Null during a first load, which leads to the spinner. A reload that still has a value keeps
  // its page, so the list stays visible while new data is fetched.
  const PaginatedEventsResult* page = state.isLoading() && !state.hasValue() ? nullptr : state.value();
  // Tested before the page, so an error is shown even when an earlier page is still held in the
  // state.
  if (state.hasError()) {
    auto* column = makeClaimsNote("claims_error", "error", "Error loading claims", state.error()->message(), true);
    auto* retry = outlinedButton("claims_retry_button", "refresh", "Retry");
    retry->signal_clicked().connect([this] { refreshEvents(true); });
    column->pack_start(*retry, false, false);
    area_->pack_start(*column, true, true);
  } else if (!page) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("claims_loading");
    spinner->set_size_request(32, 32);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    area_->pack_start(*spinner, true, true);
  } else {
    // Filters only the events of the loaded page: with 20 events and 3 matches the list shows 3,
    // and matches on other pages are not looked for.
    std::vector<std::shared_ptr<Event>> shown = filterClaims(page->events, searchText_, filter_);
    // A count of zero cannot by itself tell a page without claims from filters that matched
    // nothing, so the search text and the status are passed as well.
    switch (claimsAreaContent(shown.size(), searchText_, filter_)) {
      case ClaimsAreaContent::empty:
        area_->pack_start(*makeClaimsNote("claims_empty", "assignment", "No claims found",
                                          "Claims will appear here when events are created"),
                          true, true);
        break;
      case ClaimsAreaContent::noMatch: {
        auto* column = makeClaimsNote("claims_no_match", "search", "No claims match your filters",
                                      "Try adjusting your search query or status filter");
        auto* clear = outlinedButton("claims_clear_filters", "filter_alt_off", "Clear Filters");
        clear->signal_clicked().connect([this] { clearFilters(); });
        column->pack_start(*clear, false, false);
        area_->pack_start(*column, true, true);
        break;
      }
      case ClaimsAreaContent::list: {
        // These callbacks hold the screen's `this`. The list is a child of area_ and gets its data
        // and actions from here, without access to the provider.
        ClaimsListRequests requests{
            .refresh = [this] { refreshEvents(true); },
            .createAssessmentButton =
                [this](const std::shared_ptr<Event>& event) {
                  // Each button reloads the events after a successful creation, so the list can
                  // reflect the new assessment.
                  return makeClaimAssessmentButton(*this, container_, event, [this] { refreshEvents(true); });
                },
            .viewDetails = [this](const std::shared_ptr<Event>& event) { openDetails(event); },
            .nextPage =
                [this] { platform::spawn(scope_, container_.notifier(paginatedEventsProvider).loadNextPage()); },
            .previousPage =
                [this] { platform::spawn(scope_, container_.notifier(paginatedEventsProvider).loadPreviousPage()); },
        };
        // The list receives a copy of the page with the filtered events, so the page held by the
        // provider keeps its full set.
        area_->pack_start(
            *Gtk::make_managed<PaginatedClaimsList>(page->copyWith(std::move(shown)), mobile_, std::move(requests)),
            true, true);
        break;
      }
    }
  }
  // Widgets start hidden in GTK 3, so what was just packed has to be shown explicitly.
  area_->show_all();
}

}  // namespace tessarel
