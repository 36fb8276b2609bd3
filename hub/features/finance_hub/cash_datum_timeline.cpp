/*
 * Draws the company's cumulative cash as a line over its buckets, or shows a note when there are
 * fewer than two. The timeline widget picks the note or an inner canvas. On a theme change the
 * canvas builds a new painter from the theme's look and swaps it in only when shouldRepaint finds
 * a difference. A draw runs from on_draw to the painter, which gets a list of steps from
 * cashDatumPaintSteps and turns them into Cairo and Pango calls. Positions come from those steps,
 * colours and fonts from the look.
 */
#include "hub/features/finance_hub/cash_datum_timeline.h"

#include <gtkmm/label.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "hub/utils/cash_datum_geometry.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::Color;

// Scales the 0..255 channels to Cairo's 0..1 and multiplies the colour's own alpha by `opacity`:
// alpha 128 with opacity 0.5 gives about 0.25.
void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color, double opacity = 1) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0,
                      color.alpha() / 255.0 * opacity);
}

std::string markupOf(const std::string& text, const tessarel::TextStyle& style, Color color) {
  std::string markup = tessarel::styledText(text, style, color);
  // The layout gets no font description of its own, so the family has to travel in the markup, as
  // a span around the styled text.
  if (style.fontFamily) markup = "<span font_family=\"" + *style.fontFamily + "\">" + markup + "</span>";
  return markup;
}

Glib::RefPtr<Pango::Layout> layoutOf(const Cairo::RefPtr<Cairo::Context>& cr, const std::string& text,
                                     const tessarel::TextStyle& style, Color color) {
  Glib::RefPtr<Pango::Layout> layout = Pango::Layout::create(cr);
  layout->set_markup(markupOf(text, style, color));
  return layout;
}

}  // namespace

CashDatumLook CashDatumLook::of(const tessarel::ThemeData& theme) {
  const auto& scheme = theme.colorScheme;
  CashDatumLook look;
  look.axis = scheme.outlineVariant;
  look.actual = scheme.onSurface;
  look.label = scheme.onSurfaceVariant;
  look.forecast = tessarel::semanticColors(theme).blue;
  look.marker = scheme.primary.withOpacity(0.55);
  look.markerText = theme.textTheme.labelLarge;
  // The marker text starts from labelLarge and replaces its weight, size, spacing and colour; the
  // family is kept, so it still follows the text theme.
  look.markerText.fontWeight = 700;
  look.markerText.fontSize = 8.5;
  look.markerText.letterSpacing = 1.2;
  look.markerText.color = scheme.primary;
  // A bare Cairo context has no widget font to fall back on.
  if (!look.markerText.fontFamily) look.markerText.fontFamily = "sans-serif";
  look.axisLabel = tessarel::AppTheme::monoStyle(9.5);
  return look;
}

// `boundary_` reads the member `buckets_`, since the parameter has been moved from by then;
// `buckets_` must therefore stay declared first. With 12 buckets a boundary of 20 becomes 11. An
// empty list gives 0, because size() - 1 would wrap round.
CashDatumPainter::CashDatumPainter(std::vector<CadixFinanceCashflowBucket> buckets, std::size_t boundary,
                                   CashDatumLook look)
    : buckets_(std::move(buckets)),
      boundary_(buckets_.empty() ? 0 : std::min(boundary, buckets_.size() - 1)),
      look_(std::move(look)) {}

bool CashDatumPainter::shouldRepaint(const CashDatumPainter& previous) const {
  // Compares just these five fields of a bucket. If the painting comes to depend on another one,
  // add it here, or a change in it will not repaint.
  const auto same = [](const CadixFinanceCashflowBucket& a, const CadixFinanceCashflowBucket& b) {
    return a.period == b.period && a.inflow == b.inflow && a.outflow == b.outflow && a.net == b.net &&
           a.cumulativeNet == b.cumulativeNet;
  };
  return !std::equal(buckets_.begin(), buckets_.end(), previous.buckets_.begin(), previous.buckets_.end(), same) ||
         boundary_ != previous.boundary_ || !(look_ == previous.look_);
}

// Leaves its last source colour, line width, cap and join on the context, so a caller that draws
// on afterwards sets its own.
void CashDatumPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height) const {
  const auto inkOf = [this](CashDatumInk ink) {
    switch (ink) {
      case CashDatumInk::axis:
        return look_.axis;
      case CashDatumInk::actual:
        return look_.actual;
      case CashDatumInk::forecast:
        return look_.forecast;
      case CashDatumInk::marker:
        return look_.marker;
      case CashDatumInk::markerText:
        return look_.markerText.color.value_or(look_.marker);
      case CashDatumInk::label:
        return look_.label;
    }
    return look_.actual;
  };
  // Text widths in pixels for the step builder, taken in the axis label style, which also draws
  // the text steps other than the marker's.
  const auto measure = [&cr, this](const std::string& text) {
    int w = 0;
    int h = 0;
    layoutOf(cr, text, look_.axisLabel, look_.label)->get_pixel_size(w, h);
    return static_cast<double>(w);
  };
  for (const CashDatumStep& step : cashDatumPaintSteps(buckets_, boundary_, width, height, measure)) {
    const Color color = inkOf(step.ink);
    switch (step.kind) {
      case CashDatumStepKind::line:
      case CashDatumStepKind::path:
        // Starting a new path drops the point that a text step's move_to leaves behind, which
        // would otherwise join this stroke. A step needs at least one point, as front() is read
        // unchecked.
        cr->begin_new_path();
        cr->move_to(step.points.front().x, step.points.front().y);
        for (std::size_t i = 1; i < step.points.size(); ++i) cr->line_to(step.points[i].x, step.points[i].y);
        // A path of one point still shows as the round cap's dot.
        if (step.points.size() == 1) cr->line_to(step.points.front().x, step.points.front().y);
        cr->set_line_width(step.width);
        cr->set_line_cap(step.roundCaps ? Cairo::LINE_CAP_ROUND : Cairo::LINE_CAP_BUTT);
        cr->set_line_join(Cairo::LINE_JOIN_ROUND);
        setSource(cr, color, step.opacity);
        cr->stroke();
        break;
      case CashDatumStepKind::dot:
        cr->begin_new_path();
        // A dot's `width` is its radius, and its `opacity` is not applied.
        cr->arc(step.points.front().x, step.points.front().y, step.width, 0, 2 * G_PI);
        setSource(cr, color);
        cr->fill();
        break;
      case CashDatumStepKind::text: {
        const tessarel::TextStyle& style = step.ink == CashDatumInk::markerText ? look_.markerText : look_.axisLabel;
        Glib::RefPtr<Pango::Layout> layout = layoutOf(cr, step.text, style, color);
        // Pango places the layout's top-left corner, not its baseline, at the current point.
        cr->move_to(step.points.front().x, step.points.front().y);
        layout->show_in_cairo_context(cr);
        break;
      }
    }
  }
}

// The full-width canvas; it repaints only when the painter of a new theme says so.
class CashDatumTimeline::Canvas : public Gtk::DrawingArea {
 public:
  Canvas(const std::vector<CadixFinanceCashflowBucket>& buckets, std::size_t boundary, int height)
      : buckets_(buckets), boundary_(boundary) {
    set_name("cash_datum_canvas");
    set_size_request(-1, height);
    set_hexpand(true);
    tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
      auto next = std::make_unique<CashDatumPainter>(buckets_, boundary_, CashDatumLook::of(theme));
      // The buckets and boundary of a canvas never change, so only a different look gets past this
      // test. The first call has no painter to compare with and keeps the new one.
      if (painter_ && !next->shouldRepaint(*painter_)) return;
      painter_ = std::move(next);
      queue_draw();
    });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    if (painter_) painter_->paint(cr, get_allocated_width(), get_allocated_height());
    return true;
  }

 private:
  std::vector<CadixFinanceCashflowBucket> buckets_;
  std::size_t boundary_;
  std::unique_ptr<CashDatumPainter> painter_;
};

CashDatumTimeline::CashDatumTimeline(std::vector<CadixFinanceCashflowBucket> buckets, std::size_t boundary, int height)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), buckets_(std::move(buckets)), boundary_(boundary) {
  set_name("cash_datum_timeline");
  // Returning here also keeps size() - 1 below from wrapping on an empty list. The note asks for
  // the same height as the canvas would.
  if (buckets_.size() < 2) {
    auto* note = Gtk::make_managed<Gtk::Label>();
    note->set_name("cash_datum_note");
    note->set_size_request(-1, height);
    note->set_halign(Gtk::ALIGN_CENTER);
    note->set_valign(Gtk::ALIGN_CENTER);
    tessarel::followScreenTheme(*note, [note](const tessarel::ThemeData& theme) {
      note->set_markup(tessarel::styledText(kNote, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant));
    });
    pack_start(*note, true, true);
    return;
  }
  pack_start(*Gtk::make_managed<Canvas>(buckets_, std::min(boundary_, buckets_.size() - 1), height), true, true);
}

}  // namespace cadix
