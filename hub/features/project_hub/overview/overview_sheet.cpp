/*
 * Builds the framed sheets, metric tiles, spinners and themed labels of an overview page. A sheet
 * stacks an optional header and the caller's body in a decorated box and paints ticks at two
 * corners; the metric grid picks its column count from its width and gives the tiles of a row one
 * height. Theme callbacks store colours in fields and queue a redraw, and the draw handlers read
 * those fields. Text passes through two markup helpers that take sizes in pixels and hand Pango
 * points.
 */
#include "hub/features/project_hub/overview/overview_sheet.h"

#include <glibmm/ustring.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

using tessarel::Color;
using tessarel::ThemeData;

// Pango points of a size given in logical pixels.
constexpr double kPointsPerPixel = 0.75;

// The header's first part (title and chips) and its actions, side by side from 560 px of header width (its
// insets included), the actions wrapped under the first part below.
class SheetHeader : public Gtk::Box {
 public:
  // Packs the title and chips as one expanding part, which pushes the actions to the far end.
  // Without actions, actions_ stays null and the header keeps its horizontal layout at every
  // width.
  SheetHeader(const std::string& title, const std::vector<Gtk::Widget*>& chips,
              const std::vector<Gtk::Widget*>& actions)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
    set_name("overview_sheet_header");
    set_margin_start(14);
    set_margin_end(10);
    set_margin_top(11);
    set_margin_bottom(11);
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 9);
    auto* label = Gtk::make_managed<Gtk::Label>();
    label->set_name("overview_sheet_title");
    label->set_xalign(0);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    // Captures the title by value, since the callback runs again on theme changes, long after the
    // constructor's arguments are gone.
    tessarel::followScreenTheme(*label, [label, title](const ThemeData& theme) {
      label->set_markup(
          overviewTextMarkup(title, theme.colorScheme.onSurface, theme.textTheme.titleSmall.fontSize, 700));
    });
    first->pack_start(*label, false, true);
    for (Gtk::Widget* chip : chips) {
      chip->set_valign(Gtk::ALIGN_CENTER);
      first->pack_start(*chip, false, false);
    }
    pack_start(*first, true, true);
    if (actions.empty()) return;
    actions_ = Gtk::make_managed<tessarel::WrapBox>(8, 8);
    actions_->set_name("overview_sheet_actions");
    for (Gtk::Widget* action : actions) actions_->add(*action);
    actions_->set_valign(Gtk::ALIGN_CENTER);
    pack_start(*actions_, false, false);
  }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override {
    if (actions_) {
      // GTK hands over the width without the margins, so they are added back: 536 allocated plus
      // 14 and 10 makes 560, which still places the actions beside the title.
      const int width = allocation.get_width() + get_margin_start() + get_margin_end();
      const Gtk::Orientation wanted =
          width >= OverviewSheet::kActionsBesideWidth ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL;
      // The box is touched only when the width crosses the limit, and before the base class places
      // the children, so this same allocation already uses the new orientation.
      if (get_orientation() != wanted) {
        set_orientation(wanted);
        set_spacing(wanted == Gtk::ORIENTATION_HORIZONTAL ? 12 : 9);
        actions_->set_halign(wanted == Gtk::ORIENTATION_HORIZONTAL ? Gtk::ALIGN_FILL : Gtk::ALIGN_START);
      }
    }
    Gtk::Box::on_size_allocate(allocation);
  }

 private:
  tessarel::WrapBox* actions_ = nullptr;
};

// A bar 3 px high filled to a share of its width.
class MetricBar : public Gtk::DrawingArea {
 public:
  // Expects a fill from 0 to 1 and does not bound it itself; OverviewMetric clamps the value
  // first. An empty colour function means the theme's onSurface.
  MetricBar(double fill, OverviewThemeColor color) : fill_(fill) {
    set_name("overview_metric_bar");
    set_size_request(-1, 3);
    tessarel::followScreenTheme(*this, [this, color](const ThemeData& theme) {
      track_ = theme.dividerColor;
      bar_ = color ? color(theme) : theme.colorScheme.onSurface;
      queue_draw();
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    const auto radius = tessarel::BorderRadius::circular(2);
    tessarel::paintBoxDecoration(cr, {0, 0, width, height}, {.color = track_, .radius = radius});
    // At fill 0 the track alone is painted. A bar 200 px wide with fill 0.25 gets 50 px of colour
    // over it.
    if (fill_ > 0) tessarel::paintBoxDecoration(cr, {0, 0, width * fill_, height}, {.color = bar_, .radius = radius});
    return true;
  }

 private:
  double fill_;
  Color track_;
  Color bar_;
};

}  // namespace

// Starts with an empty decoration, which the theme callback below replaces. Takes over the chips
// in either case: they are packed into the header or deleted.
OverviewSheet::OverviewSheet(Gtk::Widget& body, OverviewSheetOptions options)
    : tessarel::DecoratedBox(tessarel::BoxDecoration{}) {
  set_name("overview_sheet");
  set_margin_bottom(options.bottomMargin);
  add(column_);
  // Chips alone do not bring up a header; it takes a title or at least one action.
  if (!options.title.empty() || !options.actions.empty()) {
    auto* header = Gtk::make_managed<SheetHeader>(options.title, options.chips, options.actions);
    header_ = header;
    column_.pack_start(*header, false, false);
    column_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  } else {
    // Not shown, but still the sheet's to free.
    for (Gtk::Widget* chip : options.chips) delete chip;
  }
  // Overwrites whatever margins the caller had set on the body.
  body.set_margin_start(options.inset);
  body.set_margin_end(options.inset);
  body.set_margin_top(options.inset);
  body.set_margin_bottom(options.inset);
  column_.pack_start(body, false, true);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    // A colour with alpha 0 is treated as not set by the theme: the shadow then falls back to
    // black and the fill to the plain surface colour.
    const Color shadow = theme.colorScheme.shadow.alpha() > 0 ? theme.colorScheme.shadow : tessarel::kBlack;
    const Color fill = theme.colorScheme.surfaceContainerLowest.alpha() > 0 ? theme.colorScheme.surfaceContainerLowest
                                                                            : theme.colorScheme.surface;
    setDecoration({.color = fill,
                   .border = tessarel::BoxBorder{.color = theme.dividerColor, .width = 1},
                   .radius = tessarel::BorderRadius::circular(3),
                   .shadows = {{.color = shadow.withOpacity(0.035), .offsetY = 1, .blurRadius = 1}}});
    tick_ = theme.colorScheme.onSurfaceVariant.withOpacity(0.55);
    queue_draw();
  });
}

bool OverviewSheet::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The base class paints first, so the ticks lie on top of what it drew.
  tessarel::DecoratedBox::on_draw(cr);
  const tessarel::PaintRect rect = decoratedRect();
  // An L of 10 × 10 px one pixel outside the corner; the bottom-right one is the same L turned by 180°.
  const auto tick = [&cr](double x, double y, double direction) {
    cr->move_to(x + direction * 10, y);
    cr->line_to(x, y);
    cr->line_to(x, y + direction * 10);
  };
  // Saving and restoring keeps the line width and colour from reaching whatever is drawn next on
  // this context.
  cr->save();
  cr->set_line_width(1.5);
  tessarel::setColorSource(cr, tick_);
  // For a rectangle at (5, 5) of 100 × 50, the first corner is (4, 4) with arms to (14, 4) and (4,
  // 14), the second (106, 56) with arms to (96, 56) and (106, 46).
  tick(rect.x - 1, rect.y - 1, 1);
  tick(rect.x + rect.width + 1, rect.y + rect.height + 1, -1);
  cr->stroke();
  cr->restore();
  return true;
}

// Each limit belongs to the wider layout: 760 gives 4 columns, 759 gives 2 and 419 gives 1.
// Skipping 3 lets four tiles fill their rows evenly. The result is at least 1 for any width, which
// the grid needs because it divides by its column count.
int overviewMetricColumns(int width) {
  if (width >= 760) return 4;
  if (width >= 420) return 2;
  return 1;
}

OverviewMetricGrid::OverviewMetricGrid(const std::vector<Gtk::Widget*>& tiles, OverviewGridLayout layout)
    : layout_(layout) {
  set_name("overview_metric_grid");
  for (Gtk::Widget* tile : tiles) add(*tile);
}

// Used by both the height request and the allocation, so the two agree for a given width. A
// positive layout_.rowHeight fixes every row unmeasured; otherwise a row is as high as its tallest
// tile's natural height.
std::vector<int> OverviewMetricGrid::rowHeights(int width) const {
  const auto columns = static_cast<std::size_t>(layout_.columns(width));
  // On a very narrow grid the gaps alone can exceed the width, so the remainder is held at 0.
  const int inner = std::max(width - layout_.columnSpacing * (static_cast<int>(columns) - 1), 0);
  std::vector<int> heights;
  for (std::size_t i = 0; i < children().size(); ++i) {
    const int column = static_cast<int>(i % columns);
    if (column == 0) heights.push_back(layout_.rowHeight);
    if (layout_.rowHeight > 0) continue;
    // Taken as the difference of two rounded edges, so the widths add up to the inner width
    // exactly: 100 in 3 columns has edges 0, 33, 66 and 100, giving 33, 33 and 34.
    // on_size_allocate uses the same formula; if they differed, tiles would be measured at a width
    // they do not get.
    const int tileWidth = (column + 1) * inner / static_cast<int>(columns) - column * inner / static_cast<int>(columns);
    int minimum = 0;
    int natural = 0;
    children()[i]->get_preferred_height_for_width(std::max(tileWidth, 1), minimum, natural);
    heights.back() = std::max(heights.back(), natural);
  }
  return heights;
}

// The height follows from the width, since fewer columns mean more rows and narrower tiles wrap
// their text.
Gtk::SizeRequestMode OverviewMetricGrid::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// Asks for the widest single tile's minimum, not a sum over columns: tiles needing 120 and 180
// give 180. The natural width equals it, so further width comes only from the parent.
void OverviewMetricGrid::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  for (Gtk::Widget* tile : children()) {
    int tileMinimum = 0;
    int tileNatural = 0;
    tile->get_preferred_width(tileMinimum, tileNatural);
    minimum = std::max(minimum, tileMinimum);
  }
  natural = minimum;
}

void OverviewMetricGrid::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  const std::vector<int> heights = rowHeights(width);
  // The empty case is split off because size() - 1 on an empty vector would wrap around. Two rows
  // of 116 with a spacing of 8 give 240.
  int total = heights.empty() ? 0 : layout_.rowSpacing * static_cast<int>(heights.size() - 1);
  for (const int height : heights) total += height;
  minimum = natural = total;
}

// With no width given, measures at the minimum width.
void OverviewMetricGrid::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0;
  int naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  get_preferred_height_for_width_vfunc(minimumWidth, minimum, natural);
}

void OverviewMetricGrid::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

// Places the tiles itself and does not call the base class, so it has to record its own allocation
// first.
void OverviewMetricGrid::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const int width = allocation.get_width();
  const int columns = layout_.columns(width);
  allocatedColumns_ = columns;
  const std::vector<int> heights = rowHeights(width);
  const int inner = std::max(width - layout_.columnSpacing * (columns - 1), 0);
  int top = allocation.get_y();
  for (std::size_t i = 0; i < children().size(); ++i) {
    const int column = static_cast<int>(i) % columns;
    const std::size_t row = i / static_cast<std::size_t>(columns);
    // Moves down once per row, at its first tile, by the height of the row just finished.
    if (column == 0 && row > 0) top += heights[row - 1] + layout_.rowSpacing;
    const int left = column * inner / columns;
    // At width 420 with 2 columns and a spacing of 10, the inner width is 410: the second tile
    // starts at 205 + 10 = 215, is 205 wide and ends exactly at 420.
    Gtk::Allocation place(allocation.get_x() + left + column * layout_.columnSpacing, top,
                          (column + 1) * inner / columns - left, heights[row]);
    children()[i]->size_allocate(place);
  }
}

OverviewMetric::OverviewMetric(OverviewMetricOptions options) : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("overview_metric");
  // A minimum only: sparse tiles still reach 116 px, while longer content can ask for more.
  set_size_request(-1, 116);
  auto* inner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  inner->set_margin_start(16);
  inner->set_margin_end(16);
  inner->set_margin_top(14);
  inner->set_margin_bottom(13);
  // Glib::ustring uppercases whole UTF-8 characters, where a bytewise conversion would miss
  // accented letters.
  const std::string label = Glib::ustring(options.label).uppercase();
  inner->pack_start(*tessarel::makeThemedMarkupLabel("overview_metric_label",
                                                     [label](const ThemeData& theme) {
                                                       return overviewTextMarkup(
                                                           label, theme.colorScheme.onSurfaceVariant,
                                                           theme.textTheme.labelSmall.fontSize, 700, 1.25);
                                                     }),
                    false, false);
  auto* value = tessarel::makeThemedMarkupLabel(
      "overview_metric_value", [text = options.value, color = options.valueColor](const ThemeData& theme) {
        return overviewMonoMarkup(text, color ? color(theme) : theme.colorScheme.onSurface, 20, 700);
      });
  value->set_ellipsize(Pango::ELLIPSIZE_END);
  value->set_margin_top(6);
  inner->pack_start(*value, false, false);
  auto* detail =
      tessarel::makeThemedMarkupLabel("overview_metric_detail", [text = options.detail](const ThemeData& theme) {
        return overviewTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodySmall.fontSize);
      });
  detail->set_line_wrap(true);
  detail->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // GTK applies the line limit only to a label that both wraps and ellipsizes, so these settings
  // belong together.
  detail->set_lines(2);
  detail->set_ellipsize(Pango::ELLIPSIZE_END);
  detail->set_margin_top(4);
  inner->pack_start(*detail, false, false);
  // No fraction means no bar at all, while a fraction of 0 still shows the empty track.
  if (options.fraction) {
    // NaN compares false with both bounds and would slip through clamp, so it becomes 0 first. 1.4
    // is held at 1 and -0.2 at 0.
    barFill_ = std::clamp(std::isnan(*options.fraction) ? 0.0 : *options.fraction, 0.0, 1.0);
    auto* bar = Gtk::make_managed<MetricBar>(*barFill_, options.barColor);
    bar->set_margin_top(8);
    inner->pack_start(*bar, false, false);
  }
  pack_start(*inner, true, true);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    divider_ = theme.dividerColor;
    queue_draw();
  });
}

bool OverviewMetric::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gtk::Box::on_draw(cr);
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  tessarel::setColorSource(cr, divider_);
  // Only the top and right edges are drawn, so tiles that touch show a single line between them,
  // not a double one.
  cr->rectangle(0, 0, width, 1);
  cr->rectangle(width - 1, 0, 1, height);
  cr->fill();
  return true;
}

// The spinner is managed: the container it is added to owns it. It is already started, so the
// caller only has to pack and show it.
Gtk::Widget* makeOverviewSpinner(const std::string& name, int size) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(name);
  spinner->set_size_request(size, size);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->start();
  return spinner;
}

Gtk::Label* makeOverviewMutedText(const std::string& name, const std::string& text) {
  auto* label = tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return overviewTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize);
  });
  label->set_line_wrap(true);
  return label;
}

std::string overviewMonoMarkup(const std::string& text, Color color, double pixels, int weight) {
  const tessarel::TextStyle mono = tessarel::AppTheme::monoStyle(pixels);
  // Falls back to the generic monospace family when the style names none. Tabular figures give all
  // digits one width, so a changing number does not shift.
  return "<span font_family=\"" + mono.fontFamily.value_or("monospace") + "\" font_features=\"tnum\">" +
         tessarel::textSpan(text, {.color = color, .points = pixels * kPointsPerPixel, .weight = weight}) + "</span>";
}

std::string overviewTextMarkup(const std::string& text, Color color, double pixels, int weight,
                               std::optional<double> letterSpacing) {
  std::optional<double> spacing;
  // Letter spacing is given in pixels like the size and scaled alike: 1.25 px becomes 0.9375
  // points. Without a value none is passed on.
  if (letterSpacing) spacing = *letterSpacing * kPointsPerPixel;
  return tessarel::textSpan(
      text, {.color = color, .points = pixels * kPointsPerPixel, .weight = weight, .letterSpacingPoints = spacing});
}

}  // namespace cadix
