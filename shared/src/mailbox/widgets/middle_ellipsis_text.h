#pragma once

#include <gtkmm/drawingarea.h>

#include <functional>
#include <optional>
#include <string>

#include "shared/src/theme/color.h"
#include "shared/src/theme/text_style.h"

namespace tessarel {

// The width of a text drawn in one line; in pixels.
using TextWidthMeasure = std::function<double(const std::string& text)>;

// `text` fitted into `maxWidth` by cutting its middle: the text itself when it fits, "..." when not even that fits
// with one more unit, else the longest "head...tail" that fits, found by halving over the number of kept UTF-16 units
// (about log2 of the length in measurements). `headFraction` (clamped to 0..1) of the kept units come from the
// start, rounded half away from zero, so at 0.5 an odd count puts the extra unit first. A cut never splits a
// surrogate pair: the unit that would be left alone is dropped as well. An infinite width and an empty text measure
// nothing.
[[nodiscard]] std::string truncateMiddleByWidth(const std::string& text, double maxWidth, double headFraction,
                                                const TextWidthMeasure& measure);

// The last fitted text of one label: a layout pass with the same text, style key and width measures nothing.
class MiddleEllipsisCache {
 public:
  [[nodiscard]] const std::string& fit(const std::string& text, const std::string& styleKey, double maxWidth,
                                       double headFraction, const TextWidthMeasure& measure);

 private:
  std::optional<std::string> text_;
  std::optional<std::string> styleKey_;
  std::optional<double> maxWidth_;
  std::string shown_;
};

// A text style in a form that changes whenever anything that changes the measured width changes.
[[nodiscard]] std::string middleEllipsisStyleKey(const TextStyle& style);

// A one-line label that shortens its text in the middle to the width it is given, so that the start of a file name
// and its extension stay readable. It asks for the full text's width and accepts any narrower one; the text is drawn
// in `style` and `color` without further clipping. Main loop only. Named "middle_ellipsis_text".
class MiddleEllipsisText : public Gtk::DrawingArea {
 public:
  // `maxNaturalWidth` (when not negative) caps the width it asks for.
  MiddleEllipsisText(std::string text, TextStyle style, Color color, double headFraction = 0.5,
                     int maxNaturalWidth = -1);

  // What the last layout pass drew.
  [[nodiscard]] const std::string& shownText() const { return shown_; }
  // How many texts it has measured since it was made.
  [[nodiscard]] int measurements() const { return measurements_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  [[nodiscard]] double measure(const std::string& text) const;

  std::string text_;
  TextStyle style_;
  Color color_;
  double headFraction_;
  int maxNaturalWidth_;
  std::string styleKey_;
  MiddleEllipsisCache cache_;
  std::string shown_;
  mutable int measurements_ = 0;
};

}  // namespace tessarel
