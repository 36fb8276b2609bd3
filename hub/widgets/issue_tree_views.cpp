/*
 * Supplies the parts around the issue tree: where a drop lands, what a drag shows, the expand and
 * collapse buttons, the empty messages, the pane divider and the selectable tile. Drop handling
 * goes from a pointer height to a band and from the band to an intent. Divider and tile animate
 * alike: an event changes the state, the present value is saved as the start, and each animation
 * step moves from that start towards a target read from the state. The state must therefore change
 * before the animation starts. Unmapped widgets skip the animation and take the end value at once.
 */
#include "hub/widgets/issue_tree_views.h"

#include <gdkmm/cursor.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_type_style.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/drop_band.h"
#include "shared/src/widgets/drag_feedback_chip.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::SpanStyle;
using tessarel::ThemeData;

// For painting code that is not handed a theme, such as `on_draw` and `paintTint`. It is looked up
// on each paint, so no stale colours are kept.
const ThemeData& treeTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

}  // namespace

tessarel::DropBand issueDropBandAt(double y, double rowHeight) {
  // No minimum middle: a row of 48 px or less takes no sub-task.
  constexpr tessarel::DropBandRule kIssueBands{.fraction = 0.25, .minimum = 24, .maximum = 44};
  // The height goes first here and second in this function's own parameters; both are doubles, so
  // a swap would still compile. An edge band is a quarter of the row held between 24 and 44: a 120
  // px row has edges of 30, a 200 px row has 44 instead of 50.
  return tessarel::dropBandAt(rowHeight, y, kIssueBands);
}

IssueDropIntent issueDropIntentAt(double y, double rowHeight) {
  return issueDropIntentOf(issueDropBandAt(y, rowHeight));
}

// The switch has no default, so a compiler can warn when a band is added. Whatever is not an edge
// ends as a sub-task.
IssueDropIntent issueDropIntentOf(tessarel::DropBand band) {
  switch (band) {
    case tessarel::DropBand::upper:
      return IssueDropIntent::above;
    case tessarel::DropBand::lower:
      return IssueDropIntent::below;
    case tessarel::DropBand::middle:
      break;
  }
  return IssueDropIntent::makeSubtask;
}

// The issue is shared with the inputs and with the feedback callback, so it stays alive for as
// long as either is held. The handle is active only when `shownFully` is true.
tessarel::DragHandleInputs issueDragHandleInputs(std::shared_ptr<tessarel::LineItem> issue, bool shownFully) {
  tessarel::DragHandleInputs inputs{.items = {issue},
                                    .active = shownFully,
                                    .size = kIssueDragHandleWidth,
                                    .iconSize = 18,
                                    .iconTop = std::nullopt,
                                    .target = kIssueDragTarget,
                                    .tooltip = kIssueDragTooltip};
  // The callback dereferences the issue, so it is set only for a real one; for null, `feedback`
  // keeps its default.
  if (issue) {
    inputs.feedback = [issue]() -> std::unique_ptr<Gtk::Widget> { return issueDragFeedback(*issue); };
  }
  return inputs;
}

std::unique_ptr<tessarel::DragFeedbackChip> issueDragFeedback(const tessarel::LineItem& issue) {
  // An issue without a type is drawn as a task, and the same value picks both icon and colour so
  // that they match.
  const std::string type = issue.lineItemType.value_or("TASK");
  const Color color = IssueTypeStyle::colorFor(type);
  return std::make_unique<tessarel::DragFeedbackChip>(
      tessarel::DragFeedbackChipLook{.text = issue.name && !issue.name->empty() ? *issue.name : "Unnamed",
                                     .icon = IssueTypeStyle::iconFor(type),
                                     .iconColor = color,
                                     .iconSize = 12,
                                     .accent = color});
}

// The colours are copied from the given theme, so a look kept across a theme change has to be
// built again.
tessarel::DropBadgeLook issueDropBadgeLook(const ThemeData& theme) {
  return {.label = "Make subtask",
          .background = theme.colorScheme.primary,
          .foreground = theme.colorScheme.onPrimary,
          .iconSize = 14,
          .fontSize = 11,
          .paddingX = 10};
}

ExpandCollapseBar::ExpandCollapseBar(std::function<void()> expandAll, std::function<void()> collapseAll)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4) {
  set_name("expand_collapse_bar");
  expand_.set_name("expand_all");
  collapse_.set_name("collapse_all");
  for (Gtk::Button* button : {&expand_, &collapse_}) {
    button->set_relief(Gtk::RELIEF_NONE);
    button->get_style_context()->add_class("flat");
  }
  // The action is moved into the handler, which lives with the button's signal. An empty action
  // makes the click do nothing.
  expand_.signal_clicked().connect([action = std::move(expandAll)] {
    if (action) action();
  });
  collapse_.signal_clicked().connect([action = std::move(collapseAll)] {
    if (action) action();
  });
  // `pack_end` fills from the far end inwards, so collapse, packed first, is outermost and expand
  // stands before it.
  pack_end(collapse_, Gtk::PACK_SHRINK);
  pack_end(expand_, Gtk::PACK_SHRINK);
}

std::unique_ptr<FilteredEmptyState> FilteredEmptyState::filteredEmpty() {
  return std::make_unique<FilteredEmptyState>("filtered_empty", "No issues match the current filters.");
}

std::unique_ptr<FilteredEmptyState> FilteredEmptyState::noMatches() {
  return std::make_unique<FilteredEmptyState>("no_matches", "No items match the current filters.");
}

// `name` is also the stem of the text label's name: "no_matches" gives "no_matches_text".
FilteredEmptyState::FilteredEmptyState(std::string name, std::string text) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name(name);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  text_.set_name(name + "_text");
  text_.set_justify(Gtk::JUSTIFY_CENTER);
  pack_start(icon_, Gtk::PACK_SHRINK);
  pack_start(text_, Gtk::PACK_SHRINK);
  tessarel::followScreenTheme(*this, [this, text](const ThemeData& theme) {
    const Color muted = theme.colorScheme.onSurfaceVariant;
    icon_.set_markup(tessarel::materialIconMarkup("filter_alt", 36, muted));
    text_.set_markup(tessarel::textSpan(text, SpanStyle{.color = muted, .points = pointsOf(14)}));
  });
}

// Each step goes from the saved start to 1 when active or 0 when not. Leaving at 0.6 gives 0.3 at
// half progress, so a reversal begins where the last animation stood.
ResizablePaneDivider::ResizablePaneDivider(std::function<void(double)> onDrag)
    : onDrag_(std::move(onDrag)), shift_(*this, std::chrono::milliseconds(120), [this](double progress) {
        activeness_ = fromActiveness_ + ((active() ? 1.0 : 0.0) - fromActiveness_) * progress;
        queue_draw();
      }) {
  set_name("resizable_pane_divider");
  set_size_request(14, -1);
  // A drawing area does not receive these events unless it asks for them; without the mask the
  // handlers below would not run.
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
             Gdk::POINTER_MOTION_MASK);
  if (auto accessible = get_accessible()) accessible->set_name("Resize task details panel");
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { queue_draw(); });
}

// The cursor belongs to the GDK window, which exists only after the base class has realized the
// widget.
void ResizablePaneDivider::on_realize() {
  Gtk::DrawingArea::on_realize();
  if (auto window = get_window()) window->set_cursor(Gdk::Cursor::create(get_display(), "col-resize"));
}

bool ResizablePaneDivider::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& scheme = treeTheme().colorScheme;
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  tessarel::setColorSource(cr, scheme.outlineVariant.lerp(withAlpha(scheme.primary, 90), activeness_));
  cr->rectangle(width / 2 - 0.5, 0, 1, height);
  cr->fill();
  // The grip: a rounded bar in the centre.
  tessarel::setColorSource(cr, scheme.outline.lerp(scheme.primary, activeness_));
  const double gripHeight = 32;
  const double x = width / 2 - 2;
  const double y = height / 2 - gripHeight / 2;
  // Upper half circle, then the lower one. Cairo joins the first arc's end to the second's start,
  // giving the right side, and `close_path` adds the left. At width 14 the grip spans x 5 to 9.
  cr->arc(x + 2, y + 2, 2, M_PI, 0);
  cr->arc(x + 2, y + gripHeight - 2, 2, 0, M_PI);
  cr->close_path();
  cr->fill();
  return true;
}

// Call it after changing `hovered_` or `dragging_`, since the target is read from the state. An
// unmapped divider needs no redraw here, as it is drawn when shown.
void ResizablePaneDivider::settle() {
  fromActiveness_ = activeness_;
  if (get_mapped()) {
    shift_.start();
  } else {
    activeness_ = active() ? 1.0 : 0.0;
  }
}

bool ResizablePaneDivider::on_enter_notify_event(GdkEventCrossing*) {
  hovered_ = true;
  settle();
  return false;
}

bool ResizablePaneDivider::on_leave_notify_event(GdkEventCrossing*) {
  hovered_ = false;
  settle();
  return false;
}

bool ResizablePaneDivider::on_button_press_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  dragging_ = true;
  // Root coordinates stay comparable when the divider itself moves during the resize; positions
  // relative to the widget would shift with it.
  lastX_ = event->x_root;
  settle();
  return true;
}

// Reports the step since the last motion, not the distance from the press: a press at 500 followed
// by 504 and 510 reports 4 and then 6. The receiver has to add them up.
bool ResizablePaneDivider::on_motion_notify_event(GdkEventMotion* event) {
  if (!dragging_) return false;
  const double delta = event->x_root - lastX_;
  lastX_ = event->x_root;
  if (delta != 0 && onDrag_) onDrag_(delta);
  return true;
}

bool ResizablePaneDivider::on_button_release_event(GdkEventButton* event) {
  // Releasing another button during a drag does not end it.
  if (event->button != 1 || !dragging_) return false;
  dragging_ = false;
  settle();
  return true;
}

// `tint_` reads the member `options_`, since the parameter has been moved from, so `options_` must
// be declared before it. Starting at the end value shows a tile built as selected without a fade.
SelectableIssueTile::SelectableIssueTile(Gtk::Widget& card, Options options)
    : DecoratedBox(BoxDecoration{}),
      options_(std::move(options)),
      tint_(options_.selected ? 1.0 : 0.0),
      tinting_(*this, std::chrono::milliseconds(200), [this](double progress) {
        tint_ = fromTint_ + ((options_.selected ? 1.0 : 0.0) - fromTint_) * progress;
        paintTint();
      }) {
  set_name("selectable_issue_tile");
  stack_.add(card);
  // Outside selection mode the card stays live and a long press is the only addition; the check
  // box and cover are neither set up nor packed.
  if (!options_.selectionMode) {
    pack_start(stack_, true, true);
    longPress_ = Gtk::GestureLongPress::create(stack_);
    // The capture phase lets the gesture see the press before the card's own children, which might
    // otherwise consume it.
    longPress_->set_propagation_phase(Gtk::PHASE_CAPTURE);
    longPress_->signal_pressed().connect([this](double, double) {
      if (options_.onLongPress) options_.onLongPress();
    });
    return;
  }
  check_.set_name("selectable_issue_tile_check");
  check_.set_active(options_.selected);
  check_.set_valign(Gtk::ALIGN_CENTER);
  check_.signal_toggled().connect([this] {
    // `set_active` emits this signal for changes made by code too; `updating_` keeps those from
    // being reported as the user's.
    if (!updating_ && options_.onToggle) options_.onToggle();
  });
  // Input only: it takes every click over the card, so the pill, type tile and dates do not react.
  cover_.set_name("selectable_issue_tile_cover");
  cover_.set_visible_window(false);
  cover_.set_above_child(true);
  cover_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  cover_.signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1) return false;
    // The click only reports. Check box and tint follow when the owner calls `setSelected`.
    if (options_.onToggle) options_.onToggle();
    return true;
  });
  // The press is consumed as well, for any button, so it does not bubble up to the containers
  // around the tile.
  cover_.signal_button_press_event().connect([](GdkEventButton*) { return true; });
  stack_.add_overlay(cover_);
  row_.pack_start(check_, Gtk::PACK_SHRINK);
  row_.pack_start(stack_, true, true);
  pack_start(row_, true, true);
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { paintTint(); });
}

// Repeating the present state does nothing, so a running fade is not restarted. The new state is
// stored first because the animation reads its target from there.
void SelectableIssueTile::setSelected(bool selected) {
  if (selected == options_.selected) return;
  options_.selected = selected;
  updating_ = true;
  check_.set_active(selected);
  updating_ = false;
  fromTint_ = tint_;
  if (get_mapped()) {
    tinting_.start();
  } else {
    tint_ = selected ? 1.0 : 0.0;
    paintTint();
  }
}

// The tint scales the alpha up to 20: 0.5 gives 10, and 0 leaves the tile fully transparent.
void SelectableIssueTile::paintTint() {
  const Color primary = treeTheme().colorScheme.primary;
  setDecoration(BoxDecoration{.color = withAlpha(primary, static_cast<int>(std::lround(20 * tint_))),
                              .radius = tessarel::AppShape::smBorder});
}

}  // namespace cadix
