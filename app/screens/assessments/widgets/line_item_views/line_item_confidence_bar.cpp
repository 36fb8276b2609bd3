/*
 * Shows one confidence value as an icon, a thin track and a text in one shared colour. A bind()
 * call turns the number into a reading, picks the colour from the reading's level and passes both
 * on to the three children. The reading and the colour are kept, so the accessors report what was
 * last bound. The track paints itself from the values it was last given.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_confidence_bar.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemConfidenceBar::Track::Track() { set_size_request(48, 4); }

// Equal values return early, so binding the same reading again causes no redraw.
void LineItemConfidenceBar::Track::set(double fraction, Color track, Color fill) {
  if (fraction == fraction_ && track == track_ && fill == fill_) return;
  fraction_ = fraction;
  track_ = track;
  fill_ = fill;
  queue_draw();
}

bool LineItemConfidenceBar::Track::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  roundedRectanglePath(cr, {0, 0, width, height}, BorderRadius::circular(height / 2));
  setColorSource(cr, track_);
  cr->fill();
  // A zero fraction paints no fill. At 48 × 4, a fraction of 0.5 fills 24 px, with a 2 px corner
  // radius.
  if (fraction_ > 0) {
    roundedRectanglePath(cr, {0, 0, width * fraction_, height}, BorderRadius::circular(height / 2));
    setColorSource(cr, fill_);
    cr->fill();
  }
  return true;
}

LineItemConfidenceBar::LineItemConfidenceBar()
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4), icon_(makeMaterialIcon("insights", 12)) {
  set_valign(Gtk::ALIGN_CENTER);
  track_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(*icon_, Gtk::PACK_SHRINK);
  pack_start(track_, Gtk::PACK_SHRINK);
  pack_start(text_, Gtk::PACK_SHRINK);
  show_all();
  sealLineItemView(*this);
}

void LineItemConfidenceBar::bind(double confidence, const ThemeData& theme, bool themeColours) {
  reading_ = LineItemsComponents::readConfidence(confidence);
  color_ = LineItemsComponents::confidenceColor(themeColours ? &theme : nullptr, reading_.level);
  icon_->override_color(Gdk::RGBA(color_.css()));
  track_.set(reading_.fraction, theme.dividerColor, color_);
  setLineItemMarkup(text_, styledText(reading_.text, TextStyle{.fontSize = 10, .fontWeight = 500}, color_));
}

}  // namespace tessarel
