#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

#include "hub/providers/issue_list_filter.h"
#include "hub/utils/flow_timeline.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/capped_width_box.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace cadix {

// The dot of one timeline entry on the line that joins them: 12 px in the status colour, or, for the first entry of
// today, a 16 px ring of 2.5 px in that colour around the surface colour; the line leaves out the half above the
// first entry and the half below the last. Named "flow_node".
class FlowTimelineNode : public Gtk::DrawingArea {
 public:
  static constexpr int kWidth = 24;
  static constexpr int kDotCentre = 14;

  struct Look {
    tessarel::Color dot;
    tessarel::Color line;
    tessarel::Color surface;
    bool outlined = false;
    bool first = false;
    bool last = false;
  };

  explicit FlowTimelineNode(Look look);

  [[nodiscard]] const Look& look() const { return look_; }
  // The dot's diameter.
  [[nodiscard]] double diameter() const { return look_.outlined ? 16 : 12; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Look look_;
};

// The Flow tab's body: the dated issues (with `rootsOnly`, those without a parent) on one upright timeline at most
// 720 px wide and centred, earliest first; the first entry of a day carries its caption ("Today", "Tomorrow",
// "Yesterday" or the weekday, in the primary colour for today, fainter before it) over "Mar 5, 2025", at 22 % of the
// width left of the line. Each entry's card ("flow_card_" + id) shows the type badge, the name and status badge, the
// dates (none for sprints, epics, features and stories), the assignees and the dependency chip; a tap on it, or on a
// dependency, pushes that issue's page. With nothing dated: "No scheduled tasks.\nAdd a start or end date to see
// tasks here.". Today is read afresh at every rebuild. Only the entries near the viewport are built, so that a
// project of thousands opens and scrolls within a frame. Named "flow_timeline". Main loop only.
class FlowTimelineView : public Gtk::ScrolledWindow, private tessarel::RecyclingRowSource {
 public:
  static constexpr int kMaxWidth = 720;
  static constexpr const char* kEmptyText = "No scheduled tasks.\nAdd a start or end date to see tasks here.";

  FlowTimelineView(std::string projectId, SharedIssueList issues, bool rootsOnly);
  ~FlowTimelineView() override;

  void setIssues(SharedIssueList issues);

 private:
  void rebuild();
  void placeOpposites(int width);
  void open(const std::string& issueId);

  [[nodiscard]] int kindOf(std::size_t /*index*/) const override { return 0; }
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;
  [[nodiscard]] bool makesWidgetsAhead() const override { return true; }
  [[nodiscard]] bool bindsBesideViewAfterFirstPaint() const override { return true; }

  std::string projectId_;
  SharedIssueList issues_;
  bool rootsOnly_;
  std::vector<TimelineEntry> entries_;
  tessarel::CivilDate today_{};
  // Every rebuild counts on: a bound entry built before it (in another theme, at another width) is built again.
  int generation_ = 0;
  tessarel::CappedWidthBox column_{kMaxWidth};
  Gtk::Label* empty_ = nullptr;
  tessarel::RecyclingRowList rows_{*this};
  int placedWidth_ = -1;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
