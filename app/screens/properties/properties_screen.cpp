/*
 * Draws the page at "/properties" from provider values. The constructor makes the fixed widgets
 * once, and `rebuild()` fills them anew whenever a bound list, the selected tab, the theme or the
 * layout changes. Those changes only ask `rebuildLater_` for a redraw, so the widgets are not
 * replaced inside the signal that caused it. Each redraw first chooses between a spinner or
 * failure and the tabs with the current list. Filter choices go to the providers and come back
 * through the bindings, while dialogs and page loads are spawned on `scope_`.
 */
#include "app/screens/properties/properties_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/popover.h>
#include <gtkmm/spinner.h>

#include <string>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/properties/add_property_dialog.h"
#include "app/screens/properties/property_dialogs.h"
#include "app/screens/properties/property_list_rules.h"
#include "app/screens/properties/property_lists.h"
#include "app/services/providers/paginated_properties_notifier.h"
#include "app/services/providers/properties_notifier.h"
#include "app/services/providers/property_list_filters.h"
#include "app/services/providers/team_properties_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/property.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

using PropertiesValue = platform::AsyncValue<std::vector<std::shared_ptr<Property>>>;
using PageValue = platform::AsyncValue<PaginatedPropertiesResult>;

// Keeps the order of `properties` and shares the objects instead of copying them. Null entries are
// dropped: {residential A, null, commercial B} with `residential` gives {A}.
std::vector<std::shared_ptr<Property>> ofType(const std::vector<std::shared_ptr<Property>>& properties,
                                              PropertyType type) {
  std::vector<std::shared_ptr<Property>> kept;
  for (const auto& property : properties) {
    if (property && property->propertyType == type) kept.push_back(property);
  }
  return kept;
}

// `retry` only has to invalidate the failed provider. The binding on `page_` then asks for the
// rebuild that takes this view away, so the button redraws nothing itself.
Gtk::Widget* failure(const std::string& text, std::function<void()> retry) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn("properties_error");
  column->set_spacing(12);
  column->pack_start(*makeColoredIcon("error", 48, theme.colorScheme.error), false, false);
  auto* message =
      makeStyledLabel(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurface, "properties_error_text");
  message->set_line_wrap(true);
  message->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*message, false, false);
  auto* button = Gtk::make_managed<Gtk::Button>("Retry");
  button->set_name("properties_retry");
  button->set_halign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect(std::move(retry));
  column->pack_start(*button, false, false);
  return column;
}

// A `Gtk::Spinner` stands still until `start()`. It is never stopped: the next rebuild discards it
// with the rest of `body_`.
Gtk::Widget* spinner() {
  auto* spinning = Gtk::make_managed<Gtk::Spinner>();
  spinning->set_name("properties_loading");
  spinning->set_size_request(32, 32);
  spinning->set_halign(Gtk::ALIGN_CENTER);
  spinning->set_valign(Gtk::ALIGN_CENTER);
  spinning->start();
  return spinning;
}

std::string errorText(const platform::AsyncError* error) { return error ? error->message() : std::string(); }

}  // namespace

// The order counts. `buildSearchBar()` packs into `content_`, which has to exist by then, the
// bindings need `page_` and `searchBar_`, and the first draw is requested last, when the pointers
// that `rebuild()` uses are set.
PropertiesScreen::PropertiesScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("properties_screen");
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header_->set_name("properties_header");
  auto* back = makeIconButton("properties_back", "arrow_back", "Back");
  back->signal_clicked().connect([this] { goBack(); });
  header_->pack_start(*back, false, false);
  pack_start(*header_, false, false);

  // `body_` and `content_` share this column, and `rebuild()` shows one of them at a time. As the
  // search bar is hidden and not discarded, a load that blocks the page keeps what was typed.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  buildSearchBar();
  tabs_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  tabs_->set_name("properties_tabs");
  content_->pack_start(*tabs_, false, false);
  page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page_->set_name("properties_page_area");
  content_->pack_start(*page_, true, true);
  column->pack_start(*body_, true, true);
  column->pack_start(*content_, true, true);
  pack_start(*Gtk::make_managed<ContentLayout>(*column), true, true);

  // One generic handler serves providers of different value types, as `rebuild()` reads the values
  // itself. The bindings hang on `page_`, which a rebuild empties but does not replace. The route
  // is bound too, because `publishPageActions()` does nothing while another location is shown and
  // has to run again when this one returns.
  const auto due = [this](const auto&) { rebuildLater_.request(); };
  platform::bindProvider(*page_, container_, propertiesProvider, due);
  platform::bindProvider(*page_, container_, paginatedPropertiesProvider, due);
  platform::bindProvider(*page_, container_, filteredPropertiesProvider, due);
  platform::bindProvider(*page_, container_, recentPropertiesProvider, due);
  platform::bindProvider(*page_, container_, teamPropertiesProvider, due);
  platform::bindProvider(*page_, container_, activeRouteLocationProvider, due);
  // Two comparisons end the loop between widget and provider. A pick of "commercial" sets the
  // provider, and this callback finds that id already active. A change that starts at the provider
  // sets the box, whose own handler then finds the provider equal.
  platform::bindProvider(*searchBar_, container_, propertyTypeFilterProvider, [this](const std::string& value) {
    if (typeFilter_->get_active_id() != value) typeFilter_->set_active_id(value);
  });
  platform::bindProvider(*searchBar_, container_, propertyStatusFilterProvider, [this](const std::string& value) {
    if (statusFilter_->get_active_id() != value) statusFilter_->set_active_id(value);
  });
  followScreenTheme(*page_, [this](const ThemeData&) {
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  // Compared with the layout last drawn, so ordinary resizing redraws nothing. The redraw is
  // requested and not made here, as it would replace children in the middle of their allocation.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (isMobile(*this) != narrow_) rebuildLater_.request();
  });
  show_all();
  rebuildLater_.request();
}

PropertiesScreen::~PropertiesScreen() {
  // The shell's header outlives the screen: its buttons must not reach a screen that is gone.
  container_.notifier(pageActionsProvider(kPropertiesLocation)).setState({});
}

// Called once, from the constructor, so the entry keeps its text, focus and cursor while the lists
// below it are drawn anew.
void PropertiesScreen::buildSearchBar() {
  searchBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  searchBar_->set_name("properties_search_bar");
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("properties_search");
  search_->set_placeholder_text("Search properties...");
  search_->set_icon_from_icon_name("edit-find-symbolic");
  search_->signal_changed().connect(
      [this] { container_.notifier(propertySearchQueryProvider).set(search_->get_text().raw()); });
  searchBar_->pack_start(*search_, true, true);
  typeFilter_ = Gtk::make_managed<Gtk::ComboBoxText>();
  typeFilter_->set_name("properties_type_filter");
  for (const auto& [value, text] : std::vector<std::pair<const char*, const char*>>{{"all", "All Properties"},
                                                                                    {"residential", "Residential"},
                                                                                    {"commercial", "Commercial"},
                                                                                    {"industrial", "Industrial"}}) {
    typeFilter_->append(value, text);
  }
  // Set before `changed` is connected, so taking over the provider's value writes nothing back.
  typeFilter_->set_active_id(container_.read(propertyTypeFilterProvider));
  typeFilter_->signal_changed().connect([this] {
    // The id is empty while no entry is active. That is not a filter value and must not reach the
    // provider.
    const std::string value = typeFilter_->get_active_id().raw();
    if (!value.empty() && value != container_.read(propertyTypeFilterProvider)) {
      container_.notifier(propertyTypeFilterProvider).set(value);
    }
  });
  searchBar_->pack_start(*typeFilter_, false, false);
  statusFilter_ = Gtk::make_managed<Gtk::ComboBoxText>();
  statusFilter_->set_name("properties_status_filter");
  for (const auto& [value, text] :
       std::vector<std::pair<const char*, const char*>>{{"all", "All Statuses"},
                                                        {"active", "Active"},
                                                        {"pending", "Pending Assessment"},
                                                        {"completed", "Assessment Completed"}}) {
    statusFilter_->append(value, text);
  }
  statusFilter_->set_active_id(container_.read(propertyStatusFilterProvider));
  statusFilter_->signal_changed().connect([this] {
    const std::string value = statusFilter_->get_active_id().raw();
    if (!value.empty() && value != container_.read(propertyStatusFilterProvider)) {
      container_.notifier(propertyStatusFilterProvider).set(value);
    }
  });
  searchBar_->pack_start(*statusFilter_, false, false);
  content_->pack_start(*searchBar_, false, false);
}

void PropertiesScreen::rebuild() {
  ++rebuilds_;
  narrow_ = isMobile(*this);
  header_->set_visible(narrow_);
  typeFilter_->set_visible(!narrow_);
  statusFilter_->set_visible(!narrow_);
  // The menu goes first, as it hangs from a widget of the list that is discarded below.
  menu_.reset();
  publishPageActions();

  // The team decides the number of tabs: 5 while it has properties, otherwise 4, also while its
  // provider has no value. If the team empties with index 4 selected, only 0 to 3 remain, so
  // `selected_` is corrected before it indexes `labels`.
  const auto* team = container_.read(teamPropertiesProvider).value();
  const bool showTeam = team && !team->empty();
  const int count = showTeam ? 5 : 4;
  if (count != tabCount_) {
    tabCount_ = count;
    selected_ = tabIndexAfterCountChange(selected_, count);
  }

  discardChildren(*body_);
  const PropertiesValue& all = container_.read(propertiesProvider);
  const PageValue& paged = container_.read(paginatedPropertiesProvider);
  // A spinner blocks only when there is no earlier value, so a reload goes on showing the old
  // lists. A failure blocks even if an older value remains, but no longer once a new load runs.
  // The full list is judged before the page, and both count whichever tab is selected.
  Gtk::Widget* blocking = nullptr;
  if (all.isLoading() && !all.hasValue()) {
    blocking = spinner();
  } else if (all.hasError() && !all.isLoading()) {
    blocking = failure("Error loading properties: " + errorText(all.error()),
                       [this] { container_.invalidate(propertiesProvider); });
  } else if (paged.isLoading() && !paged.hasValue()) {
    blocking = spinner();
  } else if (paged.hasError() && !paged.isLoading()) {
    blocking = failure("Error loading paginated properties: " + errorText(paged.error()),
                       [this] { container_.invalidate(paginatedPropertiesProvider); });
  }
  content_->set_visible(blocking == nullptr);
  body_->set_visible(blocking != nullptr);
  if (blocking) {
    body_->pack_start(*blocking, true, true);
    body_->show_all();
    return;
  }

  discardChildren(*tabs_);
  const auto labels = propertiesTabs(narrow_, showTeam);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto* button = Gtk::make_managed<Gtk::ToggleButton>(labels[i].label);
    button->set_name("properties_tab_" + std::to_string(i));
    // GTK emits `clicked` when `set_active()` changes the state, so the mark is set before the
    // handler is connected. Otherwise drawing the bar would call `selectTab()`.
    button->set_active(static_cast<int>(i) == selected_);
    button->signal_clicked().connect([this, i] { selectTab(static_cast<int>(i)); });
    tabs_->pack_start(*button, !narrow_, !narrow_);
  }

  // The dialog and the page loads are spawned on the screen's `scope_` and not tied to the list
  // widget whose button started them, since the next rebuild discards that widget.
  PropertyListActions actions{
      .open = [this](std::shared_ptr<Property> property) { openProperty(property); },
      .showActions = [this](std::shared_ptr<Property> property, Gtk::Widget& at) { showActions(property, at); },
      .addProperty = [this] { platform::spawn(scope_, showAddPropertyDialog(*this, container_)); },
      .nextPage = [this] { platform::spawn(scope_, container_.notifier(paginatedPropertiesProvider).loadNextPage()); },
      .previousPage =
          [this] { platform::spawn(scope_, container_.notifier(paginatedPropertiesProvider).loadPreviousPage()); },
  };
  discardChildren(*page_);
  Gtk::Widget* list = nullptr;
  const auto& filtered = container_.read(filteredPropertiesProvider);
  const PropertiesTab tab = labels[static_cast<std::size_t>(selected_)].tab;
  // The screen holds the ticks because the list widget is made anew on each rebuild. They are
  // stored by the tab's enumerator, so each tab keeps its own.
  actions.selection = &selections_[static_cast<std::size_t>(tab)];
  switch (tab) {
    case PropertiesTab::all:
      // The backend's pages as they come: the search and the type act on the tabs by type only.
      list = makePaginatedPropertiesList(*paged.value(), narrow_, actions);
      break;
    case PropertiesTab::residential:
      list = makePropertiesList(ofType(filtered, PropertyType::residential), narrow_, actions);
      break;
    case PropertiesTab::commercial:
      list = makePropertiesList(ofType(filtered, PropertyType::commercial), narrow_, actions);
      break;
    case PropertiesTab::recent:
      list = makeRecentPropertiesList(container_.read(recentPropertiesProvider), actions);
      break;
    case PropertiesTab::team:
      // `team` is not null here, as this tab is offered only while `showTeam` is true.
      list = makePropertiesList(*team, narrow_, actions);
      break;
  }
  page_->pack_start(*list, true, true);
  content_->show_all();
  // `show_all()` has just shown the two filters as well, so a narrow layout must hide them again.
  typeFilter_->set_visible(!narrow_);
  statusFilter_->set_visible(!narrow_);
}

void PropertiesScreen::selectTab(int index) {
  if (index == selected_) return;
  selected_ = index;
  rebuildLater_.request();
}

// Publishes functions that make buttons, not the buttons themselves, so each call yields a new
// managed widget. The route is checked on the later turn, by the value it has then.
void PropertiesScreen::publishPageActions() {
  platform::runLater(scope_, [this] {
    if (container_.read(activeRouteLocationProvider) != kPropertiesLocation) return;
    const platform::CancellationToken token = scope_.token();
    const auto button = [this, token](const char* name, const char* icon, const char* label,
                                      std::function<void()> action) -> PageAction {
      return [this, token, name, icon, label, action]() -> Gtk::Widget* {
        auto* made = Gtk::make_managed<Gtk::Button>();
        made->set_name(name);
        nameControl(*made, label);
        auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
        Gtk::Label* glyph = makeMaterialIcon(icon, 16);
        hideIconGlyph(*glyph);
        face->pack_start(*glyph, false, false);
        face->pack_start(*Gtk::make_managed<Gtk::Label>(label), false, false);
        made->add(*face);
        made->get_style_context()->add_class("suggested-action");
        // The button may outlast the screen while `action` uses `this`. The token copied into the
        // handler tells when the screen's scope has ended.
        made->signal_clicked().connect([token, action] {
          if (!token.isCancelled()) action();
        });
        made->show_all();
        return made;
      };
    };
    std::vector<PageAction> actions = {
        button("properties_filter_action", "filter_list", "Filter",
               [this] { platform::spawn(scope_, showPropertyFilterDialog(*this, container_)); }),
        button("properties_add_action", "add", "Add Property",
               [this] { platform::spawn(scope_, showAddPropertyDialog(*this, container_)); }),
    };
    container_.notifier(pageActionsProvider(kPropertiesLocation)).setState(std::move(actions));
  });
}

// Assigning `menu_` destroys the former popover, so there is at most one. The entries hold
// `property` by value, which keeps it alive if the list drops it while the menu is open.
void PropertiesScreen::showActions(std::shared_ptr<Property> property, Gtk::Widget& at) {
  menu_ = std::make_unique<Gtk::Popover>();
  menu_->set_name("property_actions_menu");
  menu_->set_relative_to(at);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  column->set_margin_top(6);
  column->set_margin_bottom(6);
  struct Entry {
    const char* name;
    const char* icon;
    const char* label;
    std::function<void()> action;
  };
  const std::vector<Entry> entries = {
      {"property_action_view", "visibility", "View Details", [this, property] { openProperty(property); }},
      {"property_action_edit", "edit", "Edit Property",
       [this, property] { platform::spawn(scope_, showEditPropertyDialog(*this, container_, property)); }},
      {"property_action_delete", "delete", "Delete Property",
       [this, property] { platform::spawn(scope_, showDeletePropertyDialog(*this, container_, property)); }},
  };
  for (const Entry& entry : entries) {
    auto* item = Gtk::make_managed<Gtk::Button>();
    item->set_name(entry.name);
    item->set_relief(Gtk::RELIEF_NONE);
    auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    face->pack_start(*makeMaterialIcon(entry.icon, 18), false, false);
    face->pack_start(*Gtk::make_managed<Gtk::Label>(entry.label), false, false);
    item->add(*face);
    item->signal_clicked().connect([this, action = entry.action] {
      // At once, not animated: the menu's grab would take the first click of the dialog that follows.
      if (menu_) menu_->hide();
      // After the menu closed: the action may rebuild the list the menu hangs from.
      platform::runLater(scope_, action);
    });
    column->pack_start(*item, false, false);
  }
  menu_->add(*column);
  column->show_all();
  menu_->popup();
}

// A hidden popover stays in `menu_` until the next menu or rebuild, so its visibility is tested as
// well as the pointer.
Gtk::Widget* PropertiesScreen::actionsMenu() { return menu_ && menu_->get_visible() ? menu_.get() : nullptr; }

// A property without an id has no location to go to, so the click does nothing.
void PropertiesScreen::openProperty(const std::shared_ptr<Property>& property) {
  if (!property || !property->id) return;
  platform::Navigator::of(*this).go(propertyLocation(*property->id), property);
}

// With nothing to pop, Back leads to the dashboard.
void PropertiesScreen::goBack() {
  const platform::Navigator navigator = platform::Navigator::of(*this);
  if (navigator.canPop()) {
    navigator.pop();
  } else {
    navigator.go(kDashboardLocation);
  }
}

}  // namespace tessarel
