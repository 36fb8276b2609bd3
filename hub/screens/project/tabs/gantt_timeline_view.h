#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "hub/providers/issue_list_filter.h"
#include "hub/utils/gantt_layout.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"

namespace Gtk {
class GestureLongPress;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class GanttController;
class GanttRangeSlider;

// The Gantt tab's body over the filtered issues: the toolbar with the legend (from 720 px), the range slider (one row
// from 520 px), the header (task count, "Today" while today is shown, the axis that follows the chart's horizontal
// scroll) and the rows: a Cairo-drawn gutter of labels and a Cairo-drawn chart with its own hit model, painting only
// the rows in the clip, at its natural height, or, with `fillHeight`, in the height its host gives (at least 84 px)
// with the gutter and chart scrolling together. On the chart a drag moves or resizes a bar, a drag from a bar's link
// handle onto another row makes that row wait for it, the button on the arrow under the pointer removes it and a
// secondary click or a long press on a bar or a gutter label opens the row's menu. Writes go through the project's
// GanttController, which the view binds (a bar whose dates it saves stays put); its messages are the view's own bar
// for 2 s, recorded under "cadix.ganttTab.snackbar". Named "gantt_timeline". Main loop
// only; `container` outlives this.
class GanttTimelineView : public Gtk::Box {
 public:
  GanttTimelineView(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList issues,
                    bool fillHeight = false);
  ~GanttTimelineView() override;

  void setIssues(SharedIssueList issues);

  // The hit model by view key, in the chart's coordinates: "gantt-bar-<id>", "gantt-link-handle-<id>" (only while the
  // handle shows) and "gantt-dep-delete-<to>-<from>" (only while its arrow is hovered); in the gutter's coordinates
  // "gantt-assignee-<id>" (once its row has been drawn).
  [[nodiscard]] std::optional<Gdk::Rectangle> hitRect(const std::string& key) const;
  // The tooltip at a gutter point: on an assignee dot the user's names, else the e-mail, else "Assigned".
  [[nodiscard]] std::optional<std::string> gutterTooltipAt(double x, double y) const;
  [[nodiscard]] Gtk::DrawingArea& chart() { return chart_; }
  [[nodiscard]] Gtk::DrawingArea& gutter() { return gutter_; }
  [[nodiscard]] const GanttLayout& layout() const { return layout_; }
  [[nodiscard]] Gtk::ScrolledWindow& scroller() { return scroller_; }

 private:
  struct Drag;
  enum class BarPart { none, move, resizeStart, resizeEnd, linkHandle };

  void relayout();
  void rebuildChrome();
  void applyTheme(const tessarel::ThemeData& theme);
  [[nodiscard]] tessarel::CivilDate today() const;
  [[nodiscard]] GanttBarGeometry barOf(std::size_t row) const;
  // The drawn bar box of a row, with the drag in progress.
  [[nodiscard]] Gdk::Rectangle barBox(std::size_t row) const;
  [[nodiscard]] bool showsLinkHandle(std::size_t row) const;
  [[nodiscard]] BarPart partAt(double x, double y, std::size_t& row) const;
  [[nodiscard]] std::optional<std::size_t> rowIndexOf(const std::string& id) const;

  bool drawChart(const Cairo::RefPtr<Cairo::Context>& cr);
  bool drawGutter(const Cairo::RefPtr<Cairo::Context>& cr);
  bool drawAxis(const Cairo::RefPtr<Cairo::Context>& cr);
  bool drawLegend(const Cairo::RefPtr<Cairo::Context>& cr);
  bool chartPressed(GdkEventButton* event);
  bool chartMoved(GdkEventMotion* event);
  // Row and arrow hover and the cursor for a pointer resting at a chart point.
  void hoverAt(double x, double y);
  bool chartReleased(GdkEventButton* event);
  bool chartTooltip(int x, int y, const Glib::RefPtr<Gtk::Tooltip>& tooltip);
  void endLinkDrag(std::optional<GanttPoint> at);
  void setHoveredRow(std::optional<std::string> id);
  void setHoveredEdge(std::optional<std::size_t> index);
  void placeRemoveButton();
  // The row's menu at a point of `on` (the chart or the gutter), popped up by the press that asked for it.
  void showMenu(std::size_t row, Gtk::Widget& on, double x, double y, const GdkEvent* trigger);
  // A long press at a point of `on`, as the gesture recognised it.
  void longPressed(Gtk::GestureLongPress& gesture, Gtk::Widget& on, double x, double y);
  void scrollToToday();
  void open(const std::string& issueId);
  void say(const std::string& text, bool onErrorColour);
  [[nodiscard]] GanttIssue issueById(const std::string& id) const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  SharedIssueList issues_;
  // The project's, in the container; it outlives the view.
  GanttController* controller_ = nullptr;
  tessarel::ThemeData theme_;
  std::optional<GanttWindow> selectedRange_;
  GanttLayout layout_;
  GanttEdgeHitModel hits_;
  double width_ = kGanttUnboundedWidth;
  std::optional<std::string> hoveredRowId_;
  // Where each row's assignee dot was last drawn (its centre's x): the dot follows the drawn name's width.
  std::map<std::string, double> assigneeDotX_;
  std::optional<std::size_t> hoveredEdge_;
  std::unique_ptr<Drag> drag_;
  std::optional<std::string> linkSourceId_;
  std::optional<GanttPoint> linkPointer_;
  std::optional<std::string> linkTargetId_;
  bool fillHeight_ = false;
  // The gutter row a first-button press went down on, until its release opens it; a long press takes it.
  std::optional<std::string> gutterPressId_;

  Gtk::Box toolbar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label toolbarIcon_;
  Gtk::Label toolbarCaption_;
  Gtk::DrawingArea legend_;
  Gtk::Box sliderBox_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::Box sliderRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box sliderSecondRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label sliderIcon_;
  std::unique_ptr<GanttRangeSlider> slider_;
  Gtk::Label caption_;
  Gtk::Button fullRange_{"Full range"};
  bool sliderOneRow_ = false;
  Gtk::Label empty_;
  Gtk::Box area_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Box gutterHeader_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label count_;
  Gtk::Button today_{"Today"};
  Gtk::DrawingArea axis_;
  Gtk::Box rows_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::ScrolledWindow scroller_;
  Gtk::Overlay chartOverlay_;
  Gtk::DrawingArea chart_;
  // Scrolled by the chart's vertical adjustment, so declared after the chart's scroller: it goes first, and the
  // adjustment never outlives the scroller that made it.
  Gtk::ScrolledWindow gutterScroller_;
  Gtk::DrawingArea gutter_;
  Gtk::Button remove_;
  std::unique_ptr<Gtk::Menu> menu_;
  Glib::RefPtr<Gtk::GestureLongPress> chartLongPress_;
  Glib::RefPtr<Gtk::GestureLongPress> gutterLongPress_;
  guint scrollTick_ = 0;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater relayoutLater_{scope_, [this] { relayout(); }};
};

}  // namespace cadix
