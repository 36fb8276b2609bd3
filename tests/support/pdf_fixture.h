#pragma once

#include <cstdint>
#include <functional>
#include <vector>

typedef struct _cairo cairo_t;

namespace tessarel::test {

// A page of a generated PDF: its size in points and what is drawn on it (points, origin top left).
struct PdfFixturePage {
  double width = 595.28;  // A4 portrait
  double height = 841.89;
  std::function<void(cairo_t*)> draw;
};

inline constexpr double kA1LandscapeWidth = 2383.94;
inline constexpr double kA1LandscapeHeight = 1683.78;

// A PDF of `pages` written by Cairo; fixtures are made by the tests, never checked in.
[[nodiscard]] std::vector<std::uint8_t> makePdf(const std::vector<PdfFixturePage>& pages);
// A PDF of `count` pages of one size, each with a frame and its number.
[[nodiscard]] std::vector<std::uint8_t> makePdf(int count, double width = 595.28, double height = 841.89);
// A well-formed PDF whose page tree holds no page.
[[nodiscard]] std::vector<std::uint8_t> makePdfWithoutPages();

}  // namespace tessarel::test
