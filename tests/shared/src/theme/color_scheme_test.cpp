/*
 * Checks generated colour schemes in two ways: against the checked-in output of a reference
 * package, and against the tone and hue that each role declares for itself. The role table drives
 * both, pairing a name with a pointer to the scheme member, its tones and its palette. The
 * reference file is keyed by seed and split into light and dark. One test runs the package live
 * and compares its output with that file, or skips when it can't. The last tests exercise the
 * colour solver directly, at the limits of the sRGB range and on exact round trips.
 */
#include "shared/src/theme/color_scheme.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shared/src/theme/cam16.h"
#include "shared/src/theme/color_space.h"
#include "shared/src/theme/hct.h"

namespace tessarel::color_scheme_test {
namespace {

const std::filesystem::path kOracleDir = std::filesystem::path(TESSAREL_SOURCE_DIR) / "tests/oracle";
// The reference package's output for the seeds below; TESSAREL_UPDATE_GOLDEN=1 rewrites it from the package.
const std::filesystem::path kGolden =
    std::filesystem::path(TESSAREL_TEST_DATA_DIR) / "golden/color_scheme_reference.json";
constexpr Color kDefaultSeed{0xFF39BF97};
// Besides ordinary colours the list holds the pure primaries, which lie at corners of the sRGB
// cube, and black and white, which have no hue.
const std::vector<Color> kOtherSeeds = {Color{0xFF4285F4u}, Color{0xFF6750A4u}, Color{0xFFB3261Eu},
                                        Color{0xFFFF0000u}, Color{0xFF00FF00u}, Color{0xFF0000FFu},
                                        Color{0xFFF59E0Bu}, Color{0xFF000000u}, Color{0xFFFFFFFFu}};

std::string hex(Color c) {
  // Eight bytes hold the hash sign, six digits and the terminator. The mask drops alpha, which
  // would otherwise need two more digits.
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", c.argb & 0xFFFFFF);
  return text;
}

// "39BF97": the key of a seed in the reference file and the argument of the package's script.
std::string seedKey(Color seed) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", seed.argb & 0xFFFFFF);
  return text;
}

// The reference package's scheme for a seed, run live; null when node or the package is missing.
nlohmann::json liveReferenceScheme(Color seed) {
  if (!std::filesystem::exists(kOracleDir / "node_modules/@material/material-color-utilities")) return nullptr;
  // The quotes keep a path with spaces in one argument. Error output is discarded because a
  // failure is reported through the exit status.
  const std::string command = "node '" + (kOracleDir / "scheme.mjs").string() + "' " + seedKey(seed) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return nullptr;
  std::string out;
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  // A nonzero status also covers a shell that can't find node, so the caller sees null and skips
  // instead of parsing empty text.
  if (pclose(pipe) != 0) return nullptr;
  return nlohmann::json::parse(out);
}

const nlohmann::json& goldenSchemes() {
  // The file is read at the first call and kept for the rest of the process. If it can't be opened
  // the result is an empty object, so the lookup of a seed fails with a clear message and not with
  // a parse error.
  static const nlohmann::json schemes = [] {
    std::ifstream in(kGolden);
    return in ? nlohmann::json::parse(in) : nlohmann::json::object();
  }();
  return schemes;
}

// The two sides name this one role differently; the others share their names.
std::string referenceName(std::string_view role) {
  return role == "onInverseSurface" ? "inverseOnSurface" : std::string(role);
}

int channelDistance(Color a, Color b) {
  // The largest difference of the three channels, with alpha left out: #102030 against #112030
  // gives 1.
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

Color parseHex(const std::string& text) {
  // Skips the hash sign and adds full alpha, so "#39bf97" becomes 0xFF39BF97.
  return Color{0xFF000000u | static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16))};
}

// Compares every role for both brightnesses with the checked-in reference; allowedDistance is the largest channel
// difference tolerated.
void compareWithReference(Color seed, int allowedDistance) {
  // Must come before the lookup, since indexing a constant JSON object with an absent key is
  // undefined. It leaves only this helper, so a loop over seeds goes on to the next one.
  ASSERT_TRUE(goldenSchemes().contains(seedKey(seed))) << kGolden << " lacks " << seedKey(seed);
  const nlohmann::json& reference = goldenSchemes()[seedKey(seed)];
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    const ColorScheme scheme = ColorScheme::tonalSpot(seed, brightness);
    const auto& expected = reference[brightness == Brightness::light ? "light" : "dark"];
    for (const ColorRole& role : ColorScheme::roles()) {
      const Color theirs = parseHex(expected.at(referenceName(role.name)).get<std::string>());
      // The role holds a pointer to a member, so the table reaches every listed colour without
      // naming it here.
      const Color mine = scheme.*role.member;
      EXPECT_LE(channelDistance(mine, theirs), allowedDistance)
          << hex(seed) << (brightness == Brightness::light ? " light " : " dark ") << role.name << ": " << hex(mine)
          << " vs " << hex(theirs);
    }
  }
}

TEST(ColorSchemeTest, DefaultSeedMatchesTheReferenceSchemeRoleByRoleInLightAndDark) {
  // The default seed gets no tolerance: a single channel off by one fails.
  compareWithReference(kDefaultSeed, 0);
}

// Our solver rounds the exact solution; the reference settles a little earlier, so now and then one
// channel of one role lands one step away.
TEST(ColorSchemeTest, OtherSeedsMatchTheReferenceSchemeWithinOneChannelStep) {
  for (Color seed : kOtherSeeds) compareWithReference(seed, 1);
}

// Where node and the reference package are installed, the checked-in reference is what the package prints.
TEST(ColorSchemeTest, TheCheckedInReferenceIsWhatTheReferencePackagePrints) {
  nlohmann::json live = nlohmann::json::object();
  std::vector<Color> seeds = kOtherSeeds;
  seeds.insert(seeds.begin(), kDefaultSeed);
  for (Color seed : seeds) {
    nlohmann::json scheme = liveReferenceScheme(seed);
    // Skipping returns from the test before the write below, so a partial set of schemes never
    // replaces the reference file.
    if (scheme.is_null()) GTEST_SKIP() << "node or the reference package is missing (npm ci --prefix tests/oracle)";
    live[seedKey(seed)] = std::move(scheme);
  }
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the comparison.
  if (std::getenv("TESSAREL_UPDATE_GOLDEN") != nullptr) std::ofstream(kGolden) << live.dump(2) << "\n";
  EXPECT_EQ(live, goldenSchemes());
}

double hueDistance(double a, double b) {
  // Hue is an angle, so the shorter way round counts: 359 and 2 differ by 357, which becomes 3.
  const double d = std::fmod(std::abs(a - b), 360.0);
  return std::min(d, 360.0 - d);
}

TEST(ColorSchemeTest, EveryRoleHasItsToneAndItsPaletteHueWhenChromaticEnough) {
  std::uint32_t state = 12345;
  for (int i = 0; i < 150; ++i) {
    // A fixed starting state gives the same 150 seeds on every run, so a failure can be repeated.
    // The unsigned product wraps at 32 bits by design.
    state = state * 1664525u + 1013904223u;
    // Uses the upper 24 bits as the colour, because the low bits of such a generator repeat after
    // short periods.
    const Color seed{0xFF000000u | (state >> 8)};
    const TonalSpotPalettes palettes = TonalSpotPalettes::fromSeed(seed);
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
      const ColorScheme scheme = ColorScheme::tonalSpot(seed, brightness);
      for (const ColorRole& role : ColorScheme::roles()) {
        const Color color = scheme.*role.member;
        const double tone = brightness == Brightness::light ? role.lightTone : role.darkTone;
        // The tolerance of one tone absorbs the rounding of each channel to eight bits.
        ASSERT_NEAR(color_space::lstarFromColor(color), tone, 1.0) << hex(seed) << " " << role.name;
        const Cam16 cam = Cam16::fromColor(color);
        // Near grey, one channel step can swing the hue widely, so hue is compared only from
        // chroma 10 upwards.
        if (cam.chroma >= 10) {
          ASSERT_LE(hueDistance(cam.hue, (palettes.*role.palette).hue), 3.0) << hex(seed) << " " << role.name;
        }
      }
    }
  }
}

TEST(ColorSchemeTest, ChromaOutsideSrgbFallsBackToTheLargestThatFitsAtTheSameHueAndTone) {
  // The arguments are hue, chroma and tone. No sRGB colour reaches chroma 200 here, so the solver
  // must give up chroma and keep the other two.
  const Color color = Hct::solve(25.0, 200.0, 50.0);
  const Hct hct = Hct::fromColor(color);
  EXPECT_NEAR(hct.tone, 50.0, 0.5);
  EXPECT_NEAR(hct.hue, 25.0, 1.5);
  EXPECT_LT(hct.chroma, 200.0);
  EXPECT_GT(hct.chroma, 60.0);
}

TEST(ColorSchemeTest, GreysAndTheEndsOfTheToneScaleAreExact) {
  EXPECT_EQ(Hct::solve(120, 0, 100).argb, 0xFFFFFFFFu);
  // At tone 0 only black exists, so the requested chroma of 50 has no effect.
  EXPECT_EQ(Hct::solve(120, 50, 0).argb, 0xFF000000u);
  const Hct grey = Hct::fromColor(Color{0xFF777777});
  EXPECT_EQ(Hct::solve(grey.hue, 0, grey.tone).argb, 0xFF777777u);
}

TEST(ColorSchemeTest, SeedHueRoundTripsThroughCam16) {
  const Cam16 cam = Cam16::fromColor(Color{0xFF39BF97});
  // Goes back through XYZ and linear RGB; the result must round to the very same eight-bit
  // channels.
  const color_space::Vec3 xyz = Cam16::xyzFromJch(cam.j, cam.chroma, cam.hue);
  EXPECT_EQ(color_space::colorFromLinearRgb(color_space::linearRgbFromXyz(xyz)).argb, 0xFF39BF97u);
}

}  // namespace
}  // namespace tessarel::color_scheme_test
