#pragma once

#include <gtkmm/drawingarea.h>

#include <vector>

#include "app/screens/analytics/analytics_figures.h"

namespace tessarel {

struct AnalyticsBarChartStyle {
  int height = 300;
  int barWidth = 40;
  Color barColor;
  Color labelColor;
  double labelSize = 12;
};

// A bar chart in one drawing area: the bars spread evenly, bottom-aligned over a strip with each bar's label, their
// top corners rounded. Heights are in pixels and are drawn as given.
class AnalyticsBarChart : public Gtk::DrawingArea {
 public:
  AnalyticsBarChart(std::vector<ChartBar> bars, AnalyticsBarChartStyle style);

  // The strip under the bars that holds the labels.
  static constexpr int kLabelStrip = 24;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::vector<ChartBar> bars_;
  AnalyticsBarChartStyle style_;
};

}  // namespace tessarel
