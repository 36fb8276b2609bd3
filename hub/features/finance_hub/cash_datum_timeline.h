#pragma once

#include <cairomm/context.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>

#include <vector>

#include "hub/models/cadix_finance_analysis.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace tessarel {
struct ThemeData;
}

namespace cadix {

// The colours and text styles of the cash line, read from a theme.
struct CashDatumLook {
  tessarel::Color axis, actual, label, forecast, marker;
  tessarel::TextStyle markerText, axisLabel;

  [[nodiscard]] static CashDatumLook of(const tessarel::ThemeData& theme);
  friend bool operator==(const CashDatumLook&, const CashDatumLook&) = default;
};

// Paints the steps of cashDatumPaintSteps with Cairo and Pango; used by the timeline and by the benchmark. Any
// thread that owns the context.
class CashDatumPainter {
 public:
  CashDatumPainter(std::vector<CadixFinanceCashflowBucket> buckets, std::size_t boundary, CashDatumLook look);

  void paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const;
  [[nodiscard]] bool shouldRepaint(const CashDatumPainter& previous) const;

 private:
  std::vector<CadixFinanceCashflowBucket> buckets_;
  std::size_t boundary_;
  CashDatumLook look_;
};

// The company's cumulative cash as one line over the monthly buckets: ink up to the boundary, pale blue after it;
// under two buckets a note instead. Follows the screen's theme. Named "cash_datum_timeline", its canvas
// "cash_datum_canvas" and the note "cash_datum_note". Main loop only.
class CashDatumTimeline : public Gtk::Box {
 public:
  static constexpr const char* kNote = "Not enough cashflow history to draw the datum.";

  CashDatumTimeline(std::vector<CadixFinanceCashflowBucket> buckets, std::size_t boundary, int height);

 private:
  class Canvas;

  std::vector<CadixFinanceCashflowBucket> buckets_;
  std::size_t boundary_;
};

}  // namespace cadix
