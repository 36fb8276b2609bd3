/*
 * Draws the schedule page in two stages: the constructor builds the lasting frame (header,
 * switcher card, pager), and rebuild() discards and recreates what goes inside it. Click handlers
 * write a provider, with showPage() also turning the pager, and the bound handlers then ask
 * rebuildLater_ for a new drawing. rebuild() reads the providers, page_, the theme and the clock
 * afresh, so state must be written before the drawing that is to show it. The search entry belongs
 * to the frame and is not recreated, so its text outlasts a rebuild.
 */
#include "app/screens/schedule/schedule_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/stack.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/screens/schedule/schedule_calendar.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// The search field: 200 wide where the header has room, down to 140 where it has not, so the header never holds a
// narrow window wider than it is.
class ScheduleSearchEntry : public Gtk::Entry {
 public:
  // GtkEntry works out its own minimum width from the character count, so a small count keeps that
  // low and leaves the 140 floor below to decide.
  ScheduleSearchEntry() { set_width_chars(4); }

 protected:
  // Asks the base class first, then raises its answers: a base minimum of 60 becomes 140 with a
  // natural width of 200, while a base minimum of 230 stays and lifts the natural width to 230
  // too.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Entry::get_preferred_width_vfunc(minimum, natural);
    minimum = std::max(minimum, 140);
    // Uses the minimum as just raised, because GTK expects a natural size no smaller than the
    // minimum. The entry's own natural width is dropped.
    natural = std::max(minimum, 200);
  }
};

// Indexed by page number. The same strings name the stack's children, go into viewModeProvider and
// end the widget names, so their order must agree with kSwitcherLabels, pages_ and the page
// numbers given to listPage.
constexpr const char* kPageKeys[] = {"calendar", "list", "upcoming"};
constexpr const char* kSwitcherLabels[] = {"Calendar View", "List View", "Upcoming"};
// Starts on Sunday because calendarDays() does. The grid places days by index alone, so another
// first day here would put the names over the wrong columns.
constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr unsigned kPagerTransitionMs = 200;
constexpr int kSemibold = 600;

// Takes the style by value, so the theme's own text style keeps its weight.
TextStyle withWeight(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

// The alignment counts once the label gets more width than its text: GTK would centre the text, 0
// holds it at the left edge.
Gtk::Label* leftLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name = {}) {
  auto* label = makeStyledLabel(text, style, color, name);
  label->set_xalign(0);
  return label;
}

Gtk::Box* box(Gtk::Orientation orientation, int spacing) {
  auto* made = Gtk::make_managed<Gtk::Box>(orientation);
  made->set_spacing(spacing);
  return made;
}

// "2025-05-05", the key of a day's widgets.
std::string dayKey(const LocalDateTimeFields& day) {
  // A four-digit year needs ten characters and the terminator. sizeof bounds the write, so a
  // longer text would be cut instead of running over the buffer.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

// Callers put the "_selected" suffix on the child, so the button itself keeps one name whether it
// is selected or not.
Gtk::Button* flatButton(Gtk::Widget& child, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_name(name);
  button->add(child);
  return button;
}

// The appointment's colour strip at the left of its content, on the colour's 10 % tint.
Gtk::Widget* chip(const Appointment& appointment, const ThemeData& theme, Color color) {
  auto* strip = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color});
  // Only the width is fixed; -1 leaves the height to the row, so the strip grows as tall as the
  // text beside it.
  strip->set_size_request(3, -1);
  auto* text = box(Gtk::ORIENTATION_VERTICAL, 0);
  text->pack_start(*makeSingleLineLabel(appointment.title, theme.textTheme.labelSmall, theme.colorScheme.onSurface),
                   false, false);
  auto* time = box(Gtk::ORIENTATION_HORIZONTAL, 2);
  time->pack_start(*makeColoredIcon("access_time", 10, theme.colorScheme.onSurfaceVariant), false, false);
  time->pack_start(*leftLabel(appointment.timeLabel, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant),
                   false, false);
  text->pack_start(*time, false, false);
  auto* content = box(Gtk::ORIENTATION_HORIZONTAL, 4);
  content->pack_start(*strip, false, false);
  content->pack_start(*text, true, true);
  auto* tinted = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = color.withOpacity(0.1), .radius = BorderRadius::circular(2)});
  tinted->set_name("schedule_chip_" + appointment.id);
  tinted->pack_start(*content, true, true);
  return tinted;
}

}  // namespace

// The month controls, toggle, switcher and pages are left as empty boxes for rebuild() to fill;
// the search entry and the filter button are finished here.
ScheduleScreen::ScheduleScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("schedule_screen");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* page = box(Gtk::ORIENTATION_VERTICAL, 16);

  auto* header = box(Gtk::ORIENTATION_HORIZONTAL, 12);
  monthControls_ = box(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*monthControls_, false, false);
  modeToggle_ = box(Gtk::ORIENTATION_HORIZONTAL, 0);
  modeToggle_->set_name("schedule_mode_toggle");
  auto* filter = makeIconButton("schedule_filter", "filter_list", "Filter");
  // pack_end works inwards from the right edge, so the packing order is the reverse of the reading
  // order: filter outermost, then search, then the mode toggle.
  header->pack_end(*filter, false, false);
  search_ = Gtk::make_managed<ScheduleSearchEntry>();
  search_->set_name("schedule_search");
  search_->set_placeholder_text("Search appointments...");
  search_->set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  // Requests a height only; the width is left to the entry's own calculation.
  search_->set_size_request(-1, 36);
  search_->set_valign(Gtk::ALIGN_CENTER);
  header->pack_end(*search_, false, false);
  header->pack_end(*Gtk::make_managed<AppCard>(*modeToggle_, theme, AppCardOptions{.padding = EdgeInsets::all(2)}),
                   false, false);
  page->pack_start(*header, false, false);

  switcher_ = box(Gtk::ORIENTATION_HORIZONTAL, 4);
  switcher_->set_homogeneous(true);
  switcher_->set_name("schedule_switcher");
  page->pack_start(*Gtk::make_managed<AppCard>(*switcher_, theme, AppCardOptions{.padding = EdgeInsets::all(4)}), false,
                   false);

  pager_ = Gtk::make_managed<Gtk::Stack>();
  pager_->set_name("schedule_pager");
  // GTK takes the slide direction from the order of the children, so the loop below has to add the
  // pages in page order.
  pager_->set_transition_type(Gtk::STACK_TRANSITION_TYPE_SLIDE_LEFT_RIGHT);
  pager_->set_transition_duration(kPagerTransitionMs);
  // The page boxes are added once and stay. rebuild() only empties and refills them, so the stack
  // keeps its current page across drawings.
  for (int i = 0; i < 3; ++i) {
    pages_[i] = box(Gtk::ORIENTATION_VERTICAL, 0);
    pages_[i]->set_name(std::string("schedule_page_") + kPageKeys[i]);
    pager_->add(*pages_[i], kPageKeys[i]);
  }
  page->pack_start(*pager_, true, true);
  pack_start(*Gtk::make_managed<ContentLayout>(*page), true, true);

  // Generic because the providers hold two types, dates and strings. The value is ignored:
  // rebuild() reads the providers itself, so one drawing can serve several changes.
  const auto due = [this](const auto&) { rebuildLater_.request(); };
  platform::bindProvider(*page, container_, selectedDateProvider, due);
  platform::bindProvider(*page, container_, focusedDayProvider, due);
  platform::bindProvider(*page, container_, viewModeProvider, due);
  platform::bindProvider(*page, container_, monthViewModeProvider, due);
  followScreenTheme(*page, [this](const ThemeData&) {
    // std::exchange returns the old value of the flag, so the first call only sets it and later
    // calls ask for a rebuild.
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  show_all();
  // Comes after show_all() because a GtkStack takes only a visible child as its current page. It
  // matches page_, which starts at 0 even when viewModeProvider still holds "list".
  pager_->set_visible_child(kPageKeys[0]);
}

// Members go in reverse order: rebuildLater_ before scope_, on which it was built, and both before
// the Gtk::Box base.
ScheduleScreen::~ScheduleScreen() = default;

// page_ is set before the provider, whose change asks for the rebuild that marks the switcher from
// page_. `page` must be 0 to 2, as it indexes kPageKeys unchecked.
void ScheduleScreen::showPage(int page) {
  page_ = page;
  pager_->set_visible_child(kPageKeys[page]);
  container_.notifier(viewModeProvider).set(kPageKeys[page]);
}

// Refills the month controls, the toggle, the switcher and all three pages, hidden ones included.
// It discards the very buttons whose clicks lead to it, so it must be requested for later and not
// called from their handlers. What a handler needs afterwards is captured by copy, since the
// values read here end with the call.
void ScheduleScreen::rebuild() {
  ++rebuilds_;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  const AppSemanticColors palette = semanticColors(theme);
  const TextTheme& type = theme.textTheme;
  const LocalDateTimeFields focused = container_.read(focusedDayProvider);
  const LocalDateTimeFields selected = container_.read(selectedDateProvider);
  const std::string monthMode = container_.read(monthViewModeProvider);

  // Header: the shown month between its buttons, and the mode toggle.
  discardChildren(*monthControls_);
  auto* previous = makeIconButton("schedule_previous_month", "chevron_left", "Previous month");
  // Reads the provider at the click and not `focused`, so two clicks before the next drawing go
  // from May to April and on to March. The selected day does not move.
  previous->signal_clicked().connect(
      [this] { container_.notifier(focusedDayProvider).set(previousMonth(container_.read(focusedDayProvider))); });
  auto* next = makeIconButton("schedule_next_month", "chevron_right", "Next month");
  next->signal_clicked().connect(
      [this] { container_.notifier(focusedDayProvider).set(nextMonth(container_.read(focusedDayProvider))); });
  monthControls_->pack_start(*previous, false, false);
  auto* month = makeStyledLabel(monthYearText(focused), withWeight(type.titleLarge, kSemibold), scheme.onSurface,
                                "schedule_month_title");
  monthControls_->pack_start(*month, false, false);
  monthControls_->pack_start(*next, false, false);

  discardChildren(*modeToggle_);
  for (const auto& [key, label, icon] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"month", "Month", "calendar_view_month"}, {"week", "Week", "view_week"}}) {
    // Compares text, not pointers. A stored value that is neither key leaves both buttons
    // unmarked.
    const bool on = monthMode == key;
    const Color foreground = on ? scheme.onPrimary : scheme.onSurfaceVariant;
    auto* content = box(Gtk::ORIENTATION_HORIZONTAL, 4);
    content->pack_start(*makeColoredIcon(icon, 16, foreground), false, false);
    content->pack_start(*makeStyledLabel(label, type.labelMedium, foreground), false, false);
    auto* fill = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = on ? scheme.primary : kTransparent, .radius = BorderRadius::circular(6)});
    content->set_margin_start(10);
    content->set_margin_end(10);
    content->set_margin_top(4);
    content->set_margin_bottom(4);
    fill->pack_start(*content, true, true);
    fill->set_name(std::string("schedule_mode_") + key + (on ? "_selected" : ""));
    auto* button = flatButton(*fill, std::string("schedule_mode_") + key);
    nameControl(*button, label);
    button->signal_clicked().connect(
        [this, mode = std::string(key)] { container_.notifier(monthViewModeProvider).set(mode); });
    modeToggle_->pack_start(*button, false, false);
  }

  // The view switcher follows the pager, not viewModeProvider.
  discardChildren(*switcher_);
  for (int i = 0; i < 3; ++i) {
    // In a new screen page_ is 0 while the provider may hold an earlier choice; comparing with
    // page_ keeps the mark on the page that is really visible.
    const bool on = i == page_;
    auto* label = makeStyledLabel(kSwitcherLabels[i], withWeight(type.labelLarge, on ? kSemibold : 400),
                                  on ? scheme.primary : scheme.onSurfaceVariant);
    label->set_margin_top(8);
    label->set_margin_bottom(8);
    auto* decorated = Gtk::make_managed<DecoratedBox>(on ? dec(theme).cardSelected() : BoxDecoration{});
    decorated->set_name(std::string("schedule_switch_") + kPageKeys[i] + (on ? "_selected" : ""));
    decorated->pack_start(*label, true, true);
    auto* button = flatButton(*decorated, std::string("schedule_switch_") + kPageKeys[i]);
    // `i` is captured by value, as the loop variable is gone by the time of a click.
    button->signal_clicked().connect([this, i] { showPage(i); });
    switcher_->pack_start(*button, true, true);
  }

  // Calendar page.
  discardChildren(*pages_[0]);
  auto* calendar = box(Gtk::ORIENTATION_VERTICAL, 0);
  // Spacing 1 and equal widths repeat the column settings of the grid below, which keeps each name
  // above its column.
  auto* weekdays = box(Gtk::ORIENTATION_HORIZONTAL, 1);
  weekdays->set_homogeneous(true);
  weekdays->set_size_request(-1, 32);
  for (const char* weekday : kWeekdays) {
    weekdays->pack_start(*makeStyledLabel(weekday, withWeight(type.labelMedium, kSemibold), scheme.onSurfaceVariant),
                         true, true);
  }
  calendar->pack_start(*weekdays, false, false);
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("schedule_calendar_grid");
  // With equal rows and columns the largest cell sets the size for all, so a day with chips takes
  // no more room than an empty one.
  grid->set_row_homogeneous(true);
  grid->set_column_homogeneous(true);
  grid->set_row_spacing(1);
  grid->set_column_spacing(1);
  // For May 2025 these run from Sunday 27 April to Saturday 7 June: four days before the month,
  // its 31 and seven after it.
  const std::vector<LocalDateTimeFields> days = calendarDays(focused);
  for (std::size_t i = 0; i < days.size(); ++i) {
    const LocalDateTimeFields& day = days[i];
    const std::string key = "schedule_day_" + dayKey(day);
    const std::vector<Appointment> appointments = getEventsForDay(day);
    // The time of day plays no part, so a selection that carries a clock time still marks its
    // cell. When the selected day is outside these 42, no cell is marked.
    const bool isSelected = isSameDay(day, selected);
    auto* cell = box(Gtk::ORIENTATION_VERTICAL, 2);
    cell->set_margin_start(4);
    cell->set_margin_end(4);
    cell->set_margin_top(4);
    cell->set_margin_bottom(4);
    auto* top = box(Gtk::ORIENTATION_HORIZONTAL, 0);
    auto* number = leftLabel(std::to_string(day.day), type.labelMedium, scheme.onSurface, key + "_number");
    // Days of the neighbouring months are faded but stay clickable.
    if (day.month != focused.month || day.year != focused.year) number->set_opacity(0.5);
    top->pack_start(*number, false, false);
    if (!appointments.empty()) {
      auto* badge = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.primary, .circle = true});
      badge->set_size_request(18, 18);
      badge->pack_start(
          *makeStyledLabel(std::to_string(appointments.size()), type.labelSmall, scheme.onPrimary, key + "_badge"),
          true, true);
      top->pack_end(*badge, false, false);
    }
    cell->pack_start(*top, false, false);
    // At most two chips fit the cell, while the badge counts them all: a day with five
    // appointments shows 5 and the first two in the sample set's order.
    for (std::size_t a = 0; a < appointments.size() && a < 2; ++a) {
      cell->pack_start(*chip(appointments[a], theme, eventColor(appointments[a].type, palette)), false, false);
    }
    const BoxDecoration decoration = isSelected
                                         ? BoxDecoration{.color = scheme.primary.withOpacity(0.1),
                                                         .border = BoxBorder{scheme.primary, 2},
                                                         .radius = BorderRadius::circular(4)}
                                         : BoxDecoration{.color = scheme.surface,
                                                         .border = BoxBorder{scheme.outlineVariant.withOpacity(0.5), 1},
                                                         .radius = BorderRadius::circular(4)};
    auto* framed = Gtk::make_managed<DecoratedBox>(decoration);
    framed->set_name(key + (isSelected ? "_selected" : "_cell"));
    framed->pack_start(*cell, true, true);
    auto* button = flatButton(*framed, key);
    button->set_hexpand(true);
    button->set_vexpand(true);
    // `day` refers into `days`, which ends with this call, so the capture copies the date. Only
    // the selection is written: choosing the faded 1 June leaves May on show.
    button->signal_clicked().connect([this, day] { container_.notifier(selectedDateProvider).set(day); });
    // Fills the grid week by week: 5 May 2025 has index 8, which gives column 1 (Mon) and row 1,
    // the second week.
    grid->attach(*button, static_cast<int>(i % 7), static_cast<int>(i / 7));
  }
  calendar->pack_start(*grid, true, true);
  pages_[0]->pack_start(*Gtk::make_managed<AppCard>(*calendar, theme, AppCardOptions{.padding = EdgeInsets::all(8)}),
                        true, true);

  // The list and the upcoming pages.
  const auto listPage = [&](int page, const std::string& title, const std::string& subtitle,
                            const std::vector<Appointment>& appointments, const std::string& rowPrefix) {
    // Captures by reference, which holds because listPage is called only within this rebuild(). An
    // empty list leaves just the title and the subtitle.
    discardChildren(*pages_[page]);
    auto* list = box(Gtk::ORIENTATION_VERTICAL, 12);
    list->pack_start(*leftLabel(title, withWeight(type.titleMedium, 700), scheme.onSurface, rowPrefix + "title"), false,
                     false);
    list->pack_start(*leftLabel(subtitle, type.bodySmall, scheme.onSurfaceVariant), false, false);
    for (std::size_t i = 0; i < appointments.size(); ++i) {
      const Appointment& appointment = appointments[i];
      const Color color = eventColor(appointment.type, palette);
      // Stands before each row but the first, so three rows get two separators and none trails.
      if (i > 0) list->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
      auto* line = box(Gtk::ORIENTATION_HORIZONTAL, 12);
      // The prefix differs between the pages because one appointment can be on both at once, and
      // its id alone would name two widgets.
      line->set_name(rowPrefix + appointment.id);
      auto* details = box(Gtk::ORIENTATION_VERTICAL, 4);
      auto* heading = box(Gtk::ORIENTATION_HORIZONTAL, 8);
      heading->pack_start(*leftLabel(appointment.title, withWeight(type.bodyLarge, kSemibold), scheme.onSurface,
                                     rowPrefix + appointment.id + "_title"),
                          false, false);
      auto* badge = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color.withOpacity(0.1),
                                                                  .border = BoxBorder{color.withOpacity(0.3), 1},
                                                                  .radius = BorderRadius::circular(4)});
      auto* badgeText = makeStyledLabel(appointment.type, type.labelSmall, color, rowPrefix + appointment.id + "_type");
      badgeText->set_margin_start(6);
      badgeText->set_margin_end(6);
      badge->pack_start(*badgeText, false, false);
      heading->pack_start(*badge, false, false);
      details->pack_start(*heading, false, false);
      // Appends to this row's `details`, so the order of the calls below is the order of the lines
      // from top to bottom.
      const auto iconLine = [&](const char* icon, const std::string& text, const std::string& name) {
        auto* iconRow = box(Gtk::ORIENTATION_HORIZONTAL, 6);
        iconRow->pack_start(*makeColoredIcon(icon, 14, scheme.onSurfaceVariant), false, false);
        iconRow->pack_start(*leftLabel(text, type.bodySmall, scheme.onSurfaceVariant, name), false, false);
        details->pack_start(*iconRow, false, false);
      };
      iconLine("calendar_today", longDateText(appointment.startTime), rowPrefix + appointment.id + "_date");
      iconLine("access_time", clockTimeText(appointment.startTime) + " - " + clockTimeText(appointment.endTime),
               rowPrefix + appointment.id + "_time");
      iconLine("location_on", appointment.timeLabel, rowPrefix + appointment.id + "_label");
      line->pack_start(*details, true, true);
      auto* reschedule = Gtk::make_managed<Gtk::Button>("Reschedule");
      reschedule->set_relief(Gtk::RELIEF_NONE);
      reschedule->set_name(rowPrefix + appointment.id + "_reschedule");
      reschedule->set_valign(Gtk::ALIGN_CENTER);
      line->pack_start(*reschedule, false, false);
      auto* menu = Gtk::make_managed<Gtk::Menu>();
      for (const auto& [text, value] : std::vector<std::pair<const char*, const char*>>{
               {"View Details", "details"}, {"Edit", "edit"}, {"Cancel", "cancel"}}) {
        auto* item = Gtk::make_managed<Gtk::MenuItem>(text);
        item->set_name(rowPrefix + appointment.id + "_menu_" + value);
        menu->append(*item);
      }
      // A GtkMenu opens in a window of its own and is not a child of the row, so the show_all() on
      // the pages does not reach its items.
      menu->show_all();
      auto* more = Gtk::make_managed<Gtk::MenuButton>();
      more->set_name(rowPrefix + appointment.id + "_more");
      more->set_relief(Gtk::RELIEF_NONE);
      more->set_valign(Gtk::ALIGN_CENTER);
      more->add(*makeColoredIcon("more_horiz", 20, scheme.onSurfaceVariant));
      more->set_popup(*menu);
      line->pack_start(*more, false, false);
      list->pack_start(*line, false, false);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With sideways scrolling off, the width the list needs becomes the least width of the page;
    // only the height scrolls.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->add(*list);
    pages_[page]->pack_start(
        *Gtk::make_managed<ContentCard>(*scroller, theme, ContentCardOptions{.padding = EdgeInsets::all(16)}), true,
        true);
  };
  listPage(1, "All Appointments", "Your scheduled appointments for May 2025", getAllAppointments(),
           "schedule_list_row_");
  // The clock is read once per drawing, so an appointment that begins while the page stands stays
  // listed until the next rebuild.
  listPage(2, "Upcoming Appointments", "Your next scheduled appointments", getUpcomingAppointments(scheduleNow()),
           "schedule_upcoming_row_");
  // GTK 3 widgets start hidden, and the constructor's show_all() cannot cover the ones made here.
  // Showing all pages does not change the stack's current one.
  for (Gtk::Box* page : pages_) page->show_all();
  monthControls_->show_all();
  modeToggle_->show_all();
  switcher_->show_all();
}

}  // namespace tessarel
