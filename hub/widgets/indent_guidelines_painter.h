#pragma once

#include <cairomm/context.h>

#include <vector>

#include "shared/src/theme/color.h"

namespace tessarel {
struct ThemeData;
}

namespace cadix {

// The indent guides behind an issue card's content: one 1 px line per ancestor level i = 0 … depth − 1 at
// x = 16 + 16·i + 8 from the card's left edge, over its whole height; the content starts at 16·depth + 16.
class IndentGuidelinesPainter {
 public:
  static constexpr double kStep = 16;
  static constexpr double kBaseInset = 16;

  IndentGuidelinesPainter(int depth, tessarel::Color color) : depth_(depth), color_(color) {}

  // The theme's outline colour (the on-surface colour when it has none) at α 50.
  [[nodiscard]] static tessarel::Color colorFor(const tessarel::ThemeData& theme);
  [[nodiscard]] static int contentInset(int depth);

  [[nodiscard]] std::vector<double> guideXs() const;
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, double height) const;

 private:
  int depth_;
  tessarel::Color color_;
};

}  // namespace cadix
