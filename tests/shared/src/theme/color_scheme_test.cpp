#include "shared/src/theme/color_scheme.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shared/src/theme/cam16.h"
#include "shared/src/theme/color_space.h"
#include "shared/src/theme/hct.h"

namespace tessarel {
namespace {

const std::filesystem::path kOracleDir = std::filesystem::path(TESSAREL_SOURCE_DIR) / "tests/oracle";

std::string hex(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", c.argb & 0xFFFFFF);
  return text;
}

// The reference scheme of the oracle package for a seed, or null when the package is not installed.
nlohmann::json oracleScheme(Color seed) {
  if (!std::filesystem::exists(kOracleDir / "node_modules/@material/material-color-utilities")) return nullptr;
  char seedText[8];
  std::snprintf(seedText, sizeof seedText, "%06X", seed.argb & 0xFFFFFF);
  const std::string command = "node '" + (kOracleDir / "scheme.mjs").string() + "' " + seedText;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return nullptr;
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  if (pclose(pipe) != 0) return nullptr;
  return nlohmann::json::parse(out);
}

std::string oracleName(std::string_view role) {
  return role == "onInverseSurface" ? "inverseOnSurface" : std::string(role);
}

int channelDistance(Color a, Color b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

Color parseHex(const std::string& text) {
  return Color{0xFF000000u | static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16))};
}

// Compares every role for both brightnesses; allowedDistance is the largest channel difference
// tolerated. Returns how many roles differ at all.
int compareWithOracle(Color seed, int allowedDistance) {
  const nlohmann::json oracle = oracleScheme(seed);
  if (oracle.is_null()) return -1;
  int differing = 0;
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const ColorScheme scheme = ColorScheme::tonalSpot(seed, brightness);
    const auto& expected = oracle[brightness == Brightness::light ? "light" : "dark"];
    for (const ColorRole& role : ColorScheme::roles()) {
      const Color theirs = parseHex(expected.at(oracleName(role.name)).get<std::string>());
      const Color mine = scheme.*role.member;
      if (mine != theirs) ++differing;
      EXPECT_LE(channelDistance(mine, theirs), allowedDistance)
          << hex(seed) << (brightness == Brightness::light ? " light " : " dark ") << role.name << ": " << hex(mine)
          << " vs " << hex(theirs);
    }
  }
  return differing;
}

TEST(ColorSchemeTest, DefaultSeedMatchesTheReferenceSchemeRoleByRoleInLightAndDark) {
  if (compareWithOracle(Color{0xFF39BF97}, 0) < 0)
    GTEST_SKIP() << "oracle not installed (npm ci --prefix tests/oracle)";
}

// Our solver rounds the exact solution; the reference settles a little earlier, so now and then one
// channel of one role lands one step away.
TEST(ColorSchemeTest, OtherSeedsMatchTheReferenceSchemeWithinOneChannelStep) {
  for (std::uint32_t seed : {0xFF4285F4u, 0xFF6750A4u, 0xFFB3261Eu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFF59E0Bu,
                             0xFF000000u, 0xFFFFFFFFu}) {
    if (compareWithOracle(Color{seed}, 1) < 0) GTEST_SKIP() << "oracle not installed (npm ci --prefix tests/oracle)";
  }
}

double hueDistance(double a, double b) {
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

TEST(ColorSchemeTest, EveryRoleHasItsToneAndItsPaletteHueWhenChromaticEnough) {
  std::uint32_t state = 12345;
  for (int i = 0; i < 150; ++i) {
    state = state * 1664525u + 1013904223u;
    const Color seed{0xFF000000u | (state >> 8)};
    const TonalSpotPalettes palettes = TonalSpotPalettes::fromSeed(seed);
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
      const ColorScheme scheme = ColorScheme::tonalSpot(seed, brightness);
      for (const ColorRole& role : ColorScheme::roles()) {
        const Color color = scheme.*role.member;
        const double tone = brightness == Brightness::light ? role.lightTone : role.darkTone;
        ASSERT_NEAR(color_space::lstarFromColor(color), tone, 1.0) << hex(seed) << " " << role.name;
        const Cam16 cam = Cam16::fromColor(color);
        if (cam.chroma >= 10) {
          ASSERT_LE(hueDistance(cam.hue, (palettes.*role.palette).hue), 3.0) << hex(seed) << " " << role.name;
        }
      }
    }
  }
}

TEST(ColorSchemeTest, ChromaOutsideSrgbFallsBackToTheLargestThatFitsAtTheSameHueAndTone) {
  const Color color = Hct::solve(25.0, 200.0, 50.0);
  const Hct hct = Hct::fromColor(color);
  EXPECT_NEAR(hct.tone, 50.0, 0.5);
  EXPECT_NEAR(hct.hue, 25.0, 1.5);
  EXPECT_LT(hct.chroma, 200.0);
  EXPECT_GT(hct.chroma, 60.0);
}

TEST(ColorSchemeTest, GreysAndTheEndsOfTheToneScaleAreExact) {
  EXPECT_EQ(Hct::solve(120, 0, 100).argb, 0xFFFFFFFFu);
  EXPECT_EQ(Hct::solve(120, 50, 0).argb, 0xFF000000u);
  const Hct grey = Hct::fromColor(Color{0xFF777777});
  EXPECT_EQ(Hct::solve(grey.hue, 0, grey.tone).argb, 0xFF777777u);
}

TEST(ColorSchemeTest, SeedHueRoundTripsThroughCam16) {
  const Cam16 cam = Cam16::fromColor(Color{0xFF39BF97});
  const color_space::Vec3 xyz = Cam16::xyzFromJch(cam.j, cam.chroma, cam.hue);
  EXPECT_EQ(color_space::colorFromLinearRgb(color_space::linearRgbFromXyz(xyz)).argb, 0xFF39BF97u);
}

}  // namespace
}  // namespace tessarel
