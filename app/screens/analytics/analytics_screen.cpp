/*
 * Builds the analytics page from three inputs: the loaded analytics map, the selected tab and the
 * theme. The constructor makes one body box and lets a change of any of the three request a
 * rebuild; rebuild() then empties that box and fills it anew with an error text, a spinner or the
 * page. The page is a row of KPI cards over a tab strip, with the overview charts or one of the
 * fixed tables below. A click on a tab just writes the provider, and the new page follows from its
 * binding. The free functions make managed widgets and leave ownership to the container they are
 * packed into.
 */
#include "app/screens/analytics/analytics_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/analytics/analytics_bar_chart.h"
#include "app/screens/analytics/analytics_figures.h"
#include "app/screens/analytics/diamond_chart_painter.h"
#include "app/services/providers/analytics_providers.h"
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
#include "shared/src/widgets/error_view.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

using AnalyticsValue = platform::AsyncValue<Json>;

constexpr int kBold = 700;
constexpr int kSemibold = 600;

// What every builder of the page draws with.
struct Look {
  // A reference, so a Look must not outlive the theme it was made from. Draw handlers run after
  // the build has returned and therefore capture plain colours by value, not the Look.
  const ThemeData& theme;
  Color accent;
  Color muted;
  Color text;
};

// `style` is taken by value, so the theme's own text style stays as it is.
TextStyle withWeight(TextStyle style, int weight, std::optional<double> size = std::nullopt) {
  style.fontWeight = weight;
  if (size) style.fontSize = *size;
  return style;
}

Gtk::Label* leftLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name = {}) {
  auto* label = makeStyledLabel(text, style, color, name);
  // GTK centres a label's text in its space by default; 0 keeps it at the left edge even when the
  // label is stretched over a wide cell.
  label->set_xalign(0);
  return label;
}

Gtk::Widget* card(Gtk::Widget& child, const Look& look, double padding = 16) {
  return Gtk::make_managed<ContentCard>(child, look.theme, ContentCardOptions{.padding = EdgeInsets::all(padding)});
}

Gtk::Box* column(int spacing) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  box->set_spacing(spacing);
  return box;
}

// With `homogeneous` the children get equal widths whatever their content, which the two-column
// cards and the table lines rely on.
Gtk::Box* row(int spacing, bool homogeneous = false) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  box->set_spacing(spacing);
  box->set_homogeneous(homogeneous);
  return box;
}

// A drawing area painted by `paint` with its allocated size.
Gtk::DrawingArea* paintedArea(int width, int height,
                              std::function<void(const Cairo::RefPtr<Cairo::Context>&, double, double)> paint) {
  auto* area = Gtk::make_managed<Gtk::DrawingArea>();
  area->set_size_request(width, height);
  // The handler belongs to `area` itself, so the raw pointer cannot outlive the widget. The size
  // is read at each draw, since the allocation may be larger than the requested size.
  area->signal_draw().connect([area, paint = std::move(paint)](const Cairo::RefPtr<Cairo::Context>& cr) {
    paint(cr, area->get_allocated_width(), area->get_allocated_height());
    // True ends the handling of the draw signal here.
    return true;
  });
  return area;
}

Gtk::DrawingArea* swatch(Color color) {
  // 12 x 12 is the least size asked for; the colour fills whatever is allocated, so a taller row
  // makes a taller swatch.
  return paintedArea(12, 12, [color](const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
    cr->rectangle(0, 0, w, h);
    setColorSource(cr, color);
    cr->fill();
  });
}

// A bar of `fraction` (clamped to 0..1) of its width in `fill` over `track`.
Gtk::DrawingArea* progressBar(double fraction, int height, Color fill, Color track, const std::string& name) {
  // Width -1 makes no request, so the bar takes the width its parent gives it.
  auto* bar =
      paintedArea(-1, height, [fraction, fill, track](const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
        cr->rectangle(0, 0, w, h);
        setColorSource(cr, track);
        cr->fill();
        // The fill goes over the track and must come second. At 300 px, 0.92 fills 276; a fraction
        // of 1.2 is held at the full 300.
        cr->rectangle(0, 0, w * std::clamp(fraction, 0.0, 1.0), h);
        setColorSource(cr, fill);
        cr->fill();
      });
  bar->set_name(name);
  return bar;
}

// A box as high as half its width: the KPI cards keep their shape, unless a narrow row leaves their content more
// height than that, which it then takes, so nothing is cut.
class HalfHeightBox : public Gtk::Box {
 protected:
  // Without this mode GTK may ask for the height without naming a width, and the height could not
  // follow the width.
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_height_for_width_vfunc(width, minimum, natural);
    // The content's minimum wins over half the width: 200 wide gives 100, but content that needs
    // 120 gets 120. Natural is set to the same number, so the content's own natural height has no
    // influence on the card.
    minimum = natural = std::max(minimum, width / 2);
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int width = 0;
    int naturalWidth = 0;
    // A height asked for without a width is answered for the minimum width, through the same rule
    // as above, so both queries agree.
    get_preferred_width(width, naturalWidth);
    get_preferred_height_for_width_vfunc(width, minimum, natural);
  }
};

// A KPI card's icon: the glyph on a square tinted at 10 %, 40 wide. It may be given less, and then draws nothing: six
// cards share one row that never scrolls, and a tile that insisted on its width would hold a narrow window wide.
class KpiIconTile : public Gtk::DrawingArea {
 public:
  KpiIconTile(std::string glyphMarkup, Color accent) : glyphMarkup_(std::move(glyphMarkup)), accent_(accent) {}

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    // Minimum 0 lets the row shrink the tile away, while natural 40 gives it its full size when
    // there is room.
    minimum = 0;
    natural = kSide;
  }
  void get_preferred_height_vfunc(int& minimum, int& natural) const override { minimum = natural = kSide; }
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const int width = get_allocated_width();
    // Below 40 px nothing is drawn, rather than a cut-off square; at exactly 40 the tile appears.
    if (width < kSide) return true;
    // Centred across a wider allocation: 60 px leaves 10 at each side. Vertically the square
    // starts at 0, so its place in the card comes from the centred alignment that kpiCard sets.
    const double left = (width - kSide) / 2.0;
    roundedRectanglePath(cr, {left, 0, kSide, kSide}, BorderRadius::circular(8));
    setColorSource(cr, accent_.withOpacity(0.1));
    cr->fill();
    Glib::RefPtr<Pango::Layout> glyph = create_pango_layout("");
    // The glyph arrives as Pango markup. Passed as the plain text of the layout, its tags would be
    // shown as characters.
    glyph->set_markup(glyphMarkup_);
    int glyphWidth = 0;
    int glyphHeight = 0;
    glyph->get_pixel_size(glyphWidth, glyphHeight);
    cr->move_to(left + (kSide - glyphWidth) / 2.0, (kSide - glyphHeight) / 2.0);
    glyph->show_in_cairo_context(cr);
    return true;
  }

 private:
  static constexpr int kSide = 40;
  std::string glyphMarkup_;
  Color accent_;
};

struct KpiCard {
  std::string label;
  std::string value;
  std::string change;
  // Picks the arrow of the trend mark and nothing else; both directions are drawn in the accent
  // colour.
  bool up;
  std::string icon;
};

// The first four cards read the map and the last two are fixed texts. Units are appended after the
// lookup, so a missing figure still carries its unit: an absent "avgProcessingTime" reads "-
// days". The arrow is set per card here and is not derived from the change text.
std::vector<KpiCard> kpiCards(const Json& map) {
  return {
      {"Total Assessments", analyticsTextForm(map, "totalAssessments"),
       analyticsTextForm(map, "totalAssessmentsChange"), true, "assignment"},
      {"Average Processing Time", analyticsTextForm(map, "avgProcessingTime") + " days",
       analyticsTextForm(map, "avgProcessingTimeChange"), false, "timer"},
      {"Inspector Efficiency", analyticsTextForm(map, "inspectorEfficiency") + "%",
       analyticsTextForm(map, "inspectorEfficiencyChange"), true, "speed"},
      {"Customer Satisfaction", analyticsTextForm(map, "customerSatisfaction") + "/5",
       analyticsTextForm(map, "customerSatisfactionChange"), true, "sentiment_satisfied"},
      {"Code Compliance", "87.3%", "+2.3% from last month", true, "verified"},
      {"Confidence Score", "92.1%", "+1.8% from last month", true, "insights"},
  };
}

Gtk::Widget* kpiCard(const KpiCard& kpi, int index, const Look& look) {
  // The prefix of all widget names in the card: index 0 gives "analytics_kpi_0" for the card and
  // "analytics_kpi_0_value" for its figure. The index is the card's place in kpiCards(), so
  // reordering that list moves the names to other figures.
  const std::string name = "analytics_kpi_" + std::to_string(index);
  const TextTheme& type = look.theme.textTheme;
  auto* text = column(4);
  text->set_valign(Gtk::ALIGN_CENTER);
  auto* label = leftLabel(kpi.label, type.bodySmall, look.muted, name + "_label");
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  text->pack_start(*label, false, false);
  // Six cards share one row that never scrolls: every text may be cut, or the row would hold the window wide.
  auto* value = leftLabel(kpi.value, withWeight(type.titleLarge, kBold), look.text, name + "_value");
  value->set_ellipsize(Pango::ELLIPSIZE_END);
  text->pack_start(*value, false, false);
  auto* trend = row(4);
  auto* icon = makeColoredIcon(kpi.up ? "trending_up" : "trending_down", 14, look.accent);
  icon->set_name(name + "_trend");
  trend->pack_start(*icon, false, false);
  auto* change = leftLabel(kpi.change, type.labelSmall, look.accent, name + "_change");
  change->set_ellipsize(Pango::ELLIPSIZE_END);
  // The text takes the width the arrow leaves and is ellipsized within it.
  trend->pack_start(*change, true, true);
  text->pack_start(*trend, false, false);

  auto* content = row(8);
  content->pack_start(*text, true, true);
  auto* iconBox = Gtk::make_managed<KpiIconTile>(materialIconMarkup(kpi.icon, 20, look.accent), look.accent);
  iconBox->set_name(name + "_icon");
  iconBox->set_valign(Gtk::ALIGN_CENTER);
  // Packed without expanding, so spare width goes to the texts and not to the tile.
  content->pack_start(*iconBox, false, false);

  auto* shape = Gtk::make_managed<HalfHeightBox>();
  shape->set_name(name);
  // Expand and fill make the card cover the whole height that HalfHeightBox asks for; otherwise
  // its frame would end at the content.
  shape->pack_start(*card(*content, look, 12), true, true);
  return shape;
}

Gtk::Widget* kpiRow(const Json& map, const Look& look) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("analytics_kpi_row");
  // Equal columns give the cards equal widths, and through HalfHeightBox the same half-width
  // height. In 1280 px, five gaps of 16 leave 1200, so each card is 200 wide and asks for at least
  // 100 in height.
  grid->set_column_homogeneous(true);
  grid->set_column_spacing(16);
  const std::vector<KpiCard> cards = kpiCards(map);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    grid->attach(*kpiCard(cards[i], static_cast<int>(i), look), static_cast<int>(i), 0);
  }
  return grid;
}

// Packs into the caller's box instead of making its own, so the heading follows that box's
// spacing. The result is `into` itself, not a new widget.
Gtk::Box* cardHeading(Gtk::Box& into, const std::string& title, const std::string& subtitle, const Look& look) {
  into.pack_start(*leftLabel(title, withWeight(look.theme.textTheme.titleMedium, kSemibold), look.text), false, false);
  // An empty subtitle adds no label, since even an empty one would take a line and a gap.
  if (!subtitle.empty())
    into.pack_start(*leftLabel(subtitle, look.theme.textTheme.bodySmall, look.muted), false, false);
  return &into;
}

// A swatch with its text at the left and `right` at the right.
Gtk::Widget* legendRow(Color color, const std::string& text, const std::string& right, const Look& look) {
  auto* legend = row(8);
  legend->pack_start(*swatch(color), false, false);
  legend->pack_start(*leftLabel(text, look.theme.textTheme.bodySmall, look.muted), false, false);
  // Packed from the end, so the figure sits at the right edge however long the text is.
  legend->pack_end(*leftLabel(right, withWeight(look.theme.textTheme.bodySmall, kSemibold), look.text), false, false);
  return legend;
}

Gtk::Widget* monthlyTrendCard(const Json& map, const Look& look) {
  auto* body = column(8);
  body->set_name("analytics_trend_card");
  cardHeading(*body, "Monthly Assessment Trend", "", look);
  // Throws for a malformed trend. rebuild() has already made the same check on the same map, so at
  // this point it just separates an empty trend from a filled one.
  if (!hasMonthlyTrend(map)) {
    auto* empty =
        makeStyledLabel("No data available", look.theme.textTheme.bodyMedium, look.muted, "analytics_trend_empty");
    empty->set_margin_top(24);
    empty->set_margin_bottom(24);
    body->pack_start(*empty, false, false);
    return card(*body, look);
  }
  body->pack_start(*leftLabel("Number of assessments completed per month", look.theme.textTheme.bodySmall, look.muted),
                   false, false);
  // A month that is no text fails only the chart.
  body->pack_start(*ErrorView::buildOrErrorView([&map, &look]() -> Gtk::Widget* {
    // The bars are computed as an argument, so a month that is no text throws before the chart
    // exists. The builder refers to this function's parameters and must run before it returns. The
    // style keeps its default height of 300, which leaves 276 above the labels for bars of up to
    // 250.
    auto* chart = Gtk::make_managed<AnalyticsBarChart>(
        monthlyTrendBars(map), AnalyticsBarChartStyle{.barColor = look.accent, .labelColor = look.muted});
    chart->set_name("analytics_trend_chart");
    return chart;
  }),
                   false, false);
  body->pack_start(*legendRow(look.accent, "Average Cost", "$24,850 avg", look), false, false);
  return card(*body, look);
}

Gtk::Widget* completionTimeCard(const Look& look) {
  auto* body = column(8);
  body->set_name("analytics_completion_time_card");
  cardHeading(*body, "Assessment Completion Time", "Average days to complete assessments", look);
  // These bars are scaled by a fixed 50 px per day and not by the largest value: 3.5 days are 175
  // px. A value above 5.5 days would pass the 276 px available.
  auto* chart = Gtk::make_managed<AnalyticsBarChart>(
      completionTimeBars(), AnalyticsBarChartStyle{.barColor = look.accent.withOpacity(0.7), .labelColor = look.muted});
  chart->set_name("analytics_completion_time_chart");
  body->pack_start(*chart, false, false);
  // The opacity repeats that of the bars, so the swatch has the colour it explains.
  body->pack_start(*legendRow(look.accent.withOpacity(0.7), "Average Days", "3.2 days avg", look), false, false);
  return card(*body, look);
}

Gtk::Widget* reportCompletionCard(const Look& look) {
  const TextTheme& type = look.theme.textTheme;
  auto* body = column(8);
  body->set_name("analytics_report_completion");
  cardHeading(*body, "Report Completion Rate", "Percentage of assessments with completed reports", look);
  auto* halves = row(24, true);
  auto* left = column(12);
  auto* overall = row(8);
  overall->pack_start(*leftLabel("Overall Completion Rate", type.bodyMedium, look.text), false, false);
  overall->pack_end(*leftLabel("92%", withWeight(type.bodyMedium, kSemibold), look.text), false, false);
  left->pack_start(*overall, false, false);
  // The fraction and the "92%" text above are separate literals and have to be changed together.
  left->pack_start(*progressBar(0.92, 8, look.accent, look.theme.dividerColor, "analytics_report_completion_bar"),
                   false, false);
  auto* figures = row(8, true);
  for (const auto& [figure, label] : std::vector<std::pair<const char*, const char*>>{
           {"98%", "Water Damage"}, {"94%", "Fire Damage"}, {"86%", "Storm Damage"}}) {
    auto* cell = column(2);
    // Figure and caption are plain styled labels, not leftLabel, so their alignment is not forced
    // to the left of the cell.
    cell->pack_start(*makeStyledLabel(figure, withWeight(type.titleLarge, kBold), look.accent), false, false);
    cell->pack_start(*makeStyledLabel(label, type.labelSmall, look.muted), false, false);
    figures->pack_start(*cell, true, true);
  }
  left->pack_start(*figures, false, false);
  halves->pack_start(*left, true, true);

  auto* right = column(8);
  right->pack_start(*leftLabel("Monthly Completion Rate", type.bodyMedium, look.text), false, false);
  // At height 200 the label strip leaves 176 px. At 1.5 px per percent the tallest bar, 96, takes
  // 144, and even 100 would take 150 and fit.
  auto* chart = Gtk::make_managed<AnalyticsBarChart>(
      completionRateBars(),
      AnalyticsBarChartStyle{.height = 200, .barWidth = 32, .barColor = look.accent, .labelColor = look.muted});
  chart->set_name("analytics_completion_rate_chart");
  right->pack_start(*chart, false, false);
  halves->pack_start(*right, true, true);
  body->pack_start(*halves, false, false);
  return card(*body, look);
}

Gtk::Widget* distributionCard(const Json& map, const Look& look) {
  const TextTheme& type = look.theme.textTheme;
  // Read once and used for both the chart and the legend, so order, rounding and colours agree
  // between them. With no entries the legend stays empty, while the total in the middle is still
  // made.
  const std::vector<DistributionEntry> entries = distributionEntries(map, semanticColors(look.theme));
  auto* body = column(12);
  body->set_name("analytics_distribution_card");
  cardHeading(*body, "Assessment Type Distribution", "Breakdown of assessment types across all inspections", look);
  auto* halves = row(24, true);

  // The overlay stacks the icon and the total on top of the painted chart; its fixed request keeps
  // the painted square from being squeezed below 250.
  auto* chart = Gtk::make_managed<Gtk::Overlay>();
  chart->set_size_request(250, 250);
  chart->set_halign(Gtk::ALIGN_CENTER);
  const Color background = look.theme.scaffoldBackgroundColor;
  // The painter and the background are captured by value, because drawing happens after this
  // function and its locals are gone.
  auto* painted = paintedArea(250, 250,
                              [painter = DiamondChartPainter(entries), background](
                                  const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
                                painter.paint(cr, w, h);
                                // A disc of radius 75 covers the middle of the 250 px chart, so
                                // the total reads on a plain ground. It has to be painted after
                                // the chart, or the chart would cover it.
                                cr->arc(w / 2, h / 2, 75, 0, 2 * M_PI);
                                setColorSource(cr, background);
                                cr->fill();
                              });
  painted->set_name("analytics_distribution_chart");
  chart->add(*painted);
  auto* centre = column(2);
  centre->set_halign(Gtk::ALIGN_CENTER);
  centre->set_valign(Gtk::ALIGN_CENTER);
  centre->pack_start(*makeColoredIcon("assessment", 24, look.accent), false, false);
  centre->pack_start(*makeStyledLabel("Total Assessments", type.labelSmall, look.muted), false, false);
  centre->pack_start(*makeStyledLabel(analyticsTextForm(map, "totalAssessments"), withWeight(type.titleLarge, kBold),
                                      look.text, "analytics_distribution_total"),
                     false, false);
  chart->add_overlay(*centre);
  halves->pack_start(*chart, true, true);

  auto* legend = column(12);
  legend->set_valign(Gtk::ALIGN_CENTER);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DistributionEntry& entry = entries[i];
    // Names go by position in the list, not by damage type, so row 0 is whatever entry the map
    // yields first.
    const std::string name = "analytics_distribution_row_" + std::to_string(i);
    auto* line = column(4);
    line->set_name(name);
    auto* top = row(8);
    top->pack_start(*swatch(entry.color), false, false);
    top->pack_start(*leftLabel(entry.name, type.bodyMedium, look.text, name + "_name"), false, false);
    top->pack_end(*leftLabel(std::to_string(entry.percentage) + "%", withWeight(type.bodyMedium, kSemibold), look.text,
                             name + "_percent"),
                  false, false);
    line->pack_start(*top, false, false);
    // The cast matters: 45 / 100 in integers is 0, here it is 0.45. The bar uses the rounded
    // percentage, as the text does, and progressBar clamps a share above 100.
    line->pack_start(*progressBar(static_cast<double>(entry.percentage) / 100, 4, entry.color,
                                  look.theme.colorScheme.surface, name + "_bar"),
                     false, false);
    legend->pack_start(*line, false, false);
  }
  halves->pack_start(*legend, true, true);
  body->pack_start(*halves, false, false);
  return card(*body, look);
}

Gtk::Widget* overviewTab(const Json& map, const Look& look) {
  auto* tab = column(24);
  auto* charts = row(24, true);
  auto* trend = monthlyTrendCard(map, look);
  // The two cards differ in height; aligned to the top, each keeps its own instead of being
  // stretched to the taller one.
  trend->set_valign(Gtk::ALIGN_START);
  charts->pack_start(*trend, true, true);
  auto* time = completionTimeCard(look);
  time->set_valign(Gtk::ALIGN_START);
  charts->pack_start(*time, true, true);
  tab->pack_start(*charts, false, false);
  tab->pack_start(*distributionCard(map, look), false, false);
  // Takes no map: its figures are fixed, so it looks the same for any loaded data.
  tab->pack_start(*reportCompletionCard(look), false, false);
  return tab;
}

// The texts are bare pointers and are not copied, so they must live for the whole run, as the
// string literals in fixedTabs() do.
struct MetricCard {
  const char* label;
  const char* value;
  const char* note;
  const char* icon;
};

struct FixedTab {
  const char* title;
  const char* subtitle;
  std::vector<MetricCard> metrics;
  const char* tableTitle;
  std::vector<const char*> columns;
  // Cells belong to headings by position alone. Each row needs as many cells as `columns`, because
  // tableCard splits the width of each line evenly by its own cell count; a shorter row would slip
  // out of line with the headings.
  std::vector<std::vector<const char*>> rows;
  // The column whose cells carry an up-trend mark, or -1.
  int trendColumn = -1;
};

// Built on the first call and kept, so the returned references stay valid. The order is that of
// kTabLabels without its first entry: tab 1 is element 0. A table that leaves out the last field
// has no trend column.
const std::vector<FixedTab>& fixedTabs() {
  static const std::vector<FixedTab> tabs{
      {"Assessment Metrics",
       "Detailed breakdown of assessment performance",
       {{"Average Time to First Visit", "1.8 days", "12% faster than target", "schedule"},
        {"Average Assessment Duration", "2.4 hours", "8% faster than last month", "timer"},
        {"First-Time Completion Rate", "87%", "5% better than target", "task_alt"}},
       "Assessment Efficiency by Property Type",
       {"Property Type", "Avg. Time (days)", "Avg. Cost", "Completion Rate"},
       {{"Residential", "2.1", "$1,250", "92%"},
        {"Commercial", "3.8", "$3,500", "85%"},
        {"Industrial", "5.2", "$7,800", "78%"}}},
      {"Report Generation Metrics",
       "Insights into report creation and delivery",
       {{"Average Report Generation Time", "15 minutes", "10% faster than last month", "description"},
        {"Reports Delivered on Time", "95%", "Exceeds target by 3%", "schedule_send"},
        {"Customer Satisfaction with Reports", "4.7/5", "Improved by 0.2 points", "thumb_up"}},
       "Report Quality Metrics",
       {"Metric", "Value", "Trend"},
       {{"Accuracy", "98%", "+1%"}, {"Clarity", "96%", "+0.5%"}, {"Completeness", "97%", "+0.8%"}},
       2},
      {"Team Performance Overview",
       "Key metrics for assessor performance",
       {{"Average Assessments per Assessor", "28", "Up from 25 last month", "people"},
        {"Assessor Efficiency Score", "4.8/5", "Improved by 0.3 points", "speed"},
        {"Assessor Satisfaction Rate", "92%", "Increased by 2%", "sentiment_satisfied"}},
       "Top Performing Assessors",
       {"Assessor", "Assessments", "Efficiency", "Satisfaction"},
       {{"Mere Tawhiri", "35", "4.9/5", "95%"},
        {"Liam Fraser", "32", "4.7/5", "93%"},
        {"Priya Raman", "30", "4.6/5", "90%"}}},
      {"Compliance Metrics",
       "Tracking code compliance and regulatory adherence",
       {{"Overall Code Compliance Rate", "87.3%", "Increased by 2.3%", "verified"},
        {"Regulatory Adherence Score", "94/100", "Maintained high standards", "gavel"},
        {"Non-Compliance Incidents", "5", "Down from 8 last month", "report_problem"}},
       "Compliance Breakdown by Category",
       {"Category", "Compliance Rate", "Incidents"},
       {{"Safety Standards", "92%", "2"}, {"Environmental Regulations", "88%", "1"}, {"Building Codes", "85%", "2"}}},
      {"Confidence Score Analysis",
       "Insights into overall assessment confidence",
       {{"Overall Confidence Score", "92.1%", "Increased by 1.8%", "insights"},
        {"Factors Influencing Confidence", "Positive Trends", "Improved data quality", "trending_up"},
        {"Areas for Improvement", "Minor Issues", "Addressing feedback", "build"}},
       "Confidence Score Breakdown",
       {"Category", "Score", "Trend"},
       {{"Data Accuracy", "95%", "+1.5%"}, {"Process Reliability", "92%", "+1%"}, {"System Stability", "90%", "+0.8%"}},
       2},
  };
  return tabs;
}

Gtk::Widget* metricCard(const MetricCard& metric, const Look& look) {
  const TextTheme& type = look.theme.textTheme;
  auto* body = column(8);
  body->pack_start(*leftLabel(metric.label, type.bodySmall, look.muted), false, false);
  auto* value = row(8);
  value->pack_start(*makeColoredIcon(metric.icon, 20, look.accent), false, false);
  value->pack_start(*leftLabel(metric.value, withWeight(type.titleLarge, kBold), look.text), false, false);
  body->pack_start(*value, false, false);
  body->pack_start(*leftLabel(metric.note, type.labelSmall, look.accent), false, false);
  return card(*body, look);
}

Gtk::Widget* tableCard(const FixedTab& tab, const Look& look) {
  const TextTheme& type = look.theme.textTheme;
  // No spacing and, at the end, no card padding: the header's shade and the separators can then
  // run from edge to edge, and the lines bring their own margins.
  auto* body = column(0);
  auto* heading = leftLabel(tab.tableTitle, withWeight(type.titleSmall, kSemibold), look.text);
  heading->set_margin_start(16);
  heading->set_margin_top(12);
  heading->set_margin_bottom(12);
  body->pack_start(*heading, false, false);
  // Builds the heading line and the data lines alike, so their columns get the same widths and
  // margins.
  const auto cells = [&](const std::vector<const char*>& values, bool header) {
    auto* line = row(8, true);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Each cell is a box of its own, so the trend mark and its text count as one column in the
      // evenly split line.
      auto* cell = row(4);
      // The heading of a trend column gets no mark. A `trendColumn` of -1 matches no index, so
      // such a table has none at all.
      if (!header && static_cast<int>(i) == tab.trendColumn) {
        cell->pack_start(*makeColoredIcon("trending_up", 14, look.accent), false, false);
      }
      const TextStyle style = header ? withWeight(type.bodySmall, kSemibold) : type.bodyMedium;
      const Color color = !header && static_cast<int>(i) == tab.trendColumn ? look.accent : look.text;
      cell->pack_start(*leftLabel(values[i], style, color), false, false);
      line->pack_start(*cell, true, true);
    }
    line->set_margin_start(16);
    line->set_margin_end(16);
    line->set_margin_top(10);
    line->set_margin_bottom(10);
    // Both returns are cast to the same pointer type because the lambda's return type is deduced
    // and must be one type.
    if (!header) return static_cast<Gtk::Widget*>(line);
    BoxDecoration shade{.color = look.theme.colorScheme.surfaceContainerHigh};
    // A margin lies outside a widget's own background, so the shade needs a box around the line to
    // reach the edges.
    auto* shaded = Gtk::make_managed<DecoratedBox>(shade);
    shaded->pack_start(*line, true, true);
    return static_cast<Gtk::Widget*>(shaded);
  };
  body->pack_start(*cells(tab.columns, true), false, false);
  for (const auto& values : tab.rows) {
    // The separator comes before each data line, so the first one divides the header from the data
    // and none follows the last line.
    body->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
    body->pack_start(*cells(values, false), false, false);
  }
  return card(*body, look, 0);
}

// Used for tabs 1 to 5 with the same widget names, which do not clash because one tab's content
// exists at a time.
Gtk::Widget* fixedTab(const FixedTab& tab, const Look& look) {
  auto* body = column(16);
  body->pack_start(
      *leftLabel(tab.title, withWeight(look.theme.textTheme.titleLarge, kBold), look.text, "analytics_fixed_title"),
      false, false);
  body->pack_start(*leftLabel(tab.subtitle, look.theme.textTheme.bodyMedium, look.muted), false, false);
  auto* metrics = row(16, true);
  for (const MetricCard& metric : tab.metrics) metrics->pack_start(*metricCard(metric, look), true, true);
  body->pack_start(*metrics, false, false);
  body->pack_start(*tableCard(tab, look), false, false);
  return body;
}

// The position is the value stored in analyticsTabProvider. A new tab also needs an entry in
// fixedTabs() at the matching place, and the loop bound and the range check in rebuild() raised.
constexpr const char* kTabLabels[] = {"Overview",         "Assessments", "Reports",
                                      "Team Performance", "Compliance",  "Confidence"};

}  // namespace

AnalyticsScreen::AnalyticsScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("analytics_screen");
  // The one widget that stays for the life of the screen; what it holds is replaced on each
  // rebuild.
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->set_name("analytics_body");
  pack_start(*Gtk::make_managed<ContentLayout>(*body_), true, true);
  // A request and not a direct call: rebuild() destroys the tab buttons, and a tab change begins
  // inside the click handler of one of them. The parameter is generic so that the same handler
  // fits both providers, whose values have different types.
  const auto due = [this](const auto&) { rebuildLater_.request(); };
  platform::bindProvider(*body_, container_, enhancedAnalyticsProvider, due);
  platform::bindProvider(*body_, container_, analyticsTabProvider, due);
  // std::exchange returns the old flag while setting it, so the first call merely sets it and
  // later ones request a rebuild.
  followScreenTheme(*body_, [this](const ThemeData&) {
    // The first call is the theme it is built in.
    if (std::exchange(themeFollowed_, true)) rebuildLater_.request();
  });
  show_all();
}

AnalyticsScreen::~AnalyticsScreen() = default;

void AnalyticsScreen::rebuild() {
  ++rebuilds_;
  // The old widgets go first, and pointers to them are dead from here on. As the scrollers are
  // made anew too, a rebuild also puts the tab's content back to its start.
  discardChildren(*body_);
  // Read again on each rebuild, so a changed theme reaches all colours and text styles without
  // updating single widgets.
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const Look look{theme, semanticColors(theme).success, theme.colorScheme.onSurfaceVariant,
                  theme.colorScheme.onSurface};
  const AnalyticsValue& value = container_.read(enhancedAnalyticsProvider);
  // A settled error wins, even if an older value is still there. A value that is being refreshed
  // stays on screen. Loading again after an error shows the spinner, as does having neither value
  // nor error.
  if (value.hasError() && !value.isLoading()) {
    auto* error = makeStyledLabel("Error: " + value.error()->message(), theme.textTheme.bodyMedium,
                                  theme.colorScheme.error, "analytics_error");
    error->set_line_wrap(true);
    error->set_justify(Gtk::JUSTIFY_CENTER);
    error->set_valign(Gtk::ALIGN_CENTER);
    body_->pack_start(*error, true, true);
  } else if (const Json* map = value.value(); map && !(value.isLoading() && value.hasError())) {
    const int tab = container_.read(analyticsTabProvider);
    // An exception thrown while building turns into an error view in place of the page. The
    // builder holds `look` by reference and `map` points into the provider's value, so both are
    // good for this build only and must not be kept by a widget.
    body_->pack_start(*ErrorView::buildOrErrorView([this, map, tab, &look]() -> Gtk::Widget* {
      // A malformed trend fails the page before any widget of it is made.
      (void)hasMonthlyTrend(*map);
      // A managed widget is freed by its parent. One made before an exception would never get a
      // parent, which is why the check above comes first.
      auto* page = column(24);
      page->set_name("analytics_page");
      page->pack_start(*kpiRow(*map, look), false, false);

      auto* panel = column(0);
      auto* tabs = row(24);
      tabs->set_margin_start(16);
      for (int i = 0; i < 6; ++i) {
        const bool selected = i == tab;
        auto* labelBox = column(6);
        const TextStyle style = withWeight(look.theme.textTheme.bodyMedium, selected ? kSemibold : 400);
        labelBox->pack_start(*makeStyledLabel(kTabLabels[i], style, selected ? look.accent : look.muted), false, false);
        // Tabs that are not selected get a transparent underline of the same height, so the labels
        // stay on one line when the selection moves.
        BoxDecoration underline{.color = selected ? look.accent : kTransparent};
        auto* mark = Gtk::make_managed<DecoratedBox>(underline);
        mark->set_size_request(-1, 2);
        labelBox->pack_start(*mark, false, false);
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_relief(Gtk::RELIEF_NONE);
        button->set_name("analytics_tab_" + std::to_string(i));
        button->add(*labelBox);
        // `i` is captured by value, as the loop is long over when a click comes. Nothing is
        // redrawn here; the binding made in the constructor asks for the rebuild.
        button->signal_clicked().connect([this, i] { container_.notifier(analyticsTabProvider).set(i); });
        tabs->pack_start(*button, false, false);
      }
      // The tab strip and the tables scroll sideways where they do not fit, rather than holding the window wide.
      auto* strip = Gtk::make_managed<Gtk::ScrolledWindow>();
      // No vertical scrolling, so the strip asks for the full height of the tabs.
      strip->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
      // Asks for the tabs' full width where there is room; without it a scrolled window would
      // report a much smaller natural width.
      strip->set_propagate_natural_width(true);
      strip->add(*tabs);
      panel->pack_start(*strip, false, false);
      panel->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
      auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroller->set_name("analytics_tab_body");
      scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
      auto* content = column(0);
      // The margins are set on the content inside the scroller, so they scroll along and the
      // scrollbars stay at the edge.
      content->set_margin_start(16);
      content->set_margin_end(16);
      content->set_margin_top(16);
      content->set_margin_bottom(16);
      // The range check guards the index: tab 3 takes element 2, "Team Performance Overview", and
      // 0 or a value outside 1 to 5 shows the overview.
      content->pack_start(tab >= 1 && tab <= 5 ? *fixedTab(fixedTabs()[tab - 1], look) : *overviewTab(*map, look),
                          false, false);
      scroller->add(*content);
      panel->pack_start(*scroller, true, true);
      // Padding 0 lets the separator under the tab strip reach the card's edges; the strip and the
      // content have margins of their own.
      page->pack_start(*card(*panel, look, 0), true, true);
      return page;
    }),
                      true, true);
  } else {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("analytics_loading");
    spinner->set_size_request(32, 32);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    // A GTK spinner stands still until it is started.
    spinner->start();
    body_->pack_start(*spinner, true, true);
  }
  // New GTK 3 widgets are hidden, and the constructor's show_all() ran before these were made.
  body_->show_all();
}

}  // namespace tessarel
