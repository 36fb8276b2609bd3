#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/color.h"
#include "shared/src/widgets/child_list_container.h"
#include "shared/src/widgets/decorated_box.h"

namespace Gtk {
class Label;
}

namespace tessarel {
struct ThemeData;
}

// The framed block and the metric tiles in which the overview's blocks (the day rail, the attention strip, the cost
// strip) draw. They hold no state and make no requests; each follows the screen's theme. Main loop only.
namespace cadix {

struct OverviewSheetOptions {
  std::string title;
  // Managed; the sheet takes them. Chips without a title and without actions are not shown.
  std::vector<Gtk::Widget*> chips;
  std::vector<Gtk::Widget*> actions;
  // Around the body on every side.
  int inset = 16;
  int bottomMargin = 18;
};

// The overview's card: the lowest surface container with a divider border, corner radius 3 and a faint shadow, a
// tick over its top-left and bottom-right corners, a header only with a title or an action (the actions beside the
// title from 560 px of header, under it below) and the body. Named "overview_sheet"; the header
// "overview_sheet_header", its title "overview_sheet_title" and its actions "overview_sheet_actions".
class OverviewSheet : public tessarel::DecoratedBox {
 public:
  // `body` is managed; the sheet takes it.
  OverviewSheet(Gtk::Widget& body, OverviewSheetOptions options);

  static constexpr int kActionsBesideWidth = 560;

  [[nodiscard]] bool hasHeader() const { return header_ != nullptr; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Widget* header_ = nullptr;
  tessarel::Color tick_;
};

// Columns of the metric grid at `width`: 4 from 760 px, 2 from 420 px, else 1.
[[nodiscard]] int overviewMetricColumns(int width);

// How a metric grid wraps: its columns at a width, and the gap between its rows.
struct OverviewGridLayout {
  int (*columns)(int width) = overviewMetricColumns;
  int rowSpacing = 0;
  // Between neighbouring tiles of a row.
  int columnSpacing = 0;
  // Every row this high, whatever its tiles ask; 0 lets the tallest tile of the row decide.
  int rowHeight = 0;
};

// Tiles at a width of (width - the column gaps) / columns each, wrapped in the order added. Named
// "overview_metric_grid".
class OverviewMetricGrid : public tessarel::ChildListContainer {
 public:
  // Managed; the grid takes them.
  explicit OverviewMetricGrid(const std::vector<Gtk::Widget*>& tiles, OverviewGridLayout layout = {});

  // The columns of the last allocation; 0 before the first.
  [[nodiscard]] int columns() const { return allocatedColumns_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // The height of each row of tiles at `width`.
  [[nodiscard]] std::vector<int> rowHeights(int width) const;

  OverviewGridLayout layout_;
  int allocatedColumns_ = 0;
};

// A colour taken from the theme each time it changes.
using OverviewThemeColor = std::function<tessarel::Color(const tessarel::ThemeData&)>;

struct OverviewMetricOptions {
  std::string label;
  std::string value;
  std::string detail;
  // The on-surface colour when none.
  OverviewThemeColor valueColor;
  // A bar filled to the fraction clamped to 0..1; no bar when none, whatever the bar colour.
  std::optional<double> fraction;
  // The on-surface colour when none.
  OverviewThemeColor barColor;
};

// One tile: the upper-cased label, the monospaced value on one line, the detail on at most two and the optional
// bar, with divider lines on its top and right edges. Named "overview_metric"; its parts "overview_metric_label",
// "overview_metric_value", "overview_metric_detail" and "overview_metric_bar".
class OverviewMetric : public Gtk::Box {
 public:
  explicit OverviewMetric(OverviewMetricOptions options);

  // The bar's filled share, none without a bar.
  [[nodiscard]] std::optional<double> barFill() const { return barFill_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::optional<double> barFill_;
  tessarel::Color divider_;
};

// A managed, running spinner named `name`, `size` px square and centred across: the overview blocks' loading row.
[[nodiscard]] Gtk::Widget* makeOverviewSpinner(const std::string& name, int size = 18);

// A managed, wrapping label named `name`: `text` in the muted colour and the body size of the screen's theme.
[[nodiscard]] Gtk::Label* makeOverviewMutedText(const std::string& name, const std::string& text);

// The overview blocks' texts as Pango markup, sized in logical pixels.
[[nodiscard]] std::string overviewMonoMarkup(const std::string& text, tessarel::Color color, double pixels,
                                             int weight = 400);
[[nodiscard]] std::string overviewTextMarkup(const std::string& text, tessarel::Color color, double pixels,
                                             int weight = 400, std::optional<double> letterSpacing = std::nullopt);

}  // namespace cadix
