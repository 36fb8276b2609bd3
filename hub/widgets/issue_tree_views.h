#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/utils/issue_reorder.h"
#include "shared/src/theme/color.h"
#include "shared/src/utils/drop_band.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/drag_handle.h"
#include "shared/src/widgets/drop_indicators.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {
class DragFeedbackChip;
class LineItem;
struct ThemeData;
}  // namespace tessarel

// The small views of the issue tree and lists: drag and drop, selection, the list chrome. Main loop only.
namespace cadix {

enum class IssueDropIntent { above, makeSubtask, below };

// The band b = clamp(height × 0.25, 24, 44): within b of the top `above`, within b of the bottom `below`, between
// `makeSubtask` (also for a row not laid out, height 0). A row 48 px high or less has no middle.
[[nodiscard]] tessarel::DropBand issueDropBandAt(double y, double rowHeight);
[[nodiscard]] IssueDropIntent issueDropIntentOf(tessarel::DropBand band);
[[nodiscard]] IssueDropIntent issueDropIntentAt(double y, double rowHeight);

// The drag target that carries an issue id between the tree's rows.
inline constexpr const char* kIssueDragTarget = "application/x-cadix-issue-id";

// The issue tree's drag handle: 22 wide, the 18 px grip centred, faint (0.18) unless `shownFully`, carrying `issue`
// with its feedback chip under the pointer. Bind a tessarel::DragHandle with it.
[[nodiscard]] tessarel::DragHandleInputs issueDragHandleInputs(std::shared_ptr<tessarel::LineItem> issue,
                                                               bool shownFully);
// The floating card a dragged issue shows: bordered in its type colour, a type tile and the name ("Unnamed").
[[nodiscard]] std::unique_ptr<tessarel::DragFeedbackChip> issueDragFeedback(const tessarel::LineItem& issue);
// The tree's "Make subtask" pill: primary, with on-primary text.
[[nodiscard]] tessarel::DropBadgeLook issueDropBadgeLook(const tessarel::ThemeData& theme);

inline constexpr const char* kIssueDragTooltip = "Drag to edges to reorder, or center to make a subtask";
// The drag handle's lane, which the insertion lines start past.
inline constexpr int kIssueDragHandleWidth = 22;

// "Expand all" and "Collapse all", right-aligned. Named "expand_collapse_bar"; buttons "expand_all", "collapse_all".
class ExpandCollapseBar : public Gtk::Box {
 public:
  ExpandCollapseBar(std::function<void()> expandAll, std::function<void()> collapseAll);

 private:
  Gtk::Button expand_{"Expand all"};
  Gtk::Button collapse_{"Collapse all"};
};

// A muted funnel over a centred text: the tree's "No issues match the current filters." and the flat list's "No items
// match the current filters.". Named "filtered_empty" or "no_matches".
class FilteredEmptyState : public Gtk::Box {
 public:
  [[nodiscard]] static std::unique_ptr<FilteredEmptyState> filteredEmpty();
  [[nodiscard]] static std::unique_ptr<FilteredEmptyState> noMatches();

  FilteredEmptyState(std::string name, std::string text);

 private:
  Gtk::Label icon_;
  Gtk::Label text_;
};

// The 14-wide handle between the list and the side pane: a centred grip, primary while hovered or dragged; each
// drag step reports the horizontal distance moved (positive to the right). Named "resizable_pane_divider",
// accessible name "Resize task details panel".
class ResizablePaneDivider : public Gtk::DrawingArea {
 public:
  explicit ResizablePaneDivider(std::function<void(double)> onDrag);

  [[nodiscard]] bool active() const { return hovered_ || dragging_; }
  // 0 neutral … 1 active, moving over 120 ms.
  [[nodiscard]] double activeness() const { return activeness_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_realize() override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  std::function<void(double)> onDrag_;
  bool hovered_ = false;
  bool dragging_ = false;
  double lastX_ = 0;
  double fromActiveness_ = 0;
  double activeness_ = 0;
  tessarel::FrameAnimation shift_;

  void settle();
};

// An issue card with multi-selection. Off: the card alone, a long press on it runs `onLongPress`. On: a check box and
// the card under an input-only cover, so the card's own targets do not react and a click anywhere toggles. Named
// "selectable_issue_tile"; the check box "selectable_issue_tile_check".
class SelectableIssueTile : public tessarel::DecoratedBox {
 public:
  struct Options {
    bool selectionMode = false;
    bool selected = false;
    std::function<void()> onToggle;
    std::function<void()> onLongPress;
  };
  // `card` is the caller's (a managed widget is handed over).
  SelectableIssueTile(Gtk::Widget& card, Options options);

  // The tint moves to the new state over 200 ms.
  void setSelected(bool selected);

 private:
  Options options_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::CheckButton check_;
  Gtk::Overlay stack_;
  Gtk::EventBox cover_;
  Glib::RefPtr<Gtk::GestureLongPress> longPress_;
  bool updating_ = false;
  double fromTint_ = 0;
  double tint_ = 0;
  tessarel::FrameAnimation tinting_;

  void paintTint();
};

}  // namespace cadix
