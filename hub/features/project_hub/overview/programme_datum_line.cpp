/*
 * Paints the programme as a horizontal time line from a stored input. setInput keeps the dates and
 * colours and queues a draw; on_draw maps each day to an x position and paints back to front, so
 * that the marks lie over the lines and the delay band.
 */
#include "hub/features/project_hub/overview/programme_datum_line.h"

#include <algorithm>
#include <vector>

#include "hub/features/project_hub/overview/programme_datum.h"
#include "shared/src/widgets/gradient_painting.h"

namespace cadix {
namespace {

using tessarel::Color;

// Dashes 6 px long, one starting every 10 px from `from`, the last cut at `to`.
void drawDashedLine(const Cairo::RefPtr<Cairo::Context>& cr, double from, double to, double y) {
  // From 8 to 21 this draws 8–14 and 18–21. When `from` has reached `to`, nothing is drawn.
  for (double x = from; x < to; x += 10) {
    cr->move_to(x, y);
    cr->line_to(std::min(x + 6, to), y);
  }
  cr->stroke();
}

// An 8 × 8 square centred on (x, y), outlined at 1.5 and filled when asked.
void drawMark(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, Color color, bool filled) {
  tessarel::setColorSource(cr, color);
  cr->rectangle(x - 4, y - 4, 8, 8);
  // Filling with preserve keeps the path, which the stroke below still needs for the outline.
  if (filled) cr->fill_preserve();
  cr->set_line_width(1.5);
  cr->stroke();
}

}  // namespace

ProgrammeDatumLine::ProgrammeDatumLine() {
  set_name("programme_datum_line");
  set_size_request(-1, kHeight);
  set_hexpand(true);
}

void ProgrammeDatumLine::setInput(const ProgrammeDatumLineInput& input) {
  // Before the first call input_ is empty and equals no input, so the first one is always taken.
  if (input_ == input) return;
  input_ = input;
  ++repaintsAsked_;
  queue_draw();
}

bool ProgrammeDatumLine::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!input_) return true;
  const ProgrammeDatumLineInput& in = *input_;
  if (tessarel::daysBetween(in.commencement, in.scaleEnd) <= 0) return true;
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  const double y = height / 2;
  const auto x = [&](const tessarel::CivilDate& day) {
    // The 8 px inset at both ends keeps the end marks inside the widget. At width 216, a fraction
    // of 0.3 lands at 8 + 0.3 × 200 = 68.
    return 8 + programmeLineFraction(in.commencement, in.scaleEnd, day).value_or(0) * (width - 16);
  };
  const double todayX = x(in.today);
  cr->save();
  // On or before the commencement today sits at 8, so the whole line is dashed.
  if (todayX > 8) {
    tessarel::setColorSource(cr, in.ink);
    cr->set_line_width(1.8);
    cr->move_to(8, y);
    cr->line_to(todayX, y);
    cr->stroke();
  }
  tessarel::setColorSource(cr, in.forecast);
  cr->set_line_width(1.6);
  drawDashedLine(cr, todayX, width - 8, y);
  if (in.forecastCompletion && *in.forecastCompletion > in.contractCompletion) {
    tessarel::setColorSource(cr, in.delay.withOpacity(0.12));
    const double left = x(in.contractCompletion);
    cr->rectangle(left, y - 7, x(*in.forecastCompletion) - left, 14);
    cr->fill();
  }
  tessarel::setColorSource(cr, in.todayColor);
  cr->set_line_width(1.5);
  cr->move_to(todayX, 4);
  cr->line_to(todayX, height - 4);
  cr->stroke();
  // Filled ink marks the commencement and the actual completion; contract and forecast are only
  // outlined.
  drawMark(cr, 8, y, in.ink, true);
  drawMark(cr, x(in.contractCompletion), y, in.forecast, false);
  if (in.forecastCompletion) drawMark(cr, x(*in.forecastCompletion), y, in.forecast, false);
  if (in.actualCompletion) drawMark(cr, x(*in.actualCompletion), y, in.ink, true);
  cr->restore();
  return true;
}

}  // namespace cadix
