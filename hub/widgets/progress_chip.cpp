/*
 * Draws a small pill with a progress ring and a "done/total" text for an issue's rollup. Both
 * values are worked out once in the constructor, so a changed rollup needs a new chip. The theme
 * callback restyles text and pill and asks the ring to redraw, since the ring reads the current
 * theme only while drawing.
 */
#include "hub/widgets/progress_chip.h"

#include <cmath>

#include "hub/widgets/issue_badges.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

std::string progressChipText(const IssueRollup& rollup) {
  if (rollup.total <= 0) return "—";
  return std::to_string(rollup.done) + "/" + std::to_string(rollup.total);
}

double progressChipFraction(const IssueRollup& rollup) {
  // Keeps the division below from a zero total; the ring then shows its track alone beside the
  // dash.
  if (rollup.total <= 0) return 0;
  // The cast keeps the fraction: 3 of 4 gives 0.75. More done than total is held at 1, though the
  // text still shows the raw counts, such as "5/4".
  return std::clamp(static_cast<double>(rollup.done) / rollup.total, 0.0, 1.0);
}

ProgressChip::Ring::Ring(double fraction) : fraction_(fraction) {
  set_name("progress_chip_ring");
  set_size_request(12, 12);
  set_valign(Gtk::ALIGN_CENTER);
}

bool ProgressChip::Ring::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& scheme = tessarel::ThemeStyleProvider::currentTheme().colorScheme;
  const double size = std::min(get_allocated_width(), get_allocated_height());
  const double centre = size / 2;
  // Leaves room for half the 2 px line and a little more: at 12 px the radius is 4.5, so the
  // stroke ends at 5.5 of the 6 available.
  const double radius = centre - 1.5;
  cr->set_line_width(2);
  tessarel::setColorSource(cr, withAlpha(scheme.primary, 50));
  cr->arc(centre, centre, radius, 0, 2 * M_PI);
  cr->stroke();
  if (fraction_ > 0) {
    tessarel::setColorSource(cr, scheme.primary);
    // Cairo measures angles from three o'clock, clockwise on screen, so the start at -π/2 is the
    // top. A fraction of 0.25 ends at 0, three o'clock.
    cr->arc(centre, centre, radius, -M_PI / 2, -M_PI / 2 + 2 * M_PI * fraction_);
    cr->stroke();
  }
  return true;
}

ProgressChip::ProgressChip(IssueRollup rollup)
    : DecoratedBox(tessarel::BoxDecoration{}), ring_(progressChipFraction(rollup)) {
  set_name("progress_chip");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_CENTER);
  row_.set_margin_start(7);
  row_.set_margin_end(8);
  row_.set_margin_top(2);
  row_.set_margin_bottom(2);
  text_.set_name("progress_chip_text");
  row_.pack_start(ring_, Gtk::PACK_SHRINK);
  row_.pack_start(text_, Gtk::PACK_SHRINK);
  add(row_);
  // The text is captured by value, because `rollup` is gone when a later theme change runs this
  // again.
  tessarel::followScreenTheme(*this, [this, text = progressChipText(rollup)](const tessarel::ThemeData& theme) {
    text_.set_markup(tessarel::textSpan(
        text, tessarel::SpanStyle{.color = theme.colorScheme.onSurfaceVariant, .points = pointsOf(11), .weight = 600}));
    setDecoration(tessarel::dec(theme).tintedSurface(theme.colorScheme.surfaceContainerHighest,
                                                     {.fillAlpha = 1.0, .radius = tessarel::AppShape::pillBorder}));
    ring_.queue_draw();
  });
}

}  // namespace cadix
