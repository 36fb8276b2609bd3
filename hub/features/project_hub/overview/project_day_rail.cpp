/*
 * Builds a three-day task list from the options it is given, then only reports what the user does.
 * The constructor fixes today's date, builds the navigation row and, unless loading, sorts the
 * tasks into days and calls column() for each day, which calls taskRow() for each task. Day
 * buttons go to the host's callback, the Mine/Team switch navigates, and rows and add labels open
 * panels through the container. The only thing that changes after construction is the direction of
 * the columns, set in on_size_allocate().
 */
#include "hub/features/project_hub/overview/project_day_rail.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <memory>
#include <utility>

#include "hub/features/project_hub/overview/day_rail_texts.h"
#include "hub/features/project_hub/overview/overview_sheet.h"
#include "hub/models/panel_request.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::CivilDate;
using tessarel::ThemeData;

// The outer span sets only the font family; colour and size come from the span that textSpan()
// makes inside it.
std::string mono(const std::string& text, tessarel::Color color) {
  return "<span font_family=\"monospace\">" + tessarel::textSpan(text, {.color = color, .points = 9.5}) + "</span>";
}

// The tooltip also serves as the end of the widget name, spaces included: "Previous day" gives
// "day_rail_Previous day". Rewording a tooltip therefore renames the button for whatever looks it
// up by name.
Gtk::Button* iconButton(const char* icon, const char* tooltip, std::function<void()> pressed) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button->set_relief(Gtk::RELIEF_NONE);
  tessarel::nameIconControl(*button, tooltip);
  button->set_name(std::string("day_rail_") + tooltip);
  button->signal_clicked().connect(std::move(pressed));
  return button;
}

// Runs `pressed` on a primary-button release over the box.
Gtk::EventBox* tappable(Gtk::Widget& child, std::function<void()> pressed) {
  auto* box = Gtk::make_managed<Gtk::EventBox>();
  box->add(child);
  // An event box has to ask for release events by mask, or the handler below might not be called.
  box->add_events(Gdk::BUTTON_RELEASE_MASK);
  box->signal_button_release_event().connect([pressed = std::move(pressed)](GdkEventButton* event) {
    // Returning false for the other buttons leaves their events to the widgets further up; a
    // handled primary release stops here.
    if (event->button != 1) return false;
    pressed();
    return true;
  });
  return box;
}

}  // namespace

ProjectDayRail::ProjectDayRail(platform::ProviderContainer& container, ProjectDayRailOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), options_(std::move(options)) {
  set_name("project_day_rail");
  // The clock gives milliseconds and the date type takes microseconds, hence the factor of 1000.
  // This must be set before column() and taskRow() run, since titles, the forecast chip, the today
  // tint and the overdue test all compare with it. It stays the same for the life of the widget,
  // even past midnight.
  today_ = tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true));
  const CivilDate anchor = options_.anchorDay;

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* navigation = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  navigation->set_margin_start(10);
  navigation->set_margin_end(10);
  navigation->set_margin_top(6);
  navigation->set_margin_bottom(6);
  // Makes a click handler for a fixed day. The day is captured by value, while the callback is
  // looked up at the click and may be empty, in which case the click does nothing. The rail does
  // not move itself: with the anchor on the 10th, "Next day" only reports the 11th to the host.
  const auto changeTo = [this](CivilDate day) {
    return [this, day] {
      if (options_.onDayChanged) options_.onDayChanged(day);
    };
  };
  navigation->pack_start(*iconButton("go-previous-symbolic", "Previous day", changeTo(tessarel::addDays(anchor, -1))),
                         false, false);
  auto* range = tessarel::makeThemedMarkupLabel("day_rail_range", [anchor](const ThemeData& theme) {
    return mono(dayRailRangeText(anchor), theme.colorScheme.onSurfaceVariant);
  });
  range->set_xalign(0.5);
  navigation->pack_start(*range, true, true);
  navigation->pack_start(*iconButton("x-office-calendar-symbolic", "Return to today", changeTo(today_)), false, false);
  navigation->pack_start(*iconButton("go-next-symbolic", "Next day", changeTo(tessarel::addDays(anchor, 1))), false,
                         false);
  body->pack_start(*navigation, false, false);
  body->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);

  if (options_.loading) {
    Gtk::Widget* spinner = makeOverviewSpinner("day_rail_loading", 20);
    spinner->set_margin_top(24);
    spinner->set_margin_bottom(24);
    body->pack_start(*spinner, false, false);
  } else {
    // Set only in this branch, so columns_ stays null while loading and on_size_allocate() has
    // nothing to turn.
    columns_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    columns_->set_name("day_rail_columns");
    // The anchor is the middle column: an anchor on the 10th shows the 9th, 10th and 11th. Each
    // bucket holds indexes into options_.tasks, not tasks, and the loop needs one bucket for each
    // of the three days.
    const CivilDate first = tessarel::addDays(anchor, -1);
    const auto buckets = dayRailColumns(options_.tasks, first, 3);
    for (int day = 0; day < 3; ++day) {
      columns_->pack_start(*column(tessarel::addDays(first, day), buckets[static_cast<std::size_t>(day)]), true, true);
    }
    body->pack_start(*columns_, false, false);
  }

  auto* chip =
      Gtk::make_managed<CadixChip>(options_.scope == DayRailScope::team ? "TEAM" : "MINE", CadixChipVariant::mute);
  // The index follows the order of the labels: 0 is Mine, 1 is Team. A choice navigates with the
  // new scope and leaves options_ unchanged. The project is passed on only when there is one, so
  // in the portfolio it is left out of the navigation.
  auto* scope = Gtk::make_managed<CadixSegmentedControl>(
      std::vector<std::string>{"Mine", "Team"}, options_.scope == DayRailScope::team ? 1 : 0, [this](int index) {
        CadixGoOptions go{.section = overviewSection(CadixModule::project),
                          .dayRailScope = index == 0 ? DayRailScope::mine : DayRailScope::team};
        if (!options_.projectId.empty()) go.projectId = options_.projectId;
        cadixGo(*this, CadixModule::project, go);
      });
  scope->set_name("day_rail_scope");
  chip->set_valign(Gtk::ALIGN_CENTER);
  scope->set_valign(Gtk::ALIGN_CENTER);
  pack_start(*Gtk::make_managed<OverviewSheet>(
                 *body, OverviewSheetOptions{.title = "Day rail", .chips = {chip}, .actions = {scope}, .inset = 0}),
             false, false);
}

// Builds one day from the top down: title, task rows or a text for an empty day, a separator, then
// the add label. `rows` must hold valid indexes into options_.tasks, as they are used without a
// bounds check.
Gtk::Widget* ProjectDayRail::column(const CivilDate& day, const std::vector<std::size_t>& rows) {
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  inner->set_name("day_rail_column_" + dayRailDateIso(day));
  inner->set_margin_start(12);
  inner->set_margin_end(12);
  inner->set_margin_top(10);
  inner->set_margin_bottom(10);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string title = dayRailColumnTitle(day, today_);
  auto* titleLabel = tessarel::makeThemedMarkupLabel("day_rail_column_title", [title](const ThemeData& theme) {
    return tessarel::textSpan(title, {.color = theme.colorScheme.onSurface, .weight = 700});
  });
  // Shrinkable, so that three columns side by side fit from 780 px.
  titleLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  head->pack_start(*titleLabel, false, true);
  // Strictly later days only; today itself gets no chip.
  if (day > today_) head->pack_start(*Gtk::make_managed<CadixChip>("FORECAST", CadixChipVariant::ai), false, false);
  inner->pack_start(*head, false, false);
  for (const std::size_t index : rows) inner->pack_start(*taskRow(options_.tasks[index]), false, false);
  if (rows.empty()) {
    const std::string empty = dayRailEmptyText(day, today_);
    inner->pack_start(*tessarel::makeThemedMarkupLabel("day_rail_empty",
                                                       [empty](const ThemeData& theme) {
                                                         return tessarel::textSpan(
                                                             empty, {.color = theme.colorScheme.onSurfaceVariant});
                                                       }),
                      false, false);
  }
  inner->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  const std::string addLabel = dayRailAddLabel(day, today_);
  auto* addText = tessarel::makeThemedMarkupLabel("add_task_row_label", [addLabel](const ThemeData& theme) {
    return tessarel::textSpan("+  " + addLabel, {.color = theme.colorScheme.primary, .weight = 600});
  });
  addText->set_line_wrap(true);
  addText->set_lines(2);
  // The click handler keeps the day as text, so it does not depend on the `day` reference, which
  // ends with this call.
  const std::string iso = dayRailDateIso(day);
  auto* add = tappable(*addText, [this, iso] {
    container_.notifier(panelControllerProvider).open(std::make_shared<CaptureSheet>(options_.projectId, "", iso));
  });
  add->set_name("add_task_row");
  inner->pack_start(*add, false, false);

  // Every column gets a frame with an empty decoration, and only today's is given a name and a
  // tint. The tint is set again from the theme callback, so it keeps up with the colour scheme.
  auto* frame = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  frame->pack_start(*inner, true, true);
  if (day == today_) {
    frame->set_name("day_rail_today");
    tessarel::followScreenTheme(*frame, [frame](const ThemeData& theme) {
      tessarel::BoxDecoration decoration;
      decoration.color = theme.colorScheme.primaryContainer.withOpacity(0.14);
      frame->setDecoration(decoration);
    });
  }
  return frame;
}

// Needs both row.task and row.project to be set, since they are dereferenced without a test. What
// the theme callbacks and the click handler need is copied out of the row first.
Gtk::Widget* ProjectDayRail::taskRow(const DayRailTask& row) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->set_name("day_rail_row");
  const bool overdue = row.isOverdue(today_);
  const std::string time = dayRailTimeText(row.time());
  auto* timeCell = tessarel::makeThemedMarkupLabel("day_rail_row_time", [time, overdue](const ThemeData& theme) {
    return mono(time, overdue ? theme.colorScheme.error : theme.colorScheme.onSurface.withOpacity(0.7));
  });
  // A fixed minimum width lines up the names of rows whose times differ in length.
  timeCell->set_size_request(44, -1);
  line->pack_start(*timeCell, false, false);
  // A missing name and an empty one are treated alike. The dereference is reached only when the
  // name is set and not empty.
  const std::string name = row.task->name.value_or("").empty() ? "Untitled task" : *row.task->name;
  auto* nameLabel = tessarel::makeThemedMarkupLabel("day_rail_row_name", [name](const ThemeData& theme) {
    return tessarel::textSpan(name, {.color = theme.colorScheme.onSurface, .weight = 600});
  });
  nameLabel->set_ellipsize(Pango::ELLIPSIZE_END);
  line->pack_start(*nameLabel, true, true);
  const std::string slug = row.project->slug.value_or("");
  // The slug appears only if the host asked for it and the project has one; it is cut short so
  // that the task name keeps most of the line.
  if (options_.showProject && !slug.empty()) {
    auto* slugLabel = tessarel::makeThemedMarkupLabel(
        "day_rail_row_slug", [slug](const ThemeData& theme) { return mono(slug, theme.colorScheme.primary); });
    slugLabel->set_ellipsize(Pango::ELLIPSIZE_END);
    slugLabel->set_max_width_chars(8);
    line->pack_start(*slugLabel, false, false);
  }
  // The overdue chip takes the place of the status chip, so a late task does not show its status
  // here.
  if (overdue) {
    line->pack_start(*Gtk::make_managed<CadixChip>("OVERDUE", CadixChipVariant::bad), false, false);
  } else {
    const StatusChipLook look = overviewStatusChip(row.task->status);
    line->pack_start(*Gtk::make_managed<CadixChip>(look.label, look.variant), false, false);
  }
  const std::string projectId = row.project->id.value_or("");
  const std::string taskId = row.task->id.value_or("");
  return tappable(*line, [this, projectId, taskId] {
    container_.notifier(panelControllerProvider).open(std::make_shared<TaskPanel>(projectId, taskId));
  });
}

// Picks the direction before the base class lays out the children, so this pass already uses it.
// The limit itself counts as wide: 780 gives columns side by side, 779 stacks them.
void ProjectDayRail::on_size_allocate(Gtk::Allocation& allocation) {
  if (columns_) {
    const Gtk::Orientation wanted =
        allocation.get_width() >= kSideBySideWidth ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL;
    // Changing either property asks GTK for a new layout, so they are touched only when the width
    // crosses the limit. Equal widths apply side by side; stacked days keep their own heights.
    if (columns_->get_orientation() != wanted) {
      columns_->set_orientation(wanted);
      columns_->set_homogeneous(wanted == Gtk::ORIENTATION_HORIZONTAL);
    }
  }
  Gtk::Box::on_size_allocate(allocation);
}

}  // namespace cadix
