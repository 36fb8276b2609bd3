/*
 * Builds the dashboard page: figures, a calibration card, tabs, a filter row, one page of
 * assessments with its page buttons, and a version line. The constructor makes the lasting
 * containers once and binds providers to them. Changes to data, filter, tab, theme or width don't
 * redraw at once but request a later build through rebuildLater_ or headerLater_; rebuild() then
 * fills the containers from the providers and the controller. The controller holds the filter, tab
 * and page choices, while syncing_ marks changes the code itself makes to toggles and combo boxes.
 * Work that may outlive the screen is tied to scope_.
 */
#include "app/screens/dashboard/dashboard_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/core/update_notice_controller.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/assessments/widgets/card/assessment_card.h"
#include "app/screens/dashboard/dashboard_changelog_check.h"
#include "app/screens/dashboard/dashboard_search.h"
#include "app/screens/dashboard/dashboard_stat_cards.h"
#include "app/services/dashboard/dashboard_controller.h"
#include "app/services/dashboard/dashboard_menus.h"
#include "app/services/handlers/assessment_creation_controller.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_pagination.h"
#include "app/services/providers/calibration_stage_provider.h"
#include "app/services/providers/dashboard_providers.h"
#include "app/services/providers/team_assessments_notifier.h"
#include "app/widgets/navigation/help_wiki.h"
#include "app/widgets/shared/assessment_creation_button.h"
#include "app/widgets/whats_new_dialog.h"
#include "platform/router/navigator.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

// The round plus of the narrow layouts: it turns 45 degrees in 200 ms while its menu is open, and back.
class FloatingNewButton : public Gtk::Button {
 public:
  static constexpr double kTurnMs = 200;

  // The plus is a separate drawing area inside the button, so that only the drawing turns and the
  // round face stays still.
  FloatingNewButton() {
    set_name("dashboard_fab");
    // The tooltip and the name a screen reader says.
    nameIconControl(*this, "New");
    get_style_context()->add_class("suggested-action");
    get_style_context()->add_class("circular");
    set_size_request(56, 56);
    plus_.set_size_request(24, 24);
    plus_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return draw(cr); });
    add(plus_);
    // The button itself is shown only below the desktop width (no show-all reaches it): its plus is shown now.
    plus_.show();
  }

  [[nodiscard]] double target() const { return target_; }
  // A change of direction in mid-turn starts from the angle reached, not from an end position.
  // Opened at 0 and closed after 100 ms, the plus stands at 22.5 degrees and takes a fresh 200 ms
  // to go back to 0. A call that names the present target returns at once, so closing a menu that
  // another button opened costs nothing.
  void setOpen(bool open) {
    const double to = open ? 45 : 0;
    if (to == target_) return;
    from_ = angle_;
    target_ = to;
    // The start time is left for the next tick to fill in, because only the frame clock's time can
    // be compared with the times step() gets.
    startUs_ = -1;
    // One tick callback at most: if a turn is still running, its callback picks up the new from_,
    // target_ and startUs_ on its next call.
    if (!ticking_) {
      ticking_ = true;
      add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) { return step(clock->get_frame_time()); });
    }
  }

 private:
  // Runs once a frame. The angle is a straight blend by elapsed time: from 0 to 45, 50 ms into the
  // turn gives t = 0.25 and 11.25 degrees. The clamp makes the last frame land exactly on the
  // target even when it comes late.
  bool step(gint64 nowUs) {
    if (startUs_ < 0) startUs_ = nowUs;
    const double t = std::clamp(static_cast<double>(nowUs - startUs_) / (kTurnMs * 1000), 0.0, 1.0);
    angle_ = from_ + (target_ - from_) * t;
    plus_.queue_draw();
    // The value returned tells GTK whether to keep the callback. ticking_ must agree with it, or
    // setOpen() would either add a second callback or wait for one that is gone.
    ticking_ = t < 1;
    return ticking_;
  }
  // Draws two crossing strokes around the middle of the area. Moving the origin there before
  // rotating is what makes the plus turn about its own centre; at 45 degrees it reads as a cross
  // that closes the menu.
  bool draw(const Cairo::RefPtr<Cairo::Context>& cr) {
    const double w = plus_.get_allocated_width();
    const double h = plus_.get_allocated_height();
    // The colour comes from the button's style and state rather than the drawing area's, so the
    // plus follows the button's theme class as well as its hover and disabled looks.
    const Gdk::RGBA ink = get_style_context()->get_color(get_state_flags());
    cr->translate(w / 2, h / 2);
    cr->rotate(angle_ * std::numbers::pi / 180);
    cr->set_source_rgba(ink.get_red(), ink.get_green(), ink.get_blue(), ink.get_alpha());
    cr->set_line_width(2.5);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    // Half the length of a stroke, less 3 pixels for the round caps and the line's thickness. In
    // the 24 pixel area this gives 9, so each stroke is 18 long.
    const double arm = std::min(w, h) / 2 - 3;
    cr->move_to(-arm, 0);
    cr->line_to(arm, 0);
    cr->move_to(0, -arm);
    cr->line_to(0, arm);
    cr->stroke();
    return true;
  }

  Gtk::DrawingArea plus_;
  // Degrees, as are from_ and target_; draw() converts to radians.
  double angle_ = 0;
  double from_ = 0;
  double target_ = 0;
  // Microseconds of the frame clock; negative until the first tick of a turn.
  gint64 startUs_ = -1;
  bool ticking_ = false;
};

namespace {

using Assessments = std::vector<std::shared_ptr<Assessment>>;
using AssessmentsValue = platform::AsyncValue<Assessments>;

// Below this width the two combo boxes give way to the Filters button and the floating plus is
// shown. At 1023 the narrow form applies, at 1024 the wide one.
constexpr int kFilterRowMinWidth = 1024;
constexpr int kFirstAssessmentMaxWidth = 560;

// The look of one figure card. The accent is a function rather than a colour, so that each build
// takes it from the theme in force at that time.
struct StatLook {
  const char* icon;
  Color (*accent)(const AppSemanticColors&);
};
// Indexed by card position: the order must match the contents array in buildStats(), where the
// last place belongs to the working hours.
constexpr StatLook kStatLooks[] = {
    {"assignment", [](const AppSemanticColors& c) { return c.blue; }},
    {"format_list_bulleted", [](const AppSemanticColors& c) { return c.violet; }},
    {"photo_library", [](const AppSemanticColors& c) { return c.amber; }},
    {"schedule", [](const AppSemanticColors& c) { return c.emerald; }},
};

Gtk::Widget* spinner(const std::string& name) {
  auto* spinning = Gtk::make_managed<Gtk::Spinner>();
  spinning->set_name(name);
  spinning->set_size_request(32, 32);
  spinning->set_halign(Gtk::ALIGN_CENTER);
  spinning->set_margin_top(32);
  spinning->start();
  return spinning;
}

// Builds one figure card; the index picks its icon and accent and goes into the widget names, as
// in dashboard_stat_0_value, and must lie within kStatLooks. The compact form has smaller type and
// spacing and leaves out the change line.
Gtk::Widget* statCard(int index, const StatCardContent& content, bool compact, const ThemeData& theme) {
  const ColorScheme& colors = theme.colorScheme;
  const AppSemanticColors semantic = semanticColors(theme);
  const std::string name = "dashboard_stat_" + std::to_string(index);
  auto* card = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = colors.surfaceContainerLowest,
                                                             .border = BoxBorder{colors.outlineVariant, 1},
                                                             .radius = BorderRadius::circular(12)});
  card->set_name(name);
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(compact ? 2 : 6);
  card->property_margin() = 0;
  card->set_hexpand(true);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, compact ? 2 : 6);
  inner->property_margin() = compact ? 10 : 16;
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(*makeColoredIcon(kStatLooks[index].icon, compact ? 16 : 20, kStatLooks[index].accent(semantic)),
                  false, false);
  auto* title = makeSingleLineLabel(content.title, compact ? theme.textTheme.labelSmall : theme.textTheme.labelLarge,
                                    colors.onSurfaceVariant, name + "_title");
  title->set_halign(Gtk::ALIGN_START);
  top->pack_start(*title, true, true);
  inner->pack_start(*top, false, false);
  TextStyle valueStyle = compact ? theme.textTheme.titleLarge : theme.textTheme.headlineSmall;
  valueStyle.fontWeight = 700;
  auto* value = makeStyledLabel(content.value, valueStyle, colors.onSurface, name + "_value");
  value->set_halign(Gtk::ALIGN_START);
  inner->pack_start(*value, false, false);
  // A card without a change text gets no line at all. While loading, the text is shown in a
  // neutral colour and without a trend arrow, since there is no direction to report yet.
  if (!compact && !content.change.empty()) {
    const Color tone = content.positive ? semantic.emerald : colors.error;
    auto* change = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    if (!content.loading) {
      change->pack_start(*makeColoredIcon(content.positive ? "trending_up" : "trending_down", 16, tone), false, false);
    }
    auto* text = makeSingleLineLabel(content.change, theme.textTheme.bodySmall,
                                     content.loading ? colors.onSurfaceVariant : tone, name + "_change");
    change->pack_start(*text, false, false);
    inner->pack_start(*change, false, false);
  }
  card->pack_start(*inner, true, true);
  return card;
}

Gtk::Widget* centredText(const std::string& text, const std::string& name, const ThemeData& theme) {
  auto* label = makeStyledLabel(text, theme.textTheme.bodyLarge, theme.colorScheme.onSurfaceVariant, name);
  label->set_halign(Gtk::ALIGN_CENTER);
  label->set_margin_top(48);
  label->set_margin_bottom(48);
  return label;
}

// Drops the sheet's answer, so that the wait can be spawned as a plain void task. The future is
// taken by value and so lives in the coroutine for as long as it waits.
platform::Future<void> awaitSheet(platform::Future<std::optional<bool>> shown) { co_await shown; }

// What's New after the next frame; false when the screen went before it could show.
struct ShownOnce {
  platform::Completer<bool> done;
  // Whoever holds the last reference decides the moment: if the callback or the coroutine is
  // destroyed without showing the dialog, this still answers the waiting check. It also runs after
  // a successful show, when true has been reported already, so the first completion has to be the
  // one that counts.
  ~ShownOnce() { done.complete(false); }
};

// Both arguments are taken by value because the coroutine can go on after its caller has returned.
// Holding shown in its frame keeps the answer open until the dialog's future completes.
platform::Future<void> presentWhatsNew(Gtk::Widget* screen, std::shared_ptr<ShownOnce> shown, Changelog changes) {
  platform::Future<void> showing = WhatsNewDialog::show(*screen, std::move(changes));
  co_await showing;
  shown->done.complete(true);
}

}  // namespace

DashboardScreen::DashboardScreen(platform::ProviderContainer& container, std::string assetsDir)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assetsDir_(assetsDir.empty() ? bundleAssetPath("").string() : std::move(assetsDir)) {
  set_name("DashboardScreen");
  // buildFilterRow() further down reads the filter through controller_, so this binding has to
  // come before it. Notices are taken out of the controller, then shown as toasts over this
  // screen.
  platform::bindController(*this, container_, dashboardControllerProvider, [this](DashboardController& controller) {
    controller_ = &controller;
    for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
  });

  // Owned by the screen itself: a menu is not packed into the page, so no container would own it.
  // One menu serves both the floating plus and the header's New button.
  newMenu_ = std::make_unique<Gtk::Menu>();
  newMenu_->set_name("dashboard_new_menu");
  newAssessmentItem_ = Gtk::make_managed<Gtk::MenuItem>("New Assessment");
  newAssessmentItem_->set_name("dashboard_new_assessment");
  newAssessmentItem_->signal_activate().connect([this] { pressNewAssessment(); });
  newMenu_->append(*newAssessmentItem_);
  auto* voice = Gtk::make_managed<Gtk::MenuItem>("Voice Recording");
  voice->set_name("dashboard_new_voice_recording");
  voice->signal_activate().connect([this] { platform::Navigator::of(*this).go(kVoiceRecordingLocation); });
  newMenu_->append(*voice);
  newMenu_->show_all();
  // Runs whichever button opened the menu and however it was closed. The plus is made later in the
  // constructor than the menu, hence the test.
  newMenu_->signal_deactivate().connect([this] {
    if (fab_) fab_->setOpen(false);
  });
  // The New menu's creation, one at a time, through whichever dashboard is shown when it opens what it made.
  platform::bindController(*this, container_, assessmentCreationControllerProvider("standalone"),
                           [this](AssessmentCreationController& creation) {
                             // creation_ is still unset only on the first call, so the host that
                             // opens the results is attached once for this screen and not again on
                             // later changes.
                             if (!creation_) creation.attachView(makeAssessmentCreationHost(*this, container_));
                             creation_ = &creation;
                             newAssessmentItem_->set_sensitive(!creation.creating());
                             busyChanged_.emit(creation.creating());
                             // A created assessment reaches the lists through the change hub.
                             for (const AssessmentCreationController::Outcome& outcome : creation.takeOutcomes()) {
                               if (!outcome.success) DashboardController::reportCreationError(outcome.error);
                             }
                           });

  overlay_ = Gtk::make_managed<Gtk::Overlay>();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The page asks no width of the window: a narrower window first clips the grid built for the wider one, until the
  // next turn builds it with fewer columns.
  scroller->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  stats_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  stats_->set_name("dashboard_stats");
  column_->pack_start(*stats_, false, false);
  calibration_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  column_->pack_start(*calibration_, false, false);
  tabs_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  tabs_->set_name("dashboard_tabs");
  column_->pack_start(*tabs_, false, false);
  buildFilterRow();
  list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  list_->set_name("dashboard_list");
  column_->pack_start(*list_, false, false);
  pagination_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pagination_->set_name("dashboard_pagination");
  pagination_->set_halign(Gtk::ALIGN_CENTER);
  column_->pack_start(*pagination_, false, false);
  // Under the My Assessments cards, their empty states included.
  version_ = Gtk::make_managed<Gtk::Label>();
  version_->set_name("dashboard_version");
  version_->set_halign(Gtk::ALIGN_CENTER);
  version_->set_no_show_all(true);
  column_->pack_start(*version_, false, false);
  scroller->add(*Gtk::make_managed<ContentLayout>(*column_));
  overlay_->add(*scroller);
  fab_ = Gtk::make_managed<FloatingNewButton>();
  fab_->set_halign(Gtk::ALIGN_END);
  fab_->set_valign(Gtk::ALIGN_END);
  fab_->property_margin() = 24;
  // show_all() at the end of the constructor must not reveal the plus; rebuild() decides by width
  // whether it is seen.
  fab_->set_no_show_all(true);
  fab_->signal_clicked().connect([this] { openNewMenu(*fab_); });
  overlay_->add_overlay(*fab_);
  pack_start(*overlay_, true, true);

  // These change what the list shows, so they ask for a full rebuild. Requesting it, rather than
  // building here, keeps the cards alive while a provider is still notifying.
  const auto due = [this](const auto&) { rebuildLater_.request(); };
  platform::bindProvider(*list_, container_, allAssessmentsProvider, due);
  platform::bindProvider(*list_, container_, teamAssessmentsProvider, due);
  platform::bindProvider(*list_, container_, assessmentPaginationProvider, due);
  platform::bindProvider(*list_, container_, assessmentsViewModeProvider, due);
  // The figures and the calibration card arrive apart from the list: they leave the cards, and a menu open on one,
  // as they are.
  const auto headerDue = [this](const auto&) { headerLater_.request(); };
  platform::bindProvider(*stats_, container_, dashboardStatsProvider, headerDue);
  platform::bindProvider(*stats_, container_, dashboardWorkingHoursProvider, headerDue);
  platform::bindProvider(*stats_, container_, appVersionProvider, headerDue);
  platform::bindProvider(*calibration_, container_, calibrationStageProvider, headerDue);
  platform::bindProvider(*calibration_, container_, calibrationOnboardingSnoozedProvider, headerDue);
  // Puts the header buttons back when the user returns to this route; other locations are ignored.
  platform::bindProvider(*tabs_, container_, activeRouteLocationProvider, [this](const std::string& location) {
    if (location == kDashboardLocation) publishPageActions();
  });
  followScreenTheme(*this, [this](const ThemeData&) {
    // The first call only sets the flag, as the constructor requests the first build itself. Later
    // calls mean that the theme has changed, and the colours are written into the widgets as they
    // are built, so they need building again.
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  // This also shows combo boxes that buildFilterRow() may have hidden for a narrow width. The
  // rebuild requested below sets their visibility again.
  show_all();
  publishPageActions();
  rebuildLater_.request();
  runChangelogCheck();
}

DashboardScreen::~DashboardScreen() {
  // Comes first, so that tokens held by the header's buttons already read as cancelled while those
  // buttons are being taken away.
  scope_.cancel();
  // The shell's header outlives the screen: its buttons must not reach a screen that is gone.
  container_.notifier(pageActionsProvider(kDashboardLocation)).setState({});
}

double DashboardScreen::floatingPlusTarget() const { return fab_->target(); }

// Sums up the widths that matter to a build: the class comes from the screen's width (0 mobile, 1
// tablet, 2 wider without the sidebar, 3 with it), the column count from the list's own
// allocation. Two equal results mean that a resize needs no rebuild.
DashboardScreen::Layout DashboardScreen::layoutNow() const {
  const double width = screenWidth(*this);
  const int widthClass = isMobileWidth(width) ? 0 : isTabletWidth(width) ? 1 : hasSidebarNavWidth(width) ? 3 : 2;
  return {.widthClass = widthClass, .columns = dashboardGridFor(list_->get_allocated_width()).columns};
}

void DashboardScreen::on_size_allocate(Gtk::Allocation& allocation) {
  // The base class goes first because it gives the children their new sizes, and layoutNow() reads
  // the list's.
  Gtk::Box::on_size_allocate(allocation);
  // Building inside an allocation would lay out again from within it: a new width class is built at a later turn.
  if (layoutNow() != layout_) rebuildLater_.request();
}

// Runs once, from the constructor; afterwards the widgets stay and syncFilterRow() only updates
// them. Keeping the entry across rebuilds is what lets the user go on typing while the list below
// is replaced.
void DashboardScreen::buildFilterRow() {
  filterRow_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  filterRow_->set_name("dashboard_filter_row");
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("dashboard_search");
  search_->set_placeholder_text(kSearchAssessmentsHint);
  search_->set_icon_from_icon_name("edit-find-symbolic");
  // No syncing_ test is needed here, since syncFilterRow() does not write to the entry.
  search_->signal_changed().connect([this] {
    controller_->filter().search = search_->get_text().raw();
    rebuildLater_.request();
  });
  filterRow_->pack_start(*search_, true, true);
  typeFilter_ = Gtk::make_managed<Gtk::ComboBoxText>();
  typeFilter_->set_name("dashboard_type_filter");
  typeFilter_->set_tooltip_text("Assessment Type");
  // Rows are added in the order of assessmentTypeFilters(), so a row number is also an index into
  // that list. The handler below and syncFilterRow() both depend on this.
  for (const AssessmentTypeFilter type : assessmentTypeFilters()) {
    typeFilter_->append(std::string(assessmentTypeFilterLabel(type)));
  }
  typeFilter_->signal_changed().connect([this] {
    const int index = typeFilter_->get_active_row_number();
    // A negative row means that nothing is selected; it must not become an index, where the cast
    // would turn it into a huge number.
    if (syncing_ || index < 0) return;
    controller_->filter().type = assessmentTypeFilters()[static_cast<std::size_t>(index)];
    rebuildLater_.request();
  });
  filterRow_->pack_start(*typeFilter_, false, false);
  statusFilter_ = Gtk::make_managed<Gtk::ComboBoxText>();
  statusFilter_->set_name("dashboard_status_filter");
  statusFilter_->set_tooltip_text("Status");
  for (const StatusFilterGroup group : statusFilterGroups()) {
    statusFilter_->append(std::string(statusFilterGroupLabel(group)));
  }
  // Works as the type filter does, with rows in the order of statusFilterGroups().
  statusFilter_->signal_changed().connect([this] {
    const int index = statusFilter_->get_active_row_number();
    if (syncing_ || index < 0) return;
    controller_->filter().status = statusFilterGroups()[static_cast<std::size_t>(index)];
    rebuildLater_.request();
  });
  filterRow_->pack_start(*statusFilter_, false, false);
  filtersButton_ = Gtk::make_managed<Gtk::Button>();
  filtersButton_->set_name("dashboard_filters_button");
  filtersButton_->set_no_show_all(true);
  filtersButton_->signal_clicked().connect([this] { openFilterSheet(); });
  filterRow_->pack_start(*filtersButton_, false, false);
  viewToggle_ = Gtk::make_managed<Gtk::ToggleButton>();
  viewToggle_->set_name("dashboard_view_toggle");
  // Only the view mode is written. The list is bound to that provider, so the change itself
  // requests the rebuild.
  viewToggle_->signal_toggled().connect([this] {
    if (syncing_) return;
    container_.notifier(assessmentsViewModeProvider)
        .setState(viewToggle_->get_active() ? AssessmentsViewMode::list : AssessmentsViewMode::grid);
  });
  filterRow_->pack_start(*viewToggle_, false, false);
  column_->pack_start(*filterRow_, false, false);
  syncFilterRow();
}

// Brings the row in line with the controller's filter, the view mode and the width. It is called
// on every rebuild and after each choice in the filter sheet, where the combo boxes and the badge
// must follow without a press of their own.
void DashboardScreen::syncFilterRow() {
  // Setting a combo box or toggle fires the same signals as a user's choice; without the flag the
  // handlers would write the values back and request another rebuild. It is a plain flag, cleared
  // at the end here, so a caller must not count on it staying set across this call.
  syncing_ = true;
  const DashboardListFilter& filter = controller_->filter();
  const auto types = assessmentTypeFilters();
  // The position in the list is the row number: a type found third gives 2, which is the third
  // row.
  typeFilter_->set_active(static_cast<int>(std::find(types.begin(), types.end(), filter.type) - types.begin()));
  const auto groups = statusFilterGroups();
  statusFilter_->set_active(static_cast<int>(std::find(groups.begin(), groups.end(), filter.status) - groups.begin()));
  const bool list = container_.read(assessmentsViewModeProvider) == AssessmentsViewMode::list;
  viewToggle_->set_active(list);
  viewToggle_->set_tooltip_text(list ? "Grid view" : "List view");
  viewToggle_->get_accessible()->set_name(list ? "Grid view" : "List view");
  // A button holds a single child, so the old icon has to go before the new one is added. The
  // button itself stays, and with it its handler and focus.
  if (viewToggle_->get_child()) viewToggle_->remove();
  viewToggle_->add(*makeMaterialIcon(list ? "grid_view" : "view_list", 18));
  viewToggle_->show_all();
  if (filtersButton_->get_child()) filtersButton_->remove();
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*makeMaterialIcon("filter_list", 16), false, false);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("Filters"), false, false);
  // The badge appears only when at least one filter is active, so that a narrow layout still tells
  // that the list is reduced although the combo boxes are hidden.
  if (const int active = activeFilterCount(filter); active > 0) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    face->pack_start(*makeTintedPill("", std::to_string(active), theme.colorScheme.primary, theme.textTheme.labelSmall,
                                     "dashboard_filters_badge"),
                     false, false);
  }
  filtersButton_->add(*face);
  face->show_all();
  const bool narrow = screenWidth(*this) < kFilterRowMinWidth;
  typeFilter_->set_visible(!narrow);
  statusFilter_->set_visible(!narrow);
  filtersButton_->set_visible(narrow);
  syncing_ = false;
}

// The order matters. layout_ and columns_ come first because the figures and the grid read them,
// and buildTabs() comes before buildList() because it updates the tab count that decides which
// list is shown. buildStats() has drawn the version line already, but with the old tab count, so
// it is drawn again after the tabs.
void DashboardScreen::rebuild() {
  ++rebuilds_;
  layout_ = layoutNow();
  columns_ = layout_.columns;
  syncFilterRow();
  buildStats();
  buildCalibrationCard();
  buildTabs();
  buildList();
  buildVersionLine();
  fab_->set_visible(screenWidth(*this) < kFilterRowMinWidth);
}

void DashboardScreen::buildStats() {
  discardChildren(*stats_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool compact = layout_.widthClass == 0;
  // Two columns on mobile and tablet widths, four above.
  const int perRow = layout_.widthClass >= 2 ? 4 : 2;
  const auto& stats = container_.read(dashboardStatsProvider);
  // An error that is being retried still counts as loading and shows the waiting cards, not the
  // message.
  if (stats.hasError() && !stats.isLoading()) {
    // The figures failed: their cards would only wait on a reply that came.
    auto* error = makeStyledLabel(dashboardStatsErrorText(*stats.error()), theme.textTheme.bodyMedium,
                                  theme.colorScheme.error, "dashboard_stats_error");
    error->set_halign(Gtk::ALIGN_CENTER);
    error->set_line_wrap(true);
    error->set_margin_top(16);
    error->set_margin_bottom(16);
    stats_->pack_start(*error, false, false);
    stats_->show_all();
    buildVersionLine();
    return;
  }
  std::array<StatCardContent, 4> contents;
  if (const DashboardStats* figures = stats.value()) {
    const auto counts = dashboardCountCards(*figures);
    std::copy(counts.begin(), counts.end(), contents.begin());
  } else {
    // Empty figures are used only for their titles, so that the cards keep their names and places
    // while the numbers load.
    const auto counts = dashboardCountCards(DashboardStats{});
    for (std::size_t i = 0; i < counts.size(); ++i) contents[i] = {.title = counts[i].title, .loading = true};
  }
  // Written last and from its own provider, so the working hours can load or fail apart from the
  // three counts.
  contents[3] = dashboardWorkingHoursCard(container_.read(dashboardWorkingHoursProvider));
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(compact ? 8 : 16);
  grid->set_row_spacing(compact ? 8 : 16);
  for (int i = 0; i < 4; ++i) {
    Gtk::Widget* card = nullptr;
    if (contents[static_cast<std::size_t>(i)].loading && i < 3) {
      // The counts have no text of their own while they load: the figure reads as the working hours' does.
      StatCardContent waiting = contents[static_cast<std::size_t>(i)];
      waiting.value = "…";
      card = statCard(i, waiting, compact, theme);
    } else {
      card = statCard(i, contents[static_cast<std::size_t>(i)], compact, theme);
    }
    // Fills row by row: with two per row the card at index 3 lands in column 1 of row 1, with four
    // it lands in column 3 of row 0.
    grid->attach(*card, i % perRow, i / perRow);
  }
  stats_->pack_start(*grid, false, false);
  stats_->show_all();
  buildVersionLine();
}

// Called from buildStats() too, because the version arrives through a provider that is bound with
// the figures and not with the list.
void DashboardScreen::buildVersionLine() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto& version = container_.read(appVersionProvider);
  const std::string known = version.value() ? *version.value() : std::string();
  // Both tests are needed, here and in buildList(): a selected index of 1 means the team list only
  // while there is a second tab to select.
  const bool team = controller_->selectedTab() == 1 && controller_->tabCount() > 1;
  const bool inline_ = !team && showsInlineVersion(known, static_cast<int>(screenWidth(*this)));
  version_->set_markup(
      inline_ ? styledText(dashboardVersionLine(known), theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant)
              : "");
  version_->set_visible(inline_);
}

// Empties its box first, so returning early when the card doesn't apply also removes one shown
// before.
void DashboardScreen::buildCalibrationCard() {
  discardChildren(*calibration_);
  if (!calibrationCardVisible(container_.read(calibrationStageProvider),
                              container_.read(calibrationOnboardingSnoozedProvider))) {
    return;
  }
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = colors.primaryContainer, .radius = BorderRadius::circular(12)});
  card->set_name("calibration_card");
  card->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  inner->property_margin() = 16;
  inner->pack_start(*makeColoredIcon("tune", 28, colors.onPrimaryContainer), false, false);
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 700;
  auto* title = makeStyledLabel(kCalibrationCardTitle, titleStyle, colors.onPrimaryContainer, "calibration_card_title");
  title->set_halign(Gtk::ALIGN_START);
  words->pack_start(*title, false, false);
  auto* text = makeStyledLabel(kCalibrationCardText, theme.textTheme.bodyMedium, colors.onPrimaryContainer,
                               "calibration_card_text");
  text->set_line_wrap(true);
  text->set_xalign(0);
  words->pack_start(*text, false, false);
  inner->pack_start(*words, true, true);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  buttons->set_valign(Gtk::ALIGN_CENTER);
  auto* skip = Gtk::make_managed<Gtk::Button>("Skip for now");
  skip->set_name("calibration_card_skip");
  skip->set_relief(Gtk::RELIEF_NONE);
  // The handler doesn't remove the card. The box is bound to the snoozed state, and its change
  // requests the build that leaves the card out.
  skip->signal_clicked().connect([this] {
    platform::spawn(scope_, snoozeCalibrationOnboardingCard(container_.read(platform::containerRefProvider)));
  });
  buttons->pack_start(*skip, false, false);
  auto* start = Gtk::make_managed<Gtk::Button>("Start setup");
  start->set_name("calibration_card_start");
  start->get_style_context()->add_class("suggested-action");
  start->signal_clicked().connect([this] { platform::Navigator::of(*this).go(kCalibrationSetupLocation); });
  buttons->pack_start(*start, false, false);
  inner->pack_start(*buttons, false, false);
  card->pack_start(*inner, true, true);
  calibration_->pack_start(*card, false, false);
  calibration_->show_all();
}

void DashboardScreen::buildTabs() {
  const AssessmentsValue& team = container_.read(teamAssessmentsProvider);
  // A team list that is still loading, failed without a value or is empty doesn't count as a team,
  // so the tabs appear only once there are team assessments to show.
  controller_->updateTabCount(dashboardTabCount(team.value() && !team.value()->empty()));
  tabs_->set_visible(controller_->tabCount() > 1);
  // The tabs stay while they apply, so that a press on one is not lost to a rebuild beneath the pointer.
  const std::vector<Gtk::Widget*> built = tabs_->get_children();
  if (controller_->tabCount() > 1 && built.size() == 2) {
    // Setting a toggle also fires its clicked signal. Going from tab 0 to tab 1, releasing button
    // 0 would run its handler and select tab 0 again; the flag stops that. Setting both buttons
    // here also presses the selected one back in after a click on it has released it.
    syncing_ = true;
    for (int i = 0; i < 2; ++i) dynamic_cast<Gtk::ToggleButton*>(built[i])->set_active(controller_->selectedTab() == i);
    syncing_ = false;
    return;
  }
  discardChildren(*tabs_);
  if (controller_->tabCount() < 2) return;
  const char* labels[] = {"My Assessments", "Team"};
  const char* names[] = {"dashboard_tab_my", "dashboard_tab_team"};
  for (int i = 0; i < 2; ++i) {
    auto* button = Gtk::make_managed<Gtk::ToggleButton>(labels[i]);
    button->set_name(names[i]);
    // Set before the handler is connected, so this first state selects nothing.
    button->set_active(controller_->selectedTab() == i);
    button->signal_clicked().connect([this, i] {
      if (syncing_) return;
      controller_->selectTab(i);
      rebuildLater_.request();
    });
    tabs_->pack_start(*button, false, false);
  }
  tabs_->show_all();
}

// Replaces the list and its page buttons. Each early return below leaves the page buttons cleared,
// so they show only beneath actual cards.
void DashboardScreen::buildList() {
  discardChildren(*list_);
  discardChildren(*pagination_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool team = controller_->selectedTab() == 1 && controller_->tabCount() > 1;
  const AssessmentsValue& source =
      team ? container_.read(teamAssessmentsProvider) : container_.read(allAssessmentsProvider);
  // Undoes the hiding done for the first-assessment state, which a new assessment or a switch to
  // the team tab can end.
  filterRow_->set_visible(true);
  // Only a missing value leads to the error or the spinner. A list that is reloading with its old
  // value still present goes on being shown.
  if (!source.value()) {
    if (source.hasError() && !source.isLoading()) {
      auto* column = makeCentredColumn("dashboard_error");
      column->set_spacing(12);
      column->pack_start(*makeStyledLabel("Error loading assessments: " + source.error()->message(),
                                          theme.textTheme.bodyMedium, theme.colorScheme.error, "dashboard_error_text"),
                         false, false);
      auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
      retry->set_name("dashboard_retry");
      retry->set_halign(Gtk::ALIGN_CENTER);
      retry->signal_clicked().connect([this] { controller_->refreshAll(); });
      column->pack_start(*retry, false, false);
      list_->pack_start(*column, false, false);
    } else {
      list_->pack_start(*spinner("dashboard_loading"), false, false);
    }
    list_->show_all();
    return;
  }
  const Assessments& all = *source.value();
  // Having no assessments at all differs from having none that match: there is nothing to filter,
  // so the filter row goes too. The team list never takes this way.
  if (!team && all.empty()) {
    filterRow_->set_visible(false);
    list_->pack_start(*firstAssessmentEmptyState(theme), false, false);
    list_->show_all();
    return;
  }

  Assessments filtered;
  if (team) {
    filtered = filterDashboardAssessments(all, controller_->filter());
  } else {
    // The index is built once per loaded list, so that a keystroke only searches.
    if (indexedFrom_ != all) {
      indexedFrom_ = all;
      index_ = std::make_unique<DashboardSearchIndex>(all);
    }
    filtered = index_->filter(controller_->filter());
  }
  if (filtered.empty()) {
    list_->pack_start(
        *centredText(team ? kNoTeamAssessmentsText : kNoMatchingAssessmentsText, "dashboard_no_matches", theme), false,
        false);
    list_->show_all();
    return;
  }
  // Pages are counted over the filtered list, and begin and end are positions in it, with end left
  // out. The two tabs keep separate pages.
  const DashboardPage page =
      team ? controller_->teamPage(filtered.size()) : controller_->myAssessmentsPage(filtered.size());
  const AssessmentsViewMode mode = container_.read(assessmentsViewModeProvider);
  AssessmentCardOptions options{
      .onDelete = [this](std::shared_ptr<Assessment> assessment) { deleteAssessment(std::move(assessment)); },
      .viewMode = mode};
  if (mode == AssessmentsViewMode::grid) {
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_name("dashboard_grid");
    grid->set_column_homogeneous(true);
    grid->set_column_spacing(kDashboardGridGap);
    grid->set_row_spacing(kDashboardGridGap);
    for (std::size_t i = page.begin; i < page.end; ++i) {
      // Place within the page, not the list: on a page that begins at 12 with 3 columns, entry 16
      // has place 4 and lands in column 1 of row 1. columns_ must be at least 1.
      const int at = static_cast<int>(i - page.begin);
      auto* card = Gtk::make_managed<AssessmentCard>(container_, filtered[i], options);
      card->set_hexpand(true);
      grid->attach(*card, at % columns_, at / columns_);
    }
    // An incomplete last row keeps its cards at the width of the full ones.
    for (int at = static_cast<int>(page.end - page.begin); at < columns_; ++at) {
      grid->attach(*Gtk::make_managed<Gtk::Box>(), at, 0);
    }
    list_->pack_start(*grid, false, false);
  } else {
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    rows->set_name("dashboard_rows");
    for (std::size_t i = page.begin; i < page.end; ++i) {
      rows->pack_start(*Gtk::make_managed<AssessmentCard>(container_, filtered[i], options), false, false);
    }
    list_->pack_start(*rows, false, false);
  }
  list_->show_all();
  buildPagination(page.page, page.totalPages, team);
}

Gtk::Widget* DashboardScreen::firstAssessmentEmptyState(const ThemeData& theme) {
  const ColorScheme& colors = theme.colorScheme;
  auto* column = makeCentredColumn("dashboard_empty_state");
  column->set_spacing(16);
  column->set_margin_top(32);
  // As wide as the list up to the limit: 800 gives 560, 400 gives 400. The lower bound keeps the
  // request positive before the list has a real width, and -1 leaves the height to the content.
  column->set_size_request(std::min(kFirstAssessmentMaxWidth, std::max(1, list_->get_allocated_width())), -1);
  // The help wiki's call-out: the whole card opens it.
  auto* callout = Gtk::make_managed<Gtk::Button>();
  callout->set_name("dashboard_wiki_callout");
  callout->set_relief(Gtk::RELIEF_NONE);
  // The button holds a card instead of a plain label, so a screen reader is given the name
  // directly.
  callout->get_accessible()->set_name(dashboardWikiTitle(helpWikiUrl()));
  auto* calloutCard = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = colors.surfaceContainerLow,
                                                                    .border = BoxBorder{colors.outlineVariant, 1},
                                                                    .radius = BorderRadius::circular(12)});
  calloutCard->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  auto* calloutRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  calloutRow->property_margin() = 14;
  calloutRow->pack_start(*makeColoredIcon("menu_book", 24, colors.primary), false, false);
  auto* calloutWords = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  TextStyle calloutTitle = theme.textTheme.titleSmall;
  calloutTitle.fontWeight = 600;
  auto* wikiTitle = makeStyledLabel(dashboardWikiTitle(helpWikiUrl()), calloutTitle, colors.onSurface,
                                    "dashboard_wiki_callout_title");
  wikiTitle->set_halign(Gtk::ALIGN_START);
  calloutWords->pack_start(*wikiTitle, false, false);
  auto* wikiSubtitle = makeStyledLabel(kDashboardWikiSubtitle, theme.textTheme.bodySmall, colors.onSurfaceVariant,
                                       "dashboard_wiki_callout_subtitle");
  wikiSubtitle->set_halign(Gtk::ALIGN_START);
  calloutWords->pack_start(*wikiSubtitle, false, false);
  calloutRow->pack_start(*calloutWords, true, true);
  calloutRow->pack_start(*makeColoredIcon("arrow_forward", 18, colors.onSurfaceVariant), false, false);
  calloutCard->pack_start(*calloutRow, true, true);
  callout->add(*calloutCard);
  callout->signal_clicked().connect([this] { openHelpWiki(*this); });
  column->pack_start(*callout, false, false);
  // The hero panel.
  auto* hero = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  hero->set_margin_top(16);
  hero->pack_start(*makeColoredIcon("assignment", 56, colors.primary), false, false);
  TextStyle titleStyle = theme.textTheme.titleLarge;
  titleStyle.fontWeight = 700;
  auto* title = makeStyledLabel(kFirstAssessmentTitle, titleStyle, colors.onSurface, "dashboard_empty_title");
  title->set_halign(Gtk::ALIGN_CENTER);
  hero->pack_start(*title, false, false);
  auto* text = makeStyledLabel(kFirstAssessmentText, theme.textTheme.bodyMedium, colors.onSurfaceVariant,
                               "dashboard_empty_text");
  text->set_halign(Gtk::ALIGN_CENTER);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_line_wrap(true);
  // Caps the natural width of the wrapped text, which would otherwise ask for room to stand on one
  // long line.
  text->set_max_width_chars(56);
  hero->pack_start(*text, false, false);
  // The New menu's flow: one creation at a time, whichever of the two starts it.
  auto* create = Gtk::make_managed<AssessmentCreationButton>(
      container_, AssessmentCreationContext::standalone(),
      AssessmentCreationButton::Options{
          .label = std::string("New Assessment"), .iconSize = 22, .onError = [](const std::string& message) {
            DashboardController::reportCreationError(message);
          }});
  create->set_halign(Gtk::ALIGN_CENTER);
  create->set_size_request(260, 56);
  create->get_style_context()->add_class("suggested-action");
  hero->pack_start(*create, false, false);
  column->pack_start(*hero, false, false);
  return column;
}

// Page numbers start at 1. Nothing is shown for a single page, and the row was already emptied by
// buildList().
void DashboardScreen::buildPagination(int page, int totalPages, bool team) {
  if (totalPages < 2) return;
  // The team page asks for the rebuild itself. For the other list the call goes to the controller
  // alone, and list_ is bound to assessmentPaginationProvider, whose changes request one. The
  // rebuild destroys the button being pressed, so it must not run inside the handler.
  const auto go = [this, team](int to) {
    if (team) {
      controller_->setTeamPage(to);
      rebuildLater_.request();
    } else {
      controller_->setMyAssessmentsPage(to);
    }
  };
  auto* previous = makeIconButton("dashboard_page_prev", "chevron_left", "Previous page");
  previous->set_sensitive(page > 1);
  // The page is captured by value, which holds good because a change of page replaces these
  // buttons along with the list.
  previous->signal_clicked().connect([go, page] { go(page - 1); });
  pagination_->pack_start(*previous, false, false);
  int gap = 0;
  for (const int number : dashboardPageNumbers(page, totalPages)) {
    // A 0 in the sequence stands for a gap between numbers. Gaps are numbered from 1, so that two
    // ellipses in one row have different widget names.
    if (number == 0) {
      auto* ellipsis = Gtk::make_managed<Gtk::Label>("...");
      ellipsis->set_name("dashboard_page_gap_" + std::to_string(++gap));
      pagination_->pack_start(*ellipsis, false, false);
      continue;
    }
    auto* button = Gtk::make_managed<Gtk::ToggleButton>(std::to_string(number));
    button->set_name("dashboard_page_" + std::to_string(number));
    button->set_active(number == page);
    button->signal_clicked().connect([go, number, page] {
      if (number != page) go(number);
    });
    pagination_->pack_start(*button, false, false);
  }
  auto* next = makeIconButton("dashboard_page_next", "chevron_right", "Next page");
  next->set_sensitive(page < totalPages);
  next->signal_clicked().connect([go, page] { go(page + 1); });
  pagination_->pack_start(*next, false, false);
  pagination_->show_all();
}

void DashboardScreen::publishPageActions() {
  // Not from inside a build: the header rebuilds when the actions change.
  platform::runLater(scope_, [this] {
    // Tested when the task runs, not when it is requested: the user may have moved to another
    // route in between, and the constructor asks without looking.
    if (container_.read(activeRouteLocationProvider) != kDashboardLocation) return;
    // The header owns the buttons made below and can keep them after the screen is gone. Their
    // handlers hold a copy of the token and test it before they touch the screen.
    const platform::CancellationToken token = scope_.token();
    const auto face = [](const char* icon, const char* label) {
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      box->pack_start(*makeMaterialIcon(icon, 16), false, false);
      box->pack_start(*Gtk::make_managed<Gtk::Label>(label), false, false);
      return box;
    };
    // Each action is a function that makes a new button when called, so the header can build its
    // row again without sharing a widget.
    std::vector<PageAction> actions = {
        [this, token, face]() -> Gtk::Widget* {
          auto* made = Gtk::make_managed<Gtk::Button>();
          made->set_name("dashboard_refresh_action");
          made->add(*face("refresh", "Refresh"));
          made->get_accessible()->set_name("Refresh");
          made->signal_clicked().connect([this, token] {
            if (!token.isCancelled()) controller_->refreshAll();
          });
          made->show_all();
          return made;
        },
        [this, token, face]() -> Gtk::Widget* {
          auto* made = Gtk::make_managed<BusyButton>(face("add", "New"), "dashboard_new_action");
          made->get_style_context()->add_class("suggested-action");
          made->get_accessible()->set_name("New");
          // A button made while a creation is running starts out busy; the signal below reports
          // only changes after that.
          made->setBusy(creation_->creating());
          // Connected as a member function of the button rather than through a lambda, so sigc++
          // drops the connection when the header destroys the button.
          busyChanged_.connect(sigc::mem_fun(*made, &BusyButton::setBusy));
          made->signal_clicked().connect([this, token, made] {
            if (!token.isCancelled()) openNewMenu(*made);
          });
          made->show_all();
          return made;
        },
    };
    container_.notifier(pageActionsProvider(kDashboardLocation)).setState(std::move(actions));
  });
}

// Only the floating plus turns when the menu opens; the header's button passes itself as the
// anchor and is left as it is.
void DashboardScreen::openNewMenu(Gtk::Widget& anchor) {
  newAssessmentItem_->set_sensitive(!creation_->creating());
  if (&anchor == fab_) fab_->setOpen(true);
  // Joins the menu's top right corner to the button's bottom right one. GTK moves or flips the
  // menu where there is no room below, as with the plus at the foot of the page.
  newMenu_->popup_at_widget(&anchor, Gdk::GRAVITY_SOUTH_EAST, Gdk::GRAVITY_NORTH_EAST, nullptr);
}

// Returns without a result: progress and failure come back through the creation binding in the
// constructor.
void DashboardScreen::pressNewAssessment() { creation_->start(AssessmentCreationContext::standalone(), false); }

// Offers both filters as chips where the combo boxes don't fit. A choice takes effect as soon as a
// chip is pressed, so closing the sheet in any way keeps it.
void DashboardScreen::openFilterSheet() {
  OverlayDialogBuilder<bool> content = [this](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto sheet = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    sheet->property_margin() = 16;
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    TextStyle headerStyle = theme.textTheme.titleMedium;
    headerStyle.fontWeight = 700;
    auto* heading = makeStyledLabel("Filters", headerStyle, theme.colorScheme.onSurface, "dashboard_sheet_title");
    heading->set_halign(Gtk::ALIGN_START);
    header->pack_start(*heading, true, true);
    auto* reset = Gtk::make_managed<Gtk::Button>("Reset");
    reset->set_name("dashboard_sheet_reset");
    reset->set_relief(Gtk::RELIEF_NONE);
    header->pack_start(*reset, false, false);
    sheet->pack_start(*header, false, false);
    sheet->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
    // Adds a heading and an empty chip row to the sheet. It refers to the local sheet, so it may
    // only be used while the sheet is being built, not from a handler.
    const auto section = [&](const char* heading) {
      TextStyle style = theme.textTheme.titleSmall;
      style.fontWeight = 600;
      auto* label = makeStyledLabel(heading, style, theme.colorScheme.onSurface);
      label->set_halign(Gtk::ALIGN_START);
      sheet->pack_start(*label, false, false);
      auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      sheet->pack_start(*chips, false, false);
      return chips;
    };
    auto* types = section("Assessment Type");
    std::vector<Gtk::ToggleButton*> typeChips;
    for (const AssessmentTypeFilter type : assessmentTypeFilters()) {
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>(std::string(assessmentTypeFilterChipLabel(type)));
      // The size before the push is the chip's index, so the name, the place in the vector and the
      // place in assessmentTypeFilters() agree.
      chip->set_name("dashboard_sheet_type_" + std::to_string(typeChips.size()));
      chip->set_active(controller_->filter().type == type);
      types->pack_start(*chip, false, false);
      typeChips.push_back(chip);
    }
    auto* statuses = section("Status");
    auto* statusRows = Gtk::make_managed<Gtk::Grid>();
    statusRows->set_column_spacing(6);
    statusRows->set_row_spacing(6);
    statuses->pack_start(*statusRows, false, false);
    std::vector<Gtk::ToggleButton*> statusChips;
    for (const StatusFilterGroup group : statusFilterGroups()) {
      auto* chip = Gtk::make_managed<Gtk::ToggleButton>(std::string(statusFilterGroupLabel(group)));
      chip->set_name("dashboard_sheet_status_" + std::to_string(statusChips.size()));
      chip->set_active(controller_->filter().status == group);
      const int at = static_cast<int>(statusChips.size());
      // Three chips to a row: the one at index 4 goes to column 1 of row 1.
      statusRows->attach(*chip, at % 3, at / 3);
      statusChips.push_back(chip);
    }
    // A chip's press chooses it; the row shows the choice again, as radio chips do.
    const auto choose = [this](std::vector<Gtk::ToggleButton*> chips, std::function<void(std::size_t)> apply) {
      for (std::size_t i = 0; i < chips.size(); ++i) {
        // The chips and the action are copied into each handler, since the local vectors are gone
        // by the time a chip is pressed.
        chips[i]->signal_clicked().connect([this, chips, i, apply] {
          if (syncing_) return;
          apply(i);
          syncing_ = true;
          // The press has already flipped the chip, so pressing the chosen one would leave none
          // lit; this lights it again and releases the others. The flag is needed because each
          // set_active() that changes a chip fires this handler again.
          for (std::size_t j = 0; j < chips.size(); ++j) chips[j]->set_active(j == i);
          syncing_ = false;
          // Called only after syncing_ is cleared, as syncFilterRow() sets and clears the same
          // flag. It updates the badge and the combo boxes straight away, ahead of the rebuild.
          syncFilterRow();
          rebuildLater_.request();
        });
      }
    };
    choose(typeChips, [this](std::size_t i) { controller_->filter().type = assessmentTypeFilters()[i]; });
    choose(statusChips, [this](std::size_t i) { controller_->filter().status = statusFilterGroups()[i]; });
    // Both choices back to "all"; the sheet stays open.
    reset->signal_clicked().connect([this, typeChips, statusChips] {
      controller_->filter().type = AssessmentTypeFilter::all;
      controller_->filter().status = StatusFilterGroup::all;
      syncing_ = true;
      // Lights the first chip of each row without looking at the filter, so "all" has to stay
      // first in both lists.
      for (std::size_t j = 0; j < typeChips.size(); ++j) typeChips[j]->set_active(j == 0);
      for (std::size_t j = 0; j < statusChips.size(); ++j) statusChips[j]->set_active(j == 0);
      syncing_ = false;
      syncFilterRow();
      rebuildLater_.request();
    });
    auto* done = Gtk::make_managed<Gtk::Button>("Done");
    done->set_name("dashboard_sheet_done");
    done->get_style_context()->add_class("suggested-action");
    // Only closes the sheet; the value passed on is dropped by awaitSheet().
    done->signal_clicked().connect([complete] { complete(true); });
    sheet->pack_start(*done, false, false);
    sheet->show_all();
    return sheet;
  };
  // Anchored on the Filters button, which syncFilterRow() never replaces but only gives a new
  // face, so the anchor stays valid while choices are made in the open sheet.
  platform::spawn(scope_, awaitSheet(showModalBottomSheet<bool>(
                              *filtersButton_, std::move(content),
                              ModalBottomSheetOptions{.initialFraction = 0.45, .name = "dashboard_filter_sheet"})));
}

void DashboardScreen::deleteAssessment(std::shared_ptr<Assessment> assessment) {
  controller_->deleteAssessment(std::move(assessment));
}

// Hands the check two hooks and lets it run beside the page. Both hold a token of scope_, since
// the check waits for the app version and the screen may be gone when that arrives.
void DashboardScreen::runChangelogCheck() {
  DashboardChangelogHooks hooks{.assetsDir = assetsDir_,
                                .mounted = [token = scope_.token()] { return !token.isCancelled(); },
                                .show = [this, token = scope_.token()](Changelog changes) -> platform::Future<bool> {
                                  auto shown = std::make_shared<ShownOnce>();
                                  // The future is taken before the holder can be moved on or
                                  // destroyed. On each way out that shows nothing, the last
                                  // reference to shown goes and the future completes with false,
                                  // so the check is not left waiting.
                                  platform::Future<bool> result = shown->done.future();
                                  // Must come before scope_ and the screen are used below, as the
                                  // hook may be called after the screen is destroyed.
                                  if (token.isCancelled()) return result;
                                  platform::runAfterFrame(
                                      scope_, [this, shown, changes = std::move(changes)]() mutable {
                                        platform::spawn(scope_, presentWhatsNew(this, shown, std::move(changes)));
                                      });
                                  return result;
                                }};
  platform::spawn(scope_, checkDashboardChangelog(container_.future(appVersionProvider), std::move(hooks)));
}

}  // namespace tessarel
