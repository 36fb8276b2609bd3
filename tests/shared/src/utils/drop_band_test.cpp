/*
 * Checks how a row's height is divided into an upper, a middle and a lower drop zone.
 * dropBandHeight sizes the outer bands, and dropBandAt places a y position in one of the three.
 */
#include "shared/src/utils/drop_band.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessarel {
namespace {

constexpr DropBandRule kPlain{};
constexpr DropBandRule kKeepsMiddle{.minimumMiddle = 24};

// Both edges belong to the outer bands: at 200 px, 44 is upper and 156 lower. At 40 px two bands
// of 24 overlap, and the upper one wins.
TEST(DropBand, OneRuleServesBandsWithAndWithoutAMinimumMiddle) {
  const struct {
    const char* label;
    DropBandRule rule;
    std::optional<double> height;
    double y;
    DropBand band;
  } cases[] = {
      {"40 px: the band is 24, so 24 is above", kPlain, 40, 24, DropBand::upper},
      {"40 px: past 24 is below, no middle", kPlain, 40, 25, DropBand::lower},
      {"200 px: the band is 44", kPlain, 200, 44, DropBand::upper},
      {"200 px: between the bands the middle", kPlain, 200, 100, DropBand::middle},
      {"200 px: from 156 below", kPlain, 200, 156, DropBand::lower},
      {"not laid out: all middle", kPlain, std::nullopt, 0, DropBand::middle},
      {"no height yet: all middle", kPlain, 0, 0, DropBand::middle},
      {"40 px keeping a middle: bands of 8", kKeepsMiddle, 40, 9, DropBand::middle},
      {"40 px keeping a middle: 8 is above", kKeepsMiddle, 40, 8, DropBand::upper},
  };
  for (const auto& c : cases) EXPECT_EQ(dropBandAt(c.height, c.y, c.rule), c.band) << c.label;
}

// A quarter of 120 is 30; 400 is held at 44 and 20 raised to 24. Keeping a middle of 24 leaves (40
// - 24) / 2 = 8 for each band, and never less than 0.
TEST(DropBand, TheBandIsAQuarterWithinItsBoundsAndShrinksForTheMiddleOnlyWhenAsked) {
  EXPECT_EQ(dropBandHeight(120, kPlain), 30);
  EXPECT_EQ(dropBandHeight(400, kPlain), 44);
  EXPECT_EQ(dropBandHeight(20, kPlain), 24);
  EXPECT_EQ(dropBandHeight(20, kKeepsMiddle), 0);
  EXPECT_EQ(dropBandHeight(120, DropBandRule{.fraction = 0.4, .minimum = 44, .maximum = 96}), 48);
}

}  // namespace
}  // namespace tessarel
