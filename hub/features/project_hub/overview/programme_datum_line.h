#pragma once

#include <gtkmm/drawingarea.h>

#include <optional>

#include "shared/src/theme/color.h"
#include "shared/src/utils/civil_date.h"

namespace cadix {

// What the datum line draws: its six dates and four colours.
struct ProgrammeDatumLineInput {
  tessarel::CivilDate commencement;
  tessarel::CivilDate scaleEnd;
  tessarel::CivilDate today;
  tessarel::CivilDate contractCompletion;
  std::optional<tessarel::CivilDate> forecastCompletion;
  std::optional<tessarel::CivilDate> actualCompletion;
  tessarel::Color ink;
  tessarel::Color forecast;
  tessarel::Color todayColor;
  tessarel::Color delay;

  friend bool operator==(const ProgrammeDatumLineInput&, const ProgrammeDatumLineInput&) = default;
};

// The project's programme as one line 64 px high: recorded fact solid in ink up to today, forecast work dashed in
// blue after it, the delay band from the contract to a later forecast completion, today's rule and the marks of the
// four completions. Nothing when the line has no length. Named "programme_datum_line". Main loop only.
class ProgrammeDatumLine : public Gtk::DrawingArea {
 public:
  static constexpr int kHeight = 64;

  ProgrammeDatumLine();

  // Repaints only when the input differs from the one drawn.
  void setInput(const ProgrammeDatumLineInput& input);
  // How often a new input asked for a repaint.
  [[nodiscard]] int repaintsAsked() const { return repaintsAsked_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::optional<ProgrammeDatumLineInput> input_;
  int repaintsAsked_ = 0;
};

}  // namespace cadix
