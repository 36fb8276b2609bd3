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

const ThemeData& treeTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

constexpr int kHandleWidth = 22;

}  // namespace

IssueDropIntent issueDropIntentAt(double y, double rowHeight) {
  // No minimum middle: a row of 48 px or less takes no sub-task.
  constexpr tessarel::DropBandRule kIssueBands{.fraction = 0.25, .minimum = 24, .maximum = 44};
  switch (tessarel::dropBandAt(rowHeight, y, kIssueBands)) {
    case tessarel::DropBand::upper:
      return IssueDropIntent::above;
    case tessarel::DropBand::lower:
      return IssueDropIntent::below;
    case tessarel::DropBand::middle:
      break;
  }
  return IssueDropIntent::makeSubtask;
}

std::optional<IssueDropIntent> acceptedDropIntent(double y, double rowHeight, bool canReorder, bool canBecomeChild) {
  const IssueDropIntent intent = issueDropIntentAt(y, rowHeight);
  const bool accepted = intent == IssueDropIntent::makeSubtask ? canBecomeChild : canReorder;
  if (!accepted) return std::nullopt;
  return intent;
}

DragHandle::DragHandle(std::shared_ptr<tessarel::LineItem> issue, bool shownFully)
    : issue_(std::move(issue)),
      shownFully_(shownFully),
      shownOpacity_(iconOpacity()),
      fade_(*this, std::chrono::milliseconds(120), [this](double progress) {
        shownOpacity_ = progress >= 1 ? iconOpacity() : fromOpacity_ + (iconOpacity() - fromOpacity_) * progress;
        paint();
      }) {
  set_name("drag_handle");
  set_visible_window(false);
  set_size_request(kHandleWidth, -1);
  set_tooltip_text(kTooltip);
  icon_.set_halign(Gtk::ALIGN_CENTER);
  add(icon_);
  drag_source_set({Gtk::TargetEntry(kIssueDragTarget, Gtk::TARGET_SAME_APP)}, Gdk::BUTTON1_MASK, Gdk::ACTION_MOVE);
  signal_realize().connect([this] {
    if (auto window = get_window()) window->set_cursor(Gdk::Cursor::create(get_display(), "grab"));
  });
  signal_drag_begin().connect([this](const Glib::RefPtr<Gdk::DragContext>& context) {
    if (!issue_) return;
    dragging_ = true;
    paint();
    feedback_ = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
    const std::string type = issue_->lineItemType.value_or("TASK");
    auto* chip = Gtk::make_managed<DragFeedbackChip>(*issue_, IssueTypeStyle::colorFor(type));
    feedback_->add(*chip);
    feedback_->show_all();
    gtk_drag_set_icon_widget(context->gobj(), GTK_WIDGET(feedback_->gobj()), 0, 0);
  });
  signal_drag_end().connect([this](const Glib::RefPtr<Gdk::DragContext>&) {
    dragging_ = false;
    feedback_.reset();
    paint();
  });
  signal_drag_data_get().connect([this](const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& data, guint, guint) {
    data.set(kIssueDragTarget, issue_ && issue_->id ? *issue_->id : std::string());
  });
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { paint(); });
}

void DragHandle::setShownFully(bool shownFully) {
  if (shownFully == shownFully_) return;
  shownFully_ = shownFully;
  fromOpacity_ = shownOpacity_;
  if (get_mapped()) {
    fade_.start();
  } else {
    shownOpacity_ = iconOpacity();
    paint();
  }
}

void DragHandle::paint() {
  // While the drag runs the handle's place stays empty: the pointer carries the chip.
  const double alpha = dragging_ ? 0.0 : shownOpacity_;
  tessarel::setMaterialIcon(icon_, "drag_indicator", 18, alpha);
}

DragFeedbackChip::DragFeedbackChip(const tessarel::LineItem& issue, Color color)
    : DecoratedBox(BoxDecoration{}), tile_(BoxDecoration{}) {
  set_name("drag_feedback_chip");
  set_size_request(-1, -1);
  row_.set_margin_start(10);
  row_.set_margin_end(10);
  row_.set_margin_top(6);
  row_.set_margin_bottom(6);
  tile_.set_size_request(20, 20);
  icon_.set_halign(Gtk::ALIGN_CENTER);
  tile_.pack_start(icon_, true, true);
  row_.pack_start(tile_, Gtk::PACK_SHRINK);
  name_.set_name("drag_feedback_chip_name");
  name_.set_text(issue.name && !issue.name->empty() ? *issue.name : "Unnamed");
  name_.set_ellipsize(Pango::ELLIPSIZE_END);
  name_.set_max_width_chars(36);
  row_.pack_start(name_, Gtk::PACK_SHRINK);
  add(row_);
  const std::string type = issue.lineItemType.value_or("TASK");
  tessarel::followScreenTheme(*this, [this, color, type](const ThemeData& theme) {
    icon_.set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(type), 12, color));
    tile_.setDecoration(tessarel::dec(theme).tintedSurface(
        color, {.borderAlpha = 120 / 255.0, .fillAlpha = 38 / 255.0, .radius = tessarel::AppShape::xsBorder}));
    setDecoration(tessarel::dec(theme).accentedCard(color));
  });
}

InsertionLine::InsertionLine(bool top) : top_(top) {
  set_name(top ? "insertion_line_top" : "insertion_line_bottom");
  set_size_request(-1, 8);
  set_valign(top ? Gtk::ALIGN_START : Gtk::ALIGN_END);
  set_margin_start(kHandleWidth);
  set_can_focus(false);
}

bool InsertionLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Color primary = treeTheme().colorScheme.primary;
  const double width = get_allocated_width();
  const double y = top_ ? 3 : get_allocated_height() - 3;
  tessarel::setColorSource(cr, primary);
  cr->arc(4, y, 3.5, 0, 2 * M_PI);
  cr->fill();
  cr->set_line_width(2.5);
  cr->move_to(7, y);
  cr->line_to(width, y);
  cr->stroke();
  return true;
}

DropBadge::DropBadge() : DecoratedBox(BoxDecoration{}) {
  set_name("drop_badge");
  set_halign(Gtk::ALIGN_END);
  set_valign(Gtk::ALIGN_CENTER);
  row_.set_margin_start(10);
  row_.set_margin_end(10);
  row_.set_margin_top(3);
  row_.set_margin_bottom(3);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  text_.set_name("drop_badge_text");
  row_.pack_start(text_, Gtk::PACK_SHRINK);
  add(row_);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    const Color on = theme.colorScheme.onPrimary;
    icon_.set_markup(tessarel::materialIconMarkup("subdirectory_arrow_right", 14, on));
    text_.set_markup(tessarel::textSpan("Make subtask", SpanStyle{.color = on, .points = pointsOf(11), .weight = 600}));
    setDecoration(BoxDecoration{.color = theme.colorScheme.primary, .radius = tessarel::AppShape::pillBorder});
  });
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
  expand_.signal_clicked().connect([action = std::move(expandAll)] {
    if (action) action();
  });
  collapse_.signal_clicked().connect([action = std::move(collapseAll)] {
    if (action) action();
  });
  pack_end(collapse_, Gtk::PACK_SHRINK);
  pack_end(expand_, Gtk::PACK_SHRINK);
}

std::unique_ptr<FilteredEmptyState> FilteredEmptyState::filteredEmpty() {
  return std::make_unique<FilteredEmptyState>("filtered_empty", "No issues match the current filters.");
}

std::unique_ptr<FilteredEmptyState> FilteredEmptyState::noMatches() {
  return std::make_unique<FilteredEmptyState>("no_matches", "No items match the current filters.");
}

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

ResizablePaneDivider::ResizablePaneDivider(std::function<void(double)> onDrag)
    : onDrag_(std::move(onDrag)), shift_(*this, std::chrono::milliseconds(120), [this](double progress) {
        activeness_ = fromActiveness_ + ((active() ? 1.0 : 0.0) - fromActiveness_) * progress;
        queue_draw();
      }) {
  set_name("resizable_pane_divider");
  set_size_request(14, -1);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
             Gdk::POINTER_MOTION_MASK);
  if (auto accessible = get_accessible()) accessible->set_name("Resize task details panel");
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { queue_draw(); });
}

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
  cr->arc(x + 2, y + 2, 2, M_PI, 0);
  cr->arc(x + 2, y + gripHeight - 2, 2, 0, M_PI);
  cr->close_path();
  cr->fill();
  return true;
}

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
  lastX_ = event->x_root;
  settle();
  return true;
}

bool ResizablePaneDivider::on_motion_notify_event(GdkEventMotion* event) {
  if (!dragging_) return false;
  const double delta = event->x_root - lastX_;
  lastX_ = event->x_root;
  if (delta != 0 && onDrag_) onDrag_(delta);
  return true;
}

bool ResizablePaneDivider::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !dragging_) return false;
  dragging_ = false;
  settle();
  return true;
}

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
  if (!options_.selectionMode) {
    pack_start(stack_, true, true);
    longPress_ = Gtk::GestureLongPress::create(stack_);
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
    if (!updating_ && options_.onToggle) options_.onToggle();
  });
  // Input only: it takes every click over the card, so the pill, type tile and dates do not react.
  cover_.set_name("selectable_issue_tile_cover");
  cover_.set_visible_window(false);
  cover_.set_above_child(true);
  cover_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  cover_.signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1) return false;
    if (options_.onToggle) options_.onToggle();
    return true;
  });
  cover_.signal_button_press_event().connect([](GdkEventButton*) { return true; });
  stack_.add_overlay(cover_);
  row_.pack_start(check_, Gtk::PACK_SHRINK);
  row_.pack_start(stack_, true, true);
  pack_start(row_, true, true);
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { paintTint(); });
}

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

void SelectableIssueTile::paintTint() {
  const Color primary = treeTheme().colorScheme.primary;
  setDecoration(BoxDecoration{.color = withAlpha(primary, static_cast<int>(std::lround(20 * tint_))),
                              .radius = tessarel::AppShape::smBorder});
}

}  // namespace cadix
