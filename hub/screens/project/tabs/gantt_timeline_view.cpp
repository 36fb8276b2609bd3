/*
 * Shows issues as a timeline with a label gutter, a scrolled chart of bars and dependency arrows,
 * a date axis and a range slider, and turns pointer gestures into date and dependency edits.
 * relayout() derives layout_ and hits_ from the issue list, the chosen range, the width and today,
 * then rebuildChrome() passes sizes and texts to the widgets. Drawing and hit testing both read
 * layout_ and barBox(), so what is painted and what the pointer meets agree. A gesture keeps its
 * state in drag_ or the link members until release, when the edit goes to controller_ as a task on
 * scope_. The controller must be bound before the chart is first painted or pressed.
 */
#include "hub/screens/project/tabs/gantt_timeline_view.h"

#include <gtkmm/gesturelongpress.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/separatormenuitem.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "hub/providers/gantt_controller.h"
#include "hub/screens/project/tabs/gantt_range_slider.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/utils/gantt_chrome.h"
#include "hub/utils/gantt_edits.h"
#include "hub/utils/user_display_name.h"
#include "hub/widgets/issue_row_views.h"
#include "platform/async/clock.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Color;

// Offsets inside a row: a bar spans 8 to 30, so its middle is at 19, which is also the middle of
// the 16 px link handle that partAt() starts at 11.
constexpr double kGanttBarTop = 8;
constexpr double kGanttBarHeight = 22;
// Width of the strip at either end of a bar that resizes instead of moving: a 60 px bar moves by
// its middle 44 px.
constexpr double kGanttHandleWidth = 8;
constexpr double kGanttMilestoneSize = 15;
constexpr const char* kGanttSnackbarSource = "cadix.ganttTab.snackbar";

// Shows or hides a part the window's show_all leaves alone; its own no-show children stay as they are.
void ganttReveal(Gtk::Widget& widget, bool shown) {
  // show_all() passes over a widget whose no-show flag is set, so the flag has to come off first.
  widget.set_no_show_all(false);
  if (shown) {
    widget.show_all();
  } else {
    widget.hide();
  }
  // Set again, so that a later show_all() of the window cannot reveal a part that was hidden here.
  widget.set_no_show_all(true);
}

// Replaces the alpha rather than scaling it: a colour that was translucent already loses its own
// alpha. 160 of 255 is about 63 percent.
Color ganttAlpha(Color color, int alpha) { return Color::fromArgb(alpha, color.red(), color.green(), color.blue()); }

// Starts from the widget's own font and changes size and weight only. The size is absolute, in
// pixels rather than points, so text keeps step with the pixel offsets used in the drawing;
// Pango's weights use the same numbers as the callers, 400 for normal and 700 for bold.
Glib::RefPtr<Pango::Layout> ganttText(Gtk::Widget& widget, const std::string& text, double size, int weight) {
  Glib::RefPtr<Pango::Layout> layout = widget.create_pango_layout(text);
  Pango::FontDescription font = widget.get_pango_context()->get_font_description();
  font.set_absolute_size(size * PANGO_SCALE);
  font.set_weight(static_cast<Pango::Weight>(weight));
  layout->set_font_description(font);
  return layout;
}

void ganttRoundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w, double h, double r) {
  tessarel::roundedRectanglePath(cr, {x, y, w, h}, tessarel::BorderRadius::circular(r));
}

// The route with corners of up to 4 px: a quadratic curve through each inner point, as a cubic for Cairo.
void ganttRoundedPolyline(const Cairo::RefPtr<Cairo::Context>& cr, const std::vector<GanttPoint>& points) {
  // The route needs at least one point, as front() and back() are read unchecked. With two points
  // the loop does nothing and a straight line is left.
  cr->move_to(points.front().x, points.front().y);
  GanttPoint at = points.front();
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const GanttPoint p = points[i];
    const GanttPoint prev = points[i - 1];
    const GanttPoint next = points[i + 1];
    const double a = std::hypot(p.x - prev.x, p.y - prev.y);
    const double b = std::hypot(next.x - p.x, next.y - p.y);
    // Half the shorter leg is the most a corner may take, so the curves at both ends of a leg
    // cannot overlap: legs of 6 and 20 give 3, legs of 20 and 20 give 4. A leg of length zero
    // gives 0, which takes the branch below and avoids dividing by it.
    const double r = a == 0 || b == 0 ? 0 : std::clamp(std::min(a / 2, b / 2), 0.0, 4.0);
    if (r <= 0.01) {
      cr->line_to(p.x, p.y);
      at = p;
      continue;
    }
    // The curve starts r before the corner and ends r after it. Coming from (0,0) through (10,0)
    // to (10,20) with r 4, it runs from (6,0) to (10,4).
    const GanttPoint in{p.x + (prev.x - p.x) * r / a, p.y + (prev.y - p.y) * r / a};
    const GanttPoint out{p.x + (next.x - p.x) * r / b, p.y + (next.y - p.y) * r / b};
    cr->line_to(in.x, in.y);
    // A quadratic curve equals a cubic whose control points lie two thirds of the way from either
    // end to the corner: in the example above, about (8.67,0) and (10,1.33).
    cr->curve_to(in.x + 2.0 / 3 * (p.x - in.x), in.y + 2.0 / 3 * (p.y - in.y), out.x + 2.0 / 3 * (p.x - out.x),
                 out.y + 2.0 / 3 * (p.y - out.y), out.x, out.y);
    at = out;
  }
  cr->line_to(points.back().x, points.back().y);
}

}  // namespace

// A bar being moved or resized, from press to release. barBox() adds dx to the bar while it is
// painted and hit, and the issue itself stays untouched until chartReleased() makes a date plan of
// it.
struct GanttTimelineView::Drag {
  std::size_t row = 0;
  // The release looks the issue up again by this id, so a list swapped in during the drag is
  // respected.
  std::string id;
  BarPart part = BarPart::none;
  // Chart coordinate of the press. dx is worked out afresh from it on each move, not summed up, so
  // no error builds up.
  double startX = 0;
  double dx = 0;
};

// Builds the widget tree once; later changes go through relayout() and rebuildChrome(). fillHeight
// decides who scrolls vertically: with it the rows scroll in here, without it the view asks for
// its full height and leaves scrolling to its host. A null list becomes an empty one, so issues_
// can be read without a check.
GanttTimelineView::GanttTimelineView(platform::ProviderContainer& container, std::string projectId,
                                     SharedIssueList issues, bool fillHeight)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      projectId_(std::move(projectId)),
      issues_(issues ? std::move(issues) : std::make_shared<const IssueList>()),
      fillHeight_(fillHeight),
      slider_(std::make_unique<GanttRangeSlider>([this](double start, double end) {
        // The slider speaks in positions on its own scale. The same scale that rebuildChrome()
        // gave it is derived again from the current layout to turn them back into dates, and this
        // must happen before relayout() replaces that layout.
        const GanttSliderScale scale = ganttSliderScale(layout_.full, layout_.visible);
        selectedRange_ = ganttSliderWindowFor(layout_.full, scale, start, end);
        relayout();
      })) {
  set_name("gantt_timeline");

  toolbar_.set_name("gantt_toolbar");
  toolbar_.set_border_width(8);
  toolbarIcon_.set_tooltip_text("Task dependencies");
  toolbar_.pack_start(toolbarIcon_, Gtk::PACK_SHRINK);
  toolbar_.pack_start(toolbarCaption_, Gtk::PACK_SHRINK);
  legend_.set_name("gantt_legend");
  // It takes the room the toolbar leaves and draws from the right, so it never widens the tab.
  legend_.set_size_request(1, 16);
  legend_.signal_draw().connect(sigc::mem_fun(*this, &GanttTimelineView::drawLegend));
  // Its visibility depends on the width and is set in rebuildChrome(), so the window's show_all()
  // must leave it alone.
  legend_.set_no_show_all(true);
  toolbar_.pack_start(legend_, true, true);
  pack_start(toolbar_, Gtk::PACK_SHRINK);

  sliderBox_.set_name("gantt_slider");
  sliderBox_.set_border_width(6);
  sliderRow_.pack_start(sliderIcon_, Gtk::PACK_SHRINK);
  sliderRow_.pack_start(*slider_, true, true);
  caption_.set_name("gantt_range_caption");
  caption_.set_ellipsize(Pango::ELLIPSIZE_END);
  caption_.set_max_width_chars(40);
  caption_.set_xalign(0);
  fullRange_.set_name("gantt_full_range");
  fullRange_.set_relief(Gtk::RELIEF_NONE);
  fullRange_.set_no_show_all(true);
  fullRange_.signal_clicked().connect([this] {
    // With no range chosen, ganttLayoutFor() picks the visible dates itself.
    selectedRange_.reset();
    relayout();
  });
  // The caption and the button start in the second row. rebuildChrome() moves them, and
  // sliderOneRow_ has to tell which box holds them, since they are removed from the box it
  // implies.
  sliderSecondRow_.pack_start(caption_, true, true);
  sliderSecondRow_.pack_start(fullRange_, Gtk::PACK_SHRINK);
  sliderBox_.pack_start(sliderRow_, Gtk::PACK_SHRINK);
  sliderBox_.pack_start(sliderSecondRow_, Gtk::PACK_SHRINK);
  sliderBox_.set_no_show_all(true);
  pack_start(sliderBox_, Gtk::PACK_SHRINK);

  empty_.set_name("gantt_empty");
  // At natural height the message needs a height of its own; when filling, it expands into the
  // free room instead.
  if (!fillHeight_) empty_.set_size_request(-1, static_cast<int>(kGanttEmptyBoxHeight));
  empty_.set_justify(Gtk::JUSTIFY_CENTER);
  empty_.set_no_show_all(true);
  pack_start(empty_, fillHeight_, fillHeight_);

  count_.set_name("gantt_task_count");
  count_.set_xalign(0);
  count_.set_ellipsize(Pango::ELLIPSIZE_END);
  today_.set_name("gantt_today");
  today_.set_relief(Gtk::RELIEF_NONE);
  today_.set_no_show_all(true);
  today_.signal_clicked().connect([this] { scrollToToday(); });
  gutterHeader_.set_name("gantt_gutter_header");
  gutterHeader_.set_margin_start(8);
  gutterHeader_.pack_start(count_, true, true);
  gutterHeader_.pack_start(today_, Gtk::PACK_SHRINK);
  axis_.set_name("gantt_axis");
  axis_.set_size_request(-1, static_cast<int>(kGanttHeaderHeight));
  axis_.signal_draw().connect(sigc::mem_fun(*this, &GanttTimelineView::drawAxis));
  header_.pack_start(gutterHeader_, Gtk::PACK_SHRINK);
  header_.pack_start(axis_, true, true);
  area_.pack_start(header_, Gtk::PACK_SHRINK);

  gutter_.set_name("gantt_gutter");
  // GTK delivers these events only to a widget that asks for them.
  gutter_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK |
                     Gdk::BUTTON_RELEASE_MASK);
  gutter_.signal_draw().connect(sigc::mem_fun(*this, &GanttTimelineView::drawGutter));
  gutter_.set_has_tooltip(true);
  gutter_.signal_query_tooltip().connect(
      [this](int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
        // A tooltip asked for by keyboard comes without a pointer position, so there is no dot to
        // look under.
        const std::optional<std::string> text = keyboard ? std::nullopt : gutterTooltipAt(x, y);
        if (text) tooltip->set_text(*text);
        return text.has_value();
      });
  gutter_.signal_motion_notify_event().connect([this](GdkEventMotion* event) {
    setHoveredRow(ganttRowIdAt(layout_.outline.rows, event->y, ""));
    return false;
  });
  gutter_.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    setHoveredRow(std::nullopt);
    return false;
  });
  // A label opens on its release, so a long press on it can open the menu instead.
  gutter_.signal_button_press_event().connect([this](GdkEventButton* event) {
    // A double click sends a further event of another type after its ordinary presses, which is
    // not taken as a new press.
    if (event->button != 1 || event->type != GDK_BUTTON_PRESS) return false;
    gutterPressId_ = ganttRowIdAt(layout_.outline.rows, event->y, "");
    return true;
  });
  gutter_.signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1) return false;
    // Taking the id out clears it whatever follows, so a release without a press of its own opens
    // nothing.
    const std::optional<std::string> pressed = std::exchange(gutterPressId_, std::nullopt);
    // Press and release have to meet the same row: sliding off a label before letting go cancels
    // the click.
    if (pressed && pressed == ganttRowIdAt(layout_.outline.rows, event->y, "")) open(*pressed);
    return true;
  });
  chart_.set_name("gantt_chart");
  chart_.set_has_tooltip(true);
  chart_.add_events(Gdk::POINTER_MOTION_MASK | Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK |
                    Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  chart_.signal_draw().connect(sigc::mem_fun(*this, &GanttTimelineView::drawChart));
  chart_.signal_button_press_event().connect(sigc::mem_fun(*this, &GanttTimelineView::chartPressed));
  chart_.signal_motion_notify_event().connect(sigc::mem_fun(*this, &GanttTimelineView::chartMoved));
  chart_.signal_button_release_event().connect(sigc::mem_fun(*this, &GanttTimelineView::chartReleased));
  chart_.signal_grab_broken_event().connect([this](GdkEventGrabBroken*) {
    // A lost grab ends a link drag as a release would, where the pointer last was.
    if (linkSourceId_) endLinkDrag(std::nullopt);
    return false;
  });
  chart_.signal_enter_notify_event().connect([this](GdkEventCrossing* event) {
    // A pointer that lands on the chart without moving over it hovers what lies under it too.
    if (!drag_ && !linkSourceId_) hoverAt(event->x, event->y);
    return false;
  });
  chart_.signal_leave_notify_event().connect([this](GdkEventCrossing*) {
    // Just the row hover is dropped. The hovered arrow stays, because the pointer also leaves the
    // chart when it crosses onto that arrow's remove button, which would otherwise vanish before
    // it could be clicked.
    if (!drag_ && !linkSourceId_) setHoveredRow(std::nullopt);
    return false;
  });
  chart_.signal_query_tooltip().connect([this](int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
    return !keyboard && chartTooltip(x, y, tooltip);
  });
  remove_.set_tooltip_text("Remove dependency");
  remove_.set_size_request(22, 22);
  // Aligned to the start on both axes, the button's margins act as its x and y in the chart;
  // placeRemoveButton() relies on this.
  remove_.set_halign(Gtk::ALIGN_START);
  remove_.set_valign(Gtk::ALIGN_START);
  remove_.set_relief(Gtk::RELIEF_NONE);
  remove_.set_no_show_all(true);
  remove_.get_style_context()->add_class("gantt-dep-delete");
  remove_.signal_clicked().connect([this] {
    // hoveredEdge_ is an index, so it is checked against the present edges before use.
    if (!hoveredEdge_ || *hoveredEdge_ >= layout_.edges.size()) return;
    // Copied out before the hover is cleared, since the index that leads to it is gone after that.
    // The dependency is stored on the issue the arrow points to, so toId is the one edited and
    // fromId the predecessor removed.
    const GanttEdge edge = layout_.edges[*hoveredEdge_];
    setHoveredEdge(std::nullopt);
    platform::spawn(scope_, controller_->unlink(issueById(edge.toId), edge.fromId));
  });
  chartOverlay_.add(chart_);
  chartOverlay_.add_overlay(remove_);
  scroller_.set_name("gantt_chart_scroll");
  // Without filling, the vertical policy is off and the scroller takes the height of its content,
  // so the host's scroll moves the chart.
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, fillHeight_ ? Gtk::POLICY_AUTOMATIC : Gtk::POLICY_NEVER);
  scroller_.set_propagate_natural_height(!fillHeight_);
  scroller_.add(chartOverlay_);
  // The axis lies outside the scroller and paints itself shifted by this value, so a horizontal
  // scroll has to repaint it.
  scroller_.get_hadjustment()->signal_value_changed().connect([this] { axis_.queue_draw(); });
  // The gutter scrolls with the chart's vertical scroll and shows no bar of its own.
  gutterScroller_.set_name("gantt_gutter_scroll");
  gutterScroller_.set_shadow_type(Gtk::SHADOW_NONE);
  // The external policy lets the gutter be smaller than its content and still show no bar; with
  // the never policy it would ask for the height of all its rows.
  gutterScroller_.set_policy(Gtk::POLICY_NEVER, fillHeight_ ? Gtk::POLICY_EXTERNAL : Gtk::POLICY_NEVER);
  gutterScroller_.set_propagate_natural_height(!fillHeight_);
  // The gutter follows the chart's vertical adjustment and shows no bar of its own. Without overlay scrolling it
  // hangs no indicator on that adjustment: GTK leaves an indicator's handler and timer behind when its scroller is
  // unrealized, and a change of the adjustment from the other scroller would then wake a freed indicator.
  gutterScroller_.set_overlay_scrolling(false);
  // Both scrollers share one adjustment, so a label and its bar stay on one line without any
  // handler to copy the value across.
  if (fillHeight_) gutterScroller_.set_vadjustment(scroller_.get_vadjustment());
  gutterScroller_.add(gutter_);
  rows_.pack_start(gutterScroller_, Gtk::PACK_SHRINK);
  rows_.pack_start(scroller_, true, true);
  // Under the least height the rows keep it and the host clips them.
  if (fillHeight_) rows_.set_size_request(-1, static_cast<int>(kGanttLeastFillHeight));
  area_.pack_start(rows_, fillHeight_, fillHeight_);
  area_.set_no_show_all(true);
  pack_start(area_, fillHeight_, fillHeight_);

  // The members hold the gestures. In GTK 3 a widget does not own a gesture made for it, so a
  // local reference would end the gesture with the constructor.
  chartLongPress_ = Gtk::GestureLongPress::create(chart_);
  chartLongPress_->signal_pressed().connect(
      [this](double x, double y) { longPressed(*chartLongPress_.get(), chart_, x, y); });
  gutterLongPress_ = Gtk::GestureLongPress::create(gutter_);
  gutterLongPress_->signal_pressed().connect(
      [this](double x, double y) { longPressed(*gutterLongPress_.get(), gutter_, x, y); });

  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // A change of height alone needs no new layout, as the height plays no part in it.
    if (allocation.get_width() == static_cast<int>(width_)) return;
    // GTK gives a width of 1 to a widget that has no real size yet; the layout then works with a
    // stand-alone default width instead.
    width_ = allocation.get_width() > 1 ? allocation.get_width() : kGanttUnboundedWidth;
    // A size request changed inside an allocation waits for the next turn.
    relayoutLater_.request();
  });
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) { applyTheme(theme); });
  // controller_ stays null until this call returns, so a notification from inside it can show
  // messages but requests no layout.
  controller_ =
      &platform::bindController(*this, container_, ganttControllerProvider(projectId_), [this](GanttController& gantt) {
        for (const GanttController::Message& message : gantt.takeMessages()) {
          say(message.text, message.onErrorColour);
        }
        // The first show is the layout below.
        if (controller_) relayoutLater_.request();
      });
  relayout();
}

GanttTimelineView::~GanttTimelineView() {
  // The callback captures this view, so a scroll still running is taken off before the members go.
  // The id is zero when none runs.
  if (scrollTick_) scroller_.remove_tick_callback(scrollTick_);
}

// Swaps the list and lays it out at once. The chosen range and the width are kept, so a refresh
// does not throw the user back to the full range; null counts as an empty list.
void GanttTimelineView::setIssues(SharedIssueList issues) {
  issues_ = issues ? std::move(issues) : std::make_shared<const IssueList>();
  relayout();
}

// Layout, bar geometry and the overdue test take their date from here, through the platform's
// clock and in local time. The clock counts milliseconds and DateTime microseconds, hence the
// factor of 1000.
tessarel::CivilDate GanttTimelineView::today() const {
  return tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false));
}

void GanttTimelineView::applyTheme(const tessarel::ThemeData& theme) {
  // Stored first, because rebuildChrome() below and the draw handlers read theme_ and not the
  // argument.
  theme_ = theme;
  const Color muted = ganttAlpha(theme.colorScheme.onSurface, 160);
  // Markup carries its colours inside the text, so labels have to be written again on a theme
  // change; a repaint alone would keep the old ones.
  toolbarIcon_.set_markup(tessarel::materialIconMarkup("account_tree_outlined", 18, theme.colorScheme.onSurface));
  toolbarCaption_.set_markup(
      tessarel::styledText("Dependencies", theme.textTheme.titleSmall, theme.colorScheme.onSurface));
  sliderIcon_.set_markup(tessarel::materialIconMarkup("date_range", 16, muted));
  slider_->setColors(theme.colorScheme.primary, ganttAlpha(theme.colorScheme.primary, 60));
  const Color orange = tessarel::semanticColors(theme).orange;
  today_.get_child()->set_name("gantt_today_text");
  // The child of a text button is a label, but GTK types it as a plain widget; the cast gives null
  // for anything else and the text is then left as it is.
  if (auto* label = dynamic_cast<Gtk::Label*>(today_.get_child())) {
    label->set_markup(tessarel::styledText("Today", theme.textTheme.labelLarge, orange));
  }
  remove_.set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
  rebuildChrome();
  queue_draw();
}

// The one place that replaces layout_. It runs after a change of list, range, width or
// date-related state, and the steps depend on each other: the hit model needs the new edges and
// the widgets need both.
void GanttTimelineView::relayout() {
  const IssueList& issues = *issues_;
  layout_ = ganttLayoutFor(issues, selectedRange_, width_, today());
  // Routes are looked up by edge index, by the pointer and by drawChart(), so this model must be
  // rebuilt together with the edges.
  hits_ = GanttEdgeHitModel(layout_.edges);
  // An index past the end of a shorter edge list is dropped before anything reads it.
  if (hoveredEdge_ && *hoveredEdge_ >= layout_.edges.size()) hoveredEdge_.reset();
  rebuildChrome();
}

// Carries layout_ over to the widgets without computing a new one, which is why applyTheme() can
// call it for colours alone. It can be called repeatedly.
void GanttTimelineView::rebuildChrome() {
  const bool legend = width_ >= kGanttLegendMinWidth;
  legend_.set_visible(legend);
  // The slider goes away only when there are no tasks at all. When tasks exist but none falls in
  // the range it stays, as it is the way back to a range that has some.
  const bool any = layout_.empty != GanttLayout::Empty::noTasks;
  ganttReveal(sliderBox_, any);
  if (any) {
    const GanttSliderScale scale = ganttSliderScale(layout_.full, layout_.visible);
    slider_->setRange(scale.total, scale.startOffset, scale.endOffset);
    caption_.set_markup(tessarel::styledText(ganttRangeCaption(layout_.visible), theme_.textTheme.bodySmall,
                                             ganttAlpha(theme_.colorScheme.onSurface, 190)));
    fullRange_.set_visible(scale.narrowed);
    const bool oneRow = width_ >= kGanttSliderOneRowMinWidth;
    // The two widgets change parent just when the width crosses the limit, not on each layout.
    if (oneRow != sliderOneRow_) {
      sliderOneRow_ = oneRow;
      Gtk::Box& from = oneRow ? sliderSecondRow_ : sliderRow_;
      Gtk::Box& to = oneRow ? sliderRow_ : sliderSecondRow_;
      for (Gtk::Widget* moved : {static_cast<Gtk::Widget*>(&caption_), static_cast<Gtk::Widget*>(&fullRange_)}) {
        from.remove(*moved);
        // Beside the slider the caption keeps its natural width and leaves the rest to the slider;
        // in a row of its own it expands. The button expands in neither.
        to.pack_start(*moved, moved == &caption_ ? !oneRow : false, moved == &caption_ ? !oneRow : false);
      }
      // Next to the slider the caption is capped at 34 characters so it cannot squeeze the slider;
      // -1 lifts the cap.
      caption_.set_max_width_chars(oneRow ? 34 : -1);
    }
  }
  // Stays null when there are rows to show; the message and the chart area are then swapped on
  // that.
  const char* emptyText = layout_.empty == GanttLayout::Empty::noTasks       ? kGanttNoTasksText
                          : layout_.empty == GanttLayout::Empty::noneInRange ? kGanttNoneInRangeText
                                                                             : nullptr;
  ganttReveal(empty_, emptyText != nullptr);
  if (emptyText) {
    empty_.set_markup(
        tessarel::materialIconMarkup("sticky_note_2_outlined", 28, ganttAlpha(theme_.colorScheme.onSurface, 90)) +
        "\n\n" +
        tessarel::styledText(emptyText, theme_.textTheme.bodyMedium, ganttAlpha(theme_.colorScheme.onSurface, 160)));
  }
  ganttReveal(area_, !emptyText);
  // The area is hidden behind the message, so its sizes and texts can wait for the next layout
  // that has rows.
  if (emptyText) return;
  // scrollToToday() needs todayX, so the button is offered only while there is one.
  today_.set_visible(layout_.todayX.has_value());
  count_.set_markup(tessarel::styledText(ganttTaskCountText(layout_.outline.rows.size()), theme_.textTheme.labelMedium,
                                         theme_.colorScheme.onSurface));
  const int gutter = static_cast<int>(layout_.gutterWidth);
  // Rows have one fixed height, and the pointer and drawing code find a row by dividing by it, so
  // this product must remain the full height.
  const int height = static_cast<int>(layout_.outline.rows.size() * kGanttRowHeight);
  // Less the 8 px start margin of this header: margin and request together equal the gutter's
  // width, so the axis begins at the same x as the chart.
  gutterHeader_.set_size_request(gutter - 8, static_cast<int>(kGanttHeaderHeight));
  gutter_.set_size_request(gutter, height);
  // Rounded up, so a fraction of the last day is not cut off: 700.3 asks for 701.
  chart_.set_size_request(static_cast<int>(std::ceil(layout_.chartWidth)), height);
  if (!fillHeight_) scroller_.set_size_request(-1, height);
  // The arrow under the pointer may have a new route, or be gone.
  placeRemoveButton();
  gutter_.queue_draw();
  chart_.queue_draw();
  axis_.queue_draw();
}

// Searches the whole list, so it also finds issues that have no row in the current range. Null
// entries are skipped, and null comes back when nothing matches.
GanttIssue GanttTimelineView::issueById(const std::string& id) const {
  for (const GanttIssue& issue : *issues_) {
    if (issue && issue->id == id) return issue;
  }
  return nullptr;
}

std::optional<std::size_t> GanttTimelineView::rowIndexOf(const std::string& id) const {
  for (std::size_t i = 0; i < layout_.outline.rows.size(); ++i) {
    // Rows are dereferenced unchecked here and in the drawing code: the outline must hold no null
    // issue.
    if (layout_.outline.rows[i]->id == id) return i;
  }
  return std::nullopt;
}

// Where the stored dates put the bar, without any drag. The row must be a valid index.
GanttBarGeometry GanttTimelineView::barOf(std::size_t row) const {
  return ganttBarGeometryFor(*layout_.outline.rows[row], layout_.visible.start, layout_.dayWidth, today());
}

// The box a bar is painted in and hit by, with the running drag added so that the bar follows the
// pointer. Arrows are drawn from the layout's edges and do not move until the next relayout.
Gdk::Rectangle GanttTimelineView::barBox(std::size_t row) const {
  const GanttBarGeometry bar = barOf(row);
  const GanttBarKind kind = ganttBarKindFor(*layout_.outline.rows[row]);
  double move = 0, startDx = 0, endDx = 0;
  if (drag_ && drag_->row == row) {
    if (drag_->part == BarPart::move) move = drag_->dx;
    if (drag_->part == BarPart::resizeStart) startDx = drag_->dx;
    if (drag_->part == BarPart::resizeEnd) endDx = drag_->dx;
  }
  // Dragging the start moves the left side and takes the same amount off the width, which holds
  // the right side still: left 100 and width 60 dragged by 20 become 120 and 40, both ending at
  // 160.
  double left = bar.left + move + startDx;
  // At least one day, or 4 px where a day is narrower, so a bar cannot shrink to nothing or turn
  // negative: with days of 10 px, a 60 px bar whose end is dragged by -80 is 10 wide, not -20.
  double width = std::clamp(bar.width - startDx + endDx, std::max(layout_.dayWidth, 4.0), 1000000.0);
  // A milestone has a fixed size and sits in the middle of its day: left 100 with days of 30 px
  // gives 100 + 15 - 7.5 = 107.5, rounded to 108.
  if (kind == GanttBarKind::milestone) {
    left = bar.left + move + layout_.dayWidth / 2 - kGanttMilestoneSize / 2;
    width = kGanttMilestoneSize;
  }
  return Gdk::Rectangle(static_cast<int>(std::round(left)), static_cast<int>(row * kGanttRowHeight + kGanttBarTop),
                        static_cast<int>(std::round(width)), static_cast<int>(kGanttBarHeight));
}

// Drawing, hit testing and hitRect() all ask here, so a handle can be grabbed exactly when it is
// painted. Summary rows have none, nor has the issue being saved. controller_ is dereferenced, so
// it must be bound by then.
bool GanttTimelineView::showsLinkHandle(std::size_t row) const {
  const GanttIssue& issue = layout_.outline.rows[row];
  if (ganttBarKindFor(*issue) == GanttBarKind::summary || controller_->savingId() == issue->id) return false;
  // During a link drag the handle stays with the source row, whichever row the pointer is over.
  if (linkSourceId_) return linkSourceId_ == issue->id;
  return hoveredRowId_ == issue->id;
}

// Finds the part of a bar at a chart position. row is written even when the answer is none, and
// may then be past the last row, so callers must use it only with another answer.
GanttTimelineView::BarPart GanttTimelineView::partAt(double x, double y, std::size_t& row) const {
  // Checked before the cast, as turning a negative double into an unsigned number is undefined.
  if (y < 0) return BarPart::none;
  row = static_cast<std::size_t>(y / kGanttRowHeight);
  if (row >= layout_.outline.rows.size()) return BarPart::none;
  const Gdk::Rectangle box = barBox(row);
  // The handle is centred on the right end of the bar: a box from 100 to 160 has it from 152 to
  // 168. Half of it lies outside the bar, so it must be tested before the bar's own bounds.
  const double handleLeft = box.get_x() + box.get_width() - 8;
  const double handleTop = row * kGanttRowHeight + 11;
  if (showsLinkHandle(row) && x >= handleLeft && x < handleLeft + 16 && y >= handleTop && y < handleTop + 16) {
    return BarPart::linkHandle;
  }
  if (x < box.get_x() || x >= box.get_x() + box.get_width() || y < box.get_y() || y >= box.get_y() + box.get_height())
    return BarPart::none;
  if (x < box.get_x() + kGanttHandleWidth) return BarPart::resizeStart;
  // Where the handle shows, it covers this strip from 11 to 27 in the row; the bar spans 8 to 30,
  // so the end can still be resized at the 3 px above and below.
  if (x >= box.get_x() + box.get_width() - kGanttHandleWidth) return BarPart::resizeEnd;
  return BarPart::move;
}

// Gives the place of a painted part by its key, since bars, handles and assignee dots are drawn
// and are no widgets of their own. Assignee dots are answered in gutter coordinates, the others in
// chart coordinates; a part that is not showing gives nothing.
std::optional<Gdk::Rectangle> GanttTimelineView::hitRect(const std::string& key) const {
  const auto idAfter = [&](const std::string& prefix) -> std::optional<std::string> {
    // Searching backwards from position 0 can match at the very start only, which makes this a
    // test for a prefix.
    if (key.rfind(prefix, 0) != 0) return std::nullopt;
    return key.substr(prefix.size());
  };
  if (const auto id = idAfter("gantt-bar-")) {
    if (const auto row = rowIndexOf(*id)) return barBox(*row);
  }
  if (const auto id = idAfter("gantt-link-handle-")) {
    if (const auto row = rowIndexOf(*id); row && showsLinkHandle(*row)) {
      const Gdk::Rectangle box = barBox(*row);
      return Gdk::Rectangle(box.get_x() + box.get_width() - 8, static_cast<int>(*row * kGanttRowHeight + 11), 16, 16);
    }
  }
  if (const auto id = idAfter("gantt-assignee-")) {
    const auto row = rowIndexOf(*id);
    // Known once drawGutter() has painted the row, as the dot's place depends on the measured
    // name.
    const auto dot = assigneeDotX_.find(*id);
    if (row && dot != assigneeDotX_.end()) {
      return Gdk::Rectangle(static_cast<int>(dot->second - 10),
                            static_cast<int>(*row * kGanttRowHeight + kGanttRowHeight / 2 - 10), 20, 20);
    }
  }
  // placeRemoveButton() writes both ids of the arrow into the widget's name, so a key for another
  // arrow does not match.
  if (key.rfind("gantt-dep-delete-", 0) == 0 && remove_.get_visible() && remove_.get_name() == key) {
    return Gdk::Rectangle(remove_.property_margin_start(), remove_.property_margin_top(), 22, 22);
  }
  return std::nullopt;
}

std::optional<std::string> GanttTimelineView::gutterTooltipAt(double x, double y) const {
  if (y < 0) return std::nullopt;
  const auto row = static_cast<std::size_t>(y / kGanttRowHeight);
  if (row >= layout_.outline.rows.size()) return std::nullopt;
  const GanttIssue& issue = layout_.outline.rows[row];
  if (issue->assignedUser.empty() || !issue->assignedUser.front()) return std::nullopt;
  // The x comes from the last painting of the row; without one there is no tooltip.
  const auto dot = assigneeDotX_.find(issue->id.value_or(""));
  const double middle = row * kGanttRowHeight + kGanttRowHeight / 2;
  // The dot is a circle of radius 10, so the distance to its centre decides and not a square
  // around it.
  if (dot == assigneeDotX_.end() || std::hypot(x - dot->second, y - middle) > 10) return std::nullopt;
  return userDisplayName(issue->assignedUser.front().get(), "Assigned");
}

// Gutter and chart share this state, so pointing at either lights up the row in both. An unchanged
// row returns early, which spares a repaint on each pointer move.
void GanttTimelineView::setHoveredRow(std::optional<std::string> id) {
  if (id == hoveredRowId_) return;
  hoveredRowId_ = std::move(id);
  gutter_.queue_draw();
  chart_.queue_draw();
}

void GanttTimelineView::setHoveredEdge(std::optional<std::size_t> index) {
  if (index == hoveredEdge_) return;
  hoveredEdge_ = index;
  placeRemoveButton();
  chart_.queue_draw();
}

void GanttTimelineView::placeRemoveButton() {
  // The button is also hidden while a link is dragged, where it would lie in the pointer's way.
  if (!hoveredEdge_ || *hoveredEdge_ >= layout_.edges.size() || linkSourceId_) {
    remove_.hide();
    return;
  }
  const GanttEdge& edge = layout_.edges[*hoveredEdge_];
  const GanttPoint middle = ganttPolylineMidpoint(hits_.route(*hoveredEdge_));
  remove_.set_name("gantt-dep-delete-" + edge.toId + "-" + edge.fromId);
  // Centres the 22 px button on the middle of the route: a middle at x 100 gives a margin of 89.
  // GTK takes no negative margins, so near the edge it stops at 0.
  remove_.set_margin_start(std::max(0, static_cast<int>(std::round(middle.x - 11))));
  remove_.set_margin_top(std::max(0, static_cast<int>(std::round(middle.y - 11))));
  remove_.show();
}

bool GanttTimelineView::chartPressed(GdkEventButton* event) {
  // Double and triple clicks send extra events of other types; handling them would start a gesture
  // twice.
  if (event->type != GDK_BUTTON_PRESS) return false;
  std::size_t row = 0;
  const BarPart part = partAt(event->x, event->y, row);
  // The right button opens the menu on a bar or handle; on empty chart the press is passed on.
  if (event->button == 3 && part != BarPart::none) {
    showMenu(row, chart_, event->x, event->y, reinterpret_cast<GdkEvent*>(event));
    return true;
  }
  if (event->button != 1 || part == BarPart::none || linkSourceId_) return false;
  const std::string id = layout_.outline.rows[row]->id.value_or("");
  if (part == BarPart::linkHandle) {
    linkSourceId_ = id;
    linkPointer_ = GanttPoint{event->x, event->y};
    linkTargetId_.reset();
    // The arrow's remove button has to go before the drag starts.
    setHoveredEdge(std::nullopt);
    // Keeps pointer events from widgets outside this view for the length of the drag.
    // endLinkDrag() must release it, so each way out of a link drag has to lead there.
    add_modal_grab();
    chart_.queue_draw();
    return true;
  }
  // A bar whose dates are being saved swallows the press, so no second drag starts from dates
  // about to change.
  if (controller_->savingId() == id) return true;
  drag_ = std::make_unique<Drag>(Drag{row, id, part, event->x, 0});
  return true;
}

bool GanttTimelineView::chartMoved(GdkEventMotion* event) {
  // A gesture in progress takes the move for itself, so hover and cursor stay as they were until
  // the release.
  if (linkSourceId_) {
    linkPointer_ = GanttPoint{event->x, event->y};
    linkTargetId_ = ganttRowIdAt(layout_.outline.rows, event->y, *linkSourceId_);
    chart_.queue_draw();
    return true;
  }
  if (drag_) {
    drag_->dx = event->x - drag_->startX;
    chart_.queue_draw();
    return true;
  }
  hoverAt(event->x, event->y);
  return false;
}

void GanttTimelineView::hoverAt(double x, double y) {
  // Goes first: showsLinkHandle() reads the hovered row, so partAt() below could miss the handle
  // of a row just entered.
  setHoveredRow(ganttRowIdAt(layout_.outline.rows, y, ""));
  setHoveredEdge(hits_.nearest({x, y}));
  std::size_t row = 0;
  const BarPart part = partAt(x, y, row);
  const char* cursor = part == BarPart::linkHandle                                  ? "crosshair"
                       : part == BarPart::resizeStart || part == BarPart::resizeEnd ? "ew-resize"
                       : part == BarPart::move                                      ? "move"
                                                                                    : nullptr;
  // There is no window before the chart is realized. An empty cursor gives the inherited one back.
  if (auto window = chart_.get_window()) {
    window->set_cursor(cursor ? Gdk::Cursor::create(chart_.get_display(), cursor) : Glib::RefPtr<Gdk::Cursor>());
  }
}

bool GanttTimelineView::chartReleased(GdkEventButton* event) {
  if (event->button != 1) return false;
  if (linkSourceId_) {
    endLinkDrag(GanttPoint{event->x, event->y});
    return true;
  }
  if (!drag_) return false;
  // Moved out of the member at once, so the drag is over on each path below and barBox() stops
  // shifting the bar.
  const std::unique_ptr<Drag> drag = std::move(drag_);
  // The release may lie beyond the last move that was reported, so its own position counts.
  drag->dx = event->x - drag->startX;
  const GanttIssue issue = issueById(drag->id);
  chart_.queue_draw();
  // The issue may have left the list during the drag; there is nothing to save then.
  if (!issue) return true;
  const tessarel::DateTime now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
  // Stays empty when the plan function finds no change to make, and the release then saves
  // nothing.
  std::optional<GanttDatePlan> plan;
  // The day width turns pixels into days: 40 px at 20 px a day span two days.
  if (drag->part == BarPart::move) plan = ganttMovePlan(*issue, drag->dx, layout_.dayWidth);
  if (drag->part == BarPart::resizeStart) plan = ganttResizeStartPlan(*issue, drag->dx, layout_.dayWidth, now);
  if (drag->part == BarPart::resizeEnd) plan = ganttResizeEndPlan(*issue, drag->dx, layout_.dayWidth, now);
  // One save at a time: while any issue is being saved the new plan is dropped, not queued.
  if (!plan || controller_->savingId()) return true;
  platform::spawn(scope_, controller_->saveDates(issue, *plan));
  return true;
}

// Ends a link drag from a release, with its position, or from a lost grab, without one. A second
// call finds no source and does nothing.
void GanttTimelineView::endLinkDrag(std::optional<GanttPoint> at) {
  if (!linkSourceId_) return;
  // Source and target are copied out before the members are cleared, and the members are cleared
  // before the grab is given up, so a grab signal arriving from then on finds no drag to end.
  const std::string source = *linkSourceId_;
  const std::optional<std::string> target = at ? ganttRowIdAt(layout_.outline.rows, at->y, source) : linkTargetId_;
  linkSourceId_.reset();
  linkPointer_.reset();
  linkTargetId_.reset();
  remove_modal_grab();
  chart_.queue_draw();
  if (!target) return;
  const GanttIssue targetIssue = issueById(*target);
  if (!targetIssue) return;
  // The whole list goes along, not just the rows in range.
  platform::spawn(scope_, controller_->link(*issues_, source, targetIssue));
}

void GanttTimelineView::longPressed(Gtk::GestureLongPress& gesture, Gtk::Widget& on, double x, double y) {
  if (linkSourceId_) return;
  std::size_t row = 0;
  if (&on == &chart_) {
    // On the chart a hold counts on a bar or handle; in the gutter it counts anywhere in a row.
    if (partAt(x, y, row) == BarPart::none) return;
  } else {
    const auto index = static_cast<std::size_t>(std::max(0.0, y / kGanttRowHeight));
    if (y < 0 || index >= layout_.outline.rows.size()) return;
    row = index;
  }
  // The hold was not a drag and not a tap: nothing moves and no label opens on the release.
  drag_.reset();
  gutterPressId_.reset();
  chart_.queue_draw();
  GtkGesture* pressed = GTK_GESTURE(gesture.gobj());
  showMenu(row, on, x, y,
           gtk_gesture_get_last_event(pressed, gtk_gesture_single_get_current_sequence(GTK_GESTURE_SINGLE(pressed))));
  // The menu would take the lift of the held button, long after its press, as a click beside it and close.
  menu_->signal_button_release_event().connect(
      [lifted = false](GdkEventButton* event) mutable {
        // Swallows the first release of the main button and lets later ones through, so the menu
        // works as usual after that. The false below connects this ahead of the menu's own
        // handler, which would otherwise close it first.
        if (lifted || event->button != 1) return false;
        lifted = true;
        return true;
      },
      false);
}

// Builds a fresh menu for one row, which must be a valid index. The entries call open() or start a
// controller task.
void GanttTimelineView::showMenu(std::size_t row, Gtk::Widget& on, double x, double y, const GdkEvent* trigger) {
  // A copy of the shared pointer and not a reference into layout_: the menu's actions hold on to
  // it and may run after a relayout has replaced the rows.
  const GanttIssue issue = layout_.outline.rows[row];
  // Popping up returns at once, so a member has to keep the menu alive. A menu from before is
  // destroyed here.
  menu_ = std::make_unique<Gtk::Menu>();
  menu_->set_name("gantt_row_menu");
  const auto add = [this](const std::string& name, const std::string& text, std::function<void()> action) {
    auto* item = Gtk::make_managed<Gtk::MenuItem>(text);
    item->set_name(name);
    item->signal_activate().connect(std::move(action));
    menu_->append(*item);
  };
  const std::string id = issue->id.value_or("");
  add("open", "Open details", [this, id] { open(id); });
  if (!issue->dependencyLineItems.empty()) menu_->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
  for (const auto& dependency : issue->dependencyLineItems) {
    if (!dependency) continue;
    const std::string predecessor = dependency->id.value_or("");
    const GanttIssue known = issueById(predecessor);
    // The listed issue is preferred for its name over the entry stored with the dependency;
    // without a name in the chosen one the label reads "Unlink from task".
    const tessarel::LineItem* named = known ? known.get() : dependency.get();
    const std::string name = named->name && !named->name->empty() ? *named->name : "task";
    add("remove:" + predecessor, "Unlink from " + name,
        [this, issue, predecessor] { platform::spawn(scope_, controller_->unlink(issue, predecessor)); });
  }
  // With a single dependency the entry above already does the same.
  if (issue->dependencyLineItems.size() > 1) {
    add("remove_deps", "Remove all dependencies",
        [this, issue] { platform::spawn(scope_, controller_->unlinkAll(issue)); });
  }
  menu_->attach_to_widget(on);
  menu_->show_all();
  // Just beside the pointer, so lifting a held button does not choose the first entry.
  const Gdk::Rectangle at(static_cast<int>(x), static_cast<int>(y), 1, 1);
  menu_->popup_at_rect(on.get_window(), at, Gdk::GRAVITY_SOUTH_EAST, Gdk::GRAVITY_NORTH_WEST, trigger);
}

bool GanttTimelineView::chartTooltip(int x, int y, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
  std::size_t row = 0;
  const BarPart part = partAt(x, y, row);
  if (part == BarPart::none) return false;
  // The handle is drawn over the bar's end and gets its own hint there instead of the issue's
  // details.
  if (part == BarPart::linkHandle) {
    tooltip->set_text("Drag to create dependency");
    return true;
  }
  const GanttIssue& issue = layout_.outline.rows[row];
  tooltip->set_text(ganttTooltipText(*issue, StatusPill::labelFor(issue->status)));
  return true;
}

void GanttTimelineView::scrollToToday() {
  if (!layout_.todayX) return;
  Glib::RefPtr<Gtk::Adjustment> adjustment = scroller_.get_hadjustment();
  const double from = adjustment->get_value();
  // The visible chart is the view less the gutter, and the largest scroll value is the content
  // less one page.
  const double to = ganttTodayScrollTarget(*layout_.todayX, width_ - layout_.gutterWidth,
                                           adjustment->get_upper() - adjustment->get_page_size());
  // A second click replaces the running scroll; two callbacks would pull the value in different
  // directions.
  if (scrollTick_) scroller_.remove_tick_callback(scrollTick_);
  const gint64 started = g_get_monotonic_time();
  scrollTick_ = scroller_.add_tick_callback([this, from, to, started](const Glib::RefPtr<Gdk::FrameClock>&) {
    // Monotonic time is in microseconds, so the scroll takes 240 ms whatever the frame rate.
    const double t = std::clamp((g_get_monotonic_time() - started) / 240000.0, 0.0, 1.0);
    // Fast at first and slow at the end: at half the time 1 - 0.125 = 0.875 of the way is done, so
    // a scroll from 0 to 400 is at 350. At t = 1 it lands exactly on the target.
    const double eased = 1 - std::pow(1 - t, 3);
    scroller_.get_hadjustment()->set_value(from + (to - from) * eased);
    if (t < 1) return true;
    // Returning false removes the callback, so its id is cleared and is not removed a second time
    // later.
    scrollTick_ = 0;
    return false;
  });
}

// Both ids are encoded as path segments, so a slash inside one cannot split the route.
void GanttTimelineView::open(const std::string& issueId) {
  platform::Navigator::of(*this).push(CadixConfigScope::of(*this).resolve(
      "/projects/" + platform::encodePathSegment(projectId_) + "/issues/" + platform::encodePathSegment(issueId)));
}

void GanttTimelineView::say(const std::string& text, bool onErrorColour) {
  std::string lower = text;
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The severity follows from the text: a message with "failed" in any letter case becomes an
  // error. Rewording the controller's messages can therefore change how they look.
  const bool failed = lower.find("failed") != std::string::npos;
  tessarel::ToastOptions options{
      .severity = failed ? tessarel::UserNotificationSeverity::error : tessarel::UserNotificationSeverity::info,
      .duration = std::chrono::seconds(2),
      .name = "gantt_snackbar",
      .source = kGanttSnackbarSource,
      .joinToastHost = false};
  // The colour is a choice of its own and does not depend on the severity found above.
  if (onErrorColour) options.flatColor = theme_.colorScheme.errorContainer;
  (void)tessarel::showToast(*this, text, options);
}

// Works in two passes, as the entries are aligned to the right: the first measures the texts, the
// second draws from the start that follows.
bool GanttTimelineView::drawLegend(const Cairo::RefPtr<Cairo::Context>& cr) {
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme_);
  using tessarel::ProcessingStatus;
  const std::pair<const char*, ProcessingStatus> entries[] = {{"Done", ProcessingStatus::succeeded},
                                                              {"In progress", ProcessingStatus::inProgress},
                                                              {"Queued", ProcessingStatus::queued},
                                                              {"Not started", ProcessingStatus::notStarted},
                                                              {"Cancelled", ProcessingStatus::cancelled}};
  std::vector<Glib::RefPtr<Pango::Layout>> texts;
  double total = 0;
  for (const auto& entry : entries) {
    texts.push_back(ganttText(legend_, entry.first, theme_.textTheme.labelSmall.fontSize, 400));
    int w = 0, h = 0;
    texts.back()->get_pixel_size(w, h);
    // An 8 px dot with 4 px after it, the text, then a gap of 12 to the next entry.
    total += 12 + w + 12;
  }
  // The gap after the last entry is given back: texts of 30 and 40 make a total of 118, so in 300
  // px the drawing starts at 194 and ends at 300. Without enough room it starts at 0 and runs out
  // at the right.
  double x = std::max(0.0, legend_.get_allocated_width() - total + 12);
  const double middle = legend_.get_allocated_height() / 2.0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    tessarel::setColorSource(cr, ganttStatusColor(entries[i].second, palette));
    ganttRoundedRect(cr, x, middle - 4, 8, 8, 4);
    cr->fill();
    x += 12;
    int w = 0, h = 0;
    texts[i]->get_pixel_size(w, h);
    tessarel::setColorSource(cr, ganttAlpha(theme_.colorScheme.onSurface, 160));
    cr->move_to(x, middle - h / 2.0);
    texts[i]->show_in_cairo_context(cr);
    x += w + 12;
  }
  return true;
}

bool GanttTimelineView::drawAxis(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (layout_.empty != GanttLayout::Empty::none) return true;
  const double offset = scroller_.get_hadjustment()->get_value();
  const double width = axis_.get_allocated_width();
  const Color outline = theme_.colorScheme.outline;
  const Color onSurface = theme_.colorScheme.onSurface;
  cr->save();
  cr->rectangle(0, 0, width, kGanttHeaderHeight);
  cr->clip();
  // From here to the matching restore, x is a chart coordinate, which keeps months and ticks above
  // their days at any scroll position. The clip is set before the shift, so it stays with the
  // widget.
  cr->translate(-offset, 0);
  for (const GanttMonthSegment& segment :
       ganttMonthSegments(layout_.visible.start, layout_.dayCount, layout_.dayWidth)) {
    const double x = segment.firstDay * layout_.dayWidth;
    // No separator at the left edge, where the first month begins or is cut into.
    if (segment.firstDay > 0) {
      tessarel::setColorSource(cr, ganttAlpha(outline, 70));
      cr->rectangle(x, 0, 1, 22);
      cr->fill();
    }
    if (segment.label.empty()) continue;
    auto text = ganttText(axis_, segment.label, theme_.textTheme.labelSmall.fontSize, 700);
    int w = 0, h = 0;
    text->get_pixel_size(w, h);
    tessarel::setColorSource(cr, ganttAlpha(onSurface, 190));
    cr->move_to(x + 4, (22 - h) / 2.0);
    text->show_in_cairo_context(cr);
  }
  for (const GanttTick& tick :
       ganttTicks(layout_.visible.start, layout_.dayCount, layout_.tickDays, layout_.dayWidth)) {
    auto text = ganttText(axis_, tick.label, theme_.textTheme.labelSmall.fontSize, 400);
    int w = 0, h = 0;
    text->get_pixel_size(w, h);
    tessarel::setColorSource(cr, ganttAlpha(onSurface, tick.weekend ? 100 : 165));
    // Clips a label to its own cell, so a long one cannot run into the next.
    cr->save();
    cr->rectangle(tick.firstDay * layout_.dayWidth, 22, tick.days * layout_.dayWidth, 24);
    cr->clip();
    cr->move_to(tick.firstDay * layout_.dayWidth + 3, 22 + (24 - h) / 2.0);
    text->show_in_cairo_context(cr);
    cr->restore();
  }
  if (layout_.todayX) {
    // Centres the 44 px pill on the middle of today: todayX 100 with days of 20 px gives 100 + 10
    // - 22 = 88. It is painted after the months and covers them where they meet.
    const double left = *layout_.todayX + layout_.dayWidth / 2 - 22;
    tessarel::setColorSource(cr, tessarel::semanticColors(theme_).orange);
    ganttRoundedRect(cr, left, 2, 44, 17, 8.5);
    cr->fill();
    // The factors cancel out, so the size is 10 px.
    auto text = ganttText(axis_, "Today", 10 * 96.0 / 72.0 * 0.75, 700);
    int w = 0, h = 0;
    text->get_pixel_size(w, h);
    cr->set_source_rgb(1, 1, 1);
    cr->move_to(left + (44 - w) / 2.0, 2 + (17 - h) / 2.0);
    text->show_in_cairo_context(cr);
  }
  cr->restore();
  // Drawn after the restore, as this line belongs to the widget's full width and does not scroll.
  tessarel::setColorSource(cr, ganttAlpha(outline, 60));
  cr->rectangle(0, kGanttHeaderHeight - 1, width, 1);
  cr->fill();
  return true;
}

bool GanttTimelineView::drawGutter(const Cairo::RefPtr<Cairo::Context>& cr) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cr->get_clip_extents(x1, y1, x2, y2);
  const double width = gutter_.get_allocated_width();
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme_);
  const Color onSurface = theme_.colorScheme.onSurface;
  // Only rows that touch the clip are painted, from the one its top edge falls in, so the cost
  // follows the visible part and not the list.
  const std::size_t first = static_cast<std::size_t>(std::max(0.0, y1 / kGanttRowHeight));
  for (std::size_t row = first; row < layout_.outline.rows.size() && row * kGanttRowHeight < y2; ++row) {
    const GanttIssue& issue = layout_.outline.rows[row];
    const double top = row * kGanttRowHeight;
    if (hoveredRowId_ == issue->id) {
      tessarel::setColorSource(cr, ganttAlpha(theme_.colorScheme.primary, 16));
      cr->rectangle(0, top, width, kGanttRowHeight);
      cr->fill();
    }
    const GanttBarKind kind = ganttBarKindFor(*issue);
    // 12 px per level, up to three levels, so deep trees leave room for names: depth 0 starts at
    // 8, depth 2 at 32, depth 3 and beyond at 44.
    double x = 8 + 12 * std::min(layout_.outline.depths[row], 3);
    const double middle = top + kGanttRowHeight / 2;
    const Color status = ganttStatusColor(issue->status, palette);
    // A triangle for a summary, a diamond for a milestone and a dot otherwise; all are 9 px wide,
    // so names at one depth line up.
    if (kind == GanttBarKind::summary) {
      tessarel::setColorSource(cr, ganttAlpha(onSurface, 170));
      cr->move_to(x, middle - 2);
      cr->line_to(x + 9, middle - 2);
      cr->line_to(x + 4.5, middle + 3);
      cr->close_path();
      cr->fill();
    } else if (kind == GanttBarKind::milestone) {
      tessarel::setColorSource(cr, status);
      cr->move_to(x + 4.5, middle - 4.5);
      cr->line_to(x + 9, middle);
      cr->line_to(x + 4.5, middle + 4.5);
      cr->line_to(x, middle);
      cr->close_path();
      cr->fill();
    } else {
      tessarel::setColorSource(cr, status);
      ganttRoundedRect(cr, x, middle - 4.5, 9, 9, 4.5);
      cr->fill();
    }
    x += 9 + 8;
    const bool assignee = !issue->assignedUser.empty() && issue->assignedUser.front();
    // The 24 px are the 20 px dot and the 4 px before it: in a 200 px gutter with x at 25, a name
    // gets 147 px with an assignee and 171 without.
    const double nameRoom = width - x - 4 - (assignee ? 24 : 0);
    auto name = ganttText(gutter_, issue->name && !issue->name->empty() ? *issue->name : "Unnamed task",
                          theme_.textTheme.bodySmall.fontSize, kind == GanttBarKind::summary ? 700 : 500);
    // A negative width would mean no limit to Pango, so a gutter without room is held at 0.
    name->set_width(static_cast<int>(std::max(0.0, nameRoom) * PANGO_SCALE));
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    int w = 0, h = 0;
    name->get_pixel_size(w, h);
    tessarel::setColorSource(cr, kind == GanttBarKind::summary ? onSurface : ganttAlpha(onSurface, 220));
    cr->move_to(x, middle - h / 2.0);
    name->show_in_cairo_context(cr);
    if (assignee) {
      // The dot follows the name's end, or the end of its room when the name was shortened.
      const double cx = x + std::min<double>(w, nameRoom) + 4 + 10;
      // Kept for gutterTooltipAt() and hitRect(), which cannot tell this place without measuring
      // the text again.
      assigneeDotX_[issue->id.value_or("")] = cx;
      tessarel::setColorSource(cr, theme_.colorScheme.surfaceContainerHighest);
      cr->arc(cx, middle, 10, 0, 2 * M_PI);
      cr->fill_preserve();
      tessarel::setColorSource(cr, ganttAlpha(theme_.colorScheme.outline, 60));
      cr->set_line_width(1);
      cr->stroke();
      auto initials = ganttText(gutter_, userInitials(issue->assignedUser.front().get()), 9 * 0.75 * 96.0 / 72.0, 700);
      initials->get_pixel_size(w, h);
      tessarel::setColorSource(cr, theme_.colorScheme.onSurfaceVariant);
      cr->move_to(cx - w / 2.0, middle - h / 2.0);
      initials->show_in_cairo_context(cr);
    }
  }
  tessarel::setColorSource(cr, ganttAlpha(theme_.colorScheme.outline, 40));
  cr->rectangle(width - 1, y1, 1, y2 - y1);
  cr->fill();
  return true;
}

// Paints from back to front: background, rows with their bars, arrows, then the link being
// dragged. Most loops are held to the clip, so a scroll repaints just the exposed part.
bool GanttTimelineView::drawChart(const Cairo::RefPtr<Cairo::Context>& cr) {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cr->get_clip_extents(x1, y1, x2, y2);
  const double height = chart_.get_allocated_height();
  const double dayWidth = layout_.dayWidth;
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme_);
  const Color onSurface = theme_.colorScheme.onSurface;
  const Color base = theme_.colorScheme.outline;
  // Days the clip touches, kept within the range. The division needs a day width above zero.
  const int firstDay = std::max(0, static_cast<int>(x1 / dayWidth));
  const int lastDay = std::min(layout_.dayCount - 1, static_cast<int>(x2 / dayWidth));
  // Row stripes, weekends, grid, months and today, only over the clip.
  tessarel::setColorSource(cr, ganttAlpha(onSurface, 7));
  // Starts at an odd row found from the clip, so stripes stay on the same rows however little is
  // repainted: a clip beginning in row 4 or row 5 starts at 5.
  for (int row = 1 + 2 * static_cast<int>(y1 / kGanttRowHeight / 2); row * kGanttRowHeight < y2; row += 2) {
    cr->rectangle(x1, row * kGanttRowHeight, x2 - x1, kGanttRowHeight);
  }
  cr->fill();
  // Under 6 px a day the weekend bands are left out.
  if (dayWidth >= 6) {
    tessarel::setColorSource(cr, ganttAlpha(onSurface, 10));
    for (int day = firstDay; day <= lastDay; ++day) {
      if (tessarel::isoWeekday(tessarel::addDays(layout_.visible.start, day)) >= 6) {
        cr->rectangle(day * dayWidth, y1, dayWidth, y2 - y1);
      }
    }
    cr->fill();
  }
  tessarel::setColorSource(cr, ganttAlpha(base, 28));
  // Steps back to a multiple of tickDays, so the lines do not shift with the clip: day 17 with
  // ticks of 7 starts at 14. It may go one past the last day, to draw the line that closes the
  // range.
  for (int c = firstDay - firstDay % layout_.tickDays; c <= std::min(layout_.dayCount, lastDay + 1);
       c += layout_.tickDays) {
    cr->rectangle(c * dayWidth, y1, 1, y2 - y1);
  }
  cr->fill();
  tessarel::setColorSource(cr, ganttAlpha(base, 70));
  for (int day = firstDay; day <= lastDay; ++day) {
    if (static_cast<unsigned>(tessarel::addDays(layout_.visible.start, day).day()) == 1) {
      cr->rectangle(day * dayWidth, y1, 1, y2 - y1);
    }
  }
  cr->fill();
  if (layout_.todayX) {
    const Color orange = palette.orange;
    tessarel::setColorSource(cr, ganttAlpha(orange, 28));
    cr->rectangle(*layout_.todayX, 0, dayWidth, height);
    cr->fill();
    tessarel::setColorSource(cr, ganttAlpha(orange, 170));
    // Shifted by half its 1.5 px width, so the line is centred on the middle of the day.
    cr->rectangle(*layout_.todayX + dayWidth / 2 - 0.75, 0, 1.5, height);
    cr->fill();
  }

  // Rows: highlight, outside name, bar, link handle.
  const tessarel::CivilDate now = today();
  const std::size_t first = static_cast<std::size_t>(std::max(0.0, y1 / kGanttRowHeight));
  for (std::size_t row = first; row < layout_.outline.rows.size() && row * kGanttRowHeight < y2; ++row) {
    const GanttIssue& issue = layout_.outline.rows[row];
    const double top = row * kGanttRowHeight;
    // While a link is dragged the target row alone is lit, and more strongly; the ordinary hover
    // is left out so the two cannot be mixed up.
    if (linkTargetId_ == issue->id || (!linkSourceId_ && hoveredRowId_ == issue->id)) {
      tessarel::setColorSource(cr, ganttAlpha(theme_.colorScheme.primary, linkTargetId_ == issue->id ? 48 : 16));
      cr->rectangle(x1, top, x2 - x1, kGanttRowHeight);
      cr->fill();
    }
    const GanttBarKind kind = ganttBarKindFor(*issue);
    const Gdk::Rectangle box = barBox(row);
    const double bx = box.get_x(), bw = box.get_width(), by = box.get_y(), bh = box.get_height();
    const bool overdue = ganttIsOverdue(*issue, now);
    std::optional<Color> outlineColor;
    // The source of a link drag is outlined in the primary colour even when it is overdue;
    // otherwise overdue bars are red.
    if (linkSourceId_ == issue->id) {
      outlineColor = theme_.colorScheme.primary;
    } else if (overdue) {
      outlineColor = palette.red;
    }
    const Color status = ganttStatusColor(issue->status, palette);
    const std::string name = issue->name.value_or("");
    auto text = ganttText(chart_, name, theme_.textTheme.labelSmall.fontSize, 600);
    int tw = 0, th = 0;
    text->get_pixel_size(tw, th);
    // Gets the text's full width and the box with the drag included, so the name follows a moving
    // bar and can change sides.
    const GanttNamePlacement place = ganttNamePlacement(kind, !name.empty(), tw, bx, bw, layout_.chartWidth);
    if (place.where == GanttNamePlacement::Where::right || place.where == GanttNamePlacement::Where::left) {
      text->set_width(static_cast<int>(place.width * PANGO_SCALE));
      text->set_ellipsize(Pango::ELLIPSIZE_END);
      // A name on the left is pushed against its bar.
      if (place.where == GanttNamePlacement::Where::left) text->set_alignment(Pango::ALIGN_RIGHT);
      tessarel::setColorSource(cr, ganttAlpha(onSurface, 200));
      cr->move_to(place.x, top + (kGanttRowHeight - th) / 2);
      text->show_in_cairo_context(cr);
    }
    if (kind == GanttBarKind::milestone) {
      const double cx = bx + bw / 2, cy = by + bh / 2, r = kGanttMilestoneSize / 2;
      cr->move_to(cx, cy - r);
      cr->line_to(cx + r, cy);
      cr->line_to(cx, cy + r);
      cr->line_to(cx - r, cy);
      cr->close_path();
      tessarel::setColorSource(cr, status);
      if (outlineColor) {
        // Keeps the path for the outline stroke that follows.
        cr->fill_preserve();
        tessarel::setColorSource(cr, *outlineColor);
        cr->set_line_width(1.6);
        cr->stroke();
      } else {
        cr->fill();
      }
    } else if (kind == GanttBarKind::summary) {
      tessarel::setColorSource(cr, outlineColor.value_or(ganttAlpha(onSurface, 190)));
      const double t = by + (bh - 11) / 2;
      ganttRoundedRect(cr, bx, t, bw, 8, 2);
      cr->fill();
      // The two end tips take 7 px each; on a bar too short to keep them apart they are left out.
      if (bw >= 17.5) {
        cr->move_to(bx, t + 8);
        cr->line_to(bx + 7, t + 8);
        cr->line_to(bx, t + 14);
        cr->close_path();
        cr->move_to(bx + bw, t + 8);
        cr->line_to(bx + bw - 7, t + 8);
        cr->line_to(bx + bw, t + 14);
        cr->close_path();
        cr->fill();
      }
    } else {
      // Bars of closed issues keep the colour of their status but are faded.
      const Color fill = ganttIsClosedStatus(issue->status) ? ganttAlpha(status, 90) : status;
      ganttRoundedRect(cr, bx, by, bw, bh, 4);
      tessarel::setColorSource(cr, fill);
      cr->fill();
      if (outlineColor) {
        // Inset by half the line width, so the stroke stays inside the box that is hit.
        ganttRoundedRect(cr, bx + 0.8, by + 0.8, bw - 1.6, bh - 1.6, 4);
        tessarel::setColorSource(cr, *outlineColor);
        cr->set_line_width(1.6);
        cr->stroke();
      }
      if (place.where == GanttNamePlacement::Where::inside) {
        text->set_width(static_cast<int>(place.width * PANGO_SCALE));
        text->set_ellipsize(Pango::ELLIPSIZE_END);
        // Weighted brightness from 0 to 1, to choose readable text: a fill of (255, 200, 0) gives
        // about 0.76 and dark text, (0, 90, 200) about 0.30 and white.
        const double luminance = (0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue()) / 255;
        if (luminance < 0.6) {
          cr->set_source_rgb(1, 1, 1);
        } else {
          cr->set_source_rgba(0, 0, 0, 0.87);
        }
        cr->move_to(place.x, by + (bh - th) / 2);
        text->show_in_cairo_context(cr);
      }
    }
    if (showsLinkHandle(row)) {
      // The same centre that partAt() tests around; the disc of radius 8 fills its 16 px square.
      const double hx = bx + bw, hy = top + kGanttRowHeight / 2;
      cr->set_source_rgba(0, 0, 0, 60 / 255.0);
      cr->arc(hx, hy + 1, 9, 0, 2 * M_PI);
      cr->fill();
      tessarel::setColorSource(cr, theme_.colorScheme.onPrimary);
      cr->arc(hx, hy, 8, 0, 2 * M_PI);
      cr->fill();
      tessarel::setColorSource(cr, theme_.colorScheme.primary);
      cr->arc(hx, hy, 6, 0, 2 * M_PI);
      cr->fill();
      tessarel::setColorSource(cr, theme_.colorScheme.onPrimary);
      cr->set_line_width(1.4);
      cr->move_to(hx - 2.5, hy);
      cr->line_to(hx + 2.5, hy);
      cr->move_to(hx, hy - 2.5);
      cr->line_to(hx + 2.5, hy);
      cr->line_to(hx, hy + 2.5);
      cr->stroke();
    }
  }

  // Arrows, the hovered one last and strongest.
  const auto paintEdge = [&](std::size_t index, Color color, double width) {
    const GanttEdge& edge = layout_.edges[index];
    tessarel::setColorSource(cr, color);
    cr->set_line_width(width);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    // The route comes from the hit model, so the painted line is the one the pointer is measured
    // against.
    ganttRoundedPolyline(cr, hits_.route(index));
    cr->stroke();
    // The head points right with its tip at the end of the edge, 6 px long and 8 px high.
    cr->move_to(edge.x2, edge.y2);
    cr->line_to(edge.x2 - 6, edge.y2 - 4);
    cr->line_to(edge.x2 - 6, edge.y2 + 4);
    cr->close_path();
    cr->fill();
  };
  for (std::size_t i = 0; i < layout_.edges.size(); ++i) {
    const GanttEdge& edge = layout_.edges[i];
    // Skips an arrow when both ends are above or below the clip, with 10 px to spare for the parts
    // that reach past its ends. The hovered one is left for later, so it is not painted twice.
    if (hoveredEdge_ == i || std::max(edge.y1, edge.y2) < y1 - 10 || std::min(edge.y1, edge.y2) > y2 + 10) continue;
    paintEdge(i, ganttAlpha(onSurface, 90), 1.2);
  }
  if (hoveredEdge_ && *hoveredEdge_ < layout_.edges.size()) paintEdge(*hoveredEdge_, theme_.colorScheme.primary, 2.2);

  // The line of a link being dragged.
  if (linkSourceId_ && linkPointer_) {
    if (const auto row = rowIndexOf(*linkSourceId_)) {
      const GanttBarGeometry bar = barOf(*row);
      const GanttPoint from{bar.left + bar.width, *row * kGanttRowHeight + kGanttRowHeight / 2};
      const GanttPoint to = *linkPointer_;
      // Stays pale until the pointer is over a row that can take the link.
      const Color color = linkTargetId_ ? theme_.colorScheme.primary : ganttAlpha(theme_.colorScheme.primary, 140);
      tessarel::setColorSource(cr, color);
      cr->arc(from.x, from.y, 3, 0, 2 * M_PI);
      cr->fill();
      cr->set_line_width(2);
      cr->set_line_cap(Cairo::LINE_CAP_ROUND);
      cr->move_to(from.x, from.y);
      cr->line_to(to.x, to.y);
      cr->stroke();
      const double length = std::hypot(to.x - from.x, to.y - from.y);
      // The head shows only over a target, and not when both ends coincide, where the direction
      // would be a division by zero.
      if (linkTargetId_ && length >= 0.01) {
        // Steps 9 px back along the line and 5 px to either side: from (0,0) to (30,40) the
        // direction is (0.6, 0.8), the base (24.6, 32.8) and the corners (20.6, 35.8) and (28.6,
        // 29.8).
        const double ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
        const double bx = to.x - ux * 9, by = to.y - uy * 9;
        cr->move_to(to.x, to.y);
        cr->line_to(bx - uy * 5, by + ux * 5);
        cr->line_to(bx + uy * 5, by - ux * 5);
        cr->close_path();
        cr->fill();
      }
    }
  }
  return true;
}

}  // namespace cadix
