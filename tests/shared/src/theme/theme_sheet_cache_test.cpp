/*
 * Checks when a theme sheet is built anew and which CSS a given set of inputs yields. The cache
 * tests tell a hit from a build by reading buildCount after a run of get calls, so the order of
 * those calls is part of what they check. The CSS tests call buildThemeSheet directly and look for
 * fragments, a fixed ending or the whole text of a golden file.
 */
#include "shared/src/theme/theme_sheet_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/src/theme/theme_css.h"

namespace tessarel::theme_sheet_cache_test {
namespace {

// Tests copy this before changing a field. The golden stylesheet is built from it too, so a new
// value here also means a new golden file.
const ThemeInputs kInputs{Color{0xFF39BF97}, AppStyle::cupertino, 1.0, false, Brightness::light};

TEST(ThemeSheetCacheTest, UnchangedInputsReuseTheBuiltSheet) {
  ThemeSheetCache cache;
  const auto first = cache.get(kInputs);
  const auto again = cache.get(kInputs);
  EXPECT_EQ(first, again);
  EXPECT_EQ(cache.buildCount(), 1);
}

TEST(ThemeSheetCacheTest, EachInputChangeRebuildsAndBothBrightnessesStayCached) {
  ThemeSheetCache cache;
  ThemeInputs dark = kInputs;
  dark.brightness = Brightness::dark;
  (void)cache.get(kInputs);
  (void)cache.get(dark);
  (void)cache.get(kInputs);
  (void)cache.get(dark);
  EXPECT_EQ(cache.buildCount(), 2);

  // The edits pile up on one copy, so each request differs from the one before: four new keys on
  // top of the two above give the six builds expected below.
  ThemeInputs changed = kInputs;
  changed.accent = Color{0xFF3F51B5};
  (void)cache.get(changed);
  changed.style = AppStyle::material;
  (void)cache.get(changed);
  changed.fontSizeFactor = 1.25;
  (void)cache.get(changed);
  changed.compact = true;
  EXPECT_EQ(cache.get(changed)->theme.cardTheme.margin, EdgeInsets::all(4));
  EXPECT_EQ(cache.buildCount(), 6);
  EXPECT_EQ(cache.get(kInputs)->theme.cardTheme.margin, EdgeInsets::all(8));
}

TEST(ThemeSheetCacheTest, GoingBackToEarlierInputsBuildsNothingWhileTheyAreAmongTheLastEight) {
  ThemeSheetCache cache;
  std::vector<ThemeInputs> accents;
  for (std::uint32_t i = 0; i < ThemeSheetCache::kCapacity; ++i) {
    ThemeInputs inputs = kInputs;
    // The accents run from 0xFF101010 to 0xFF808080. All differ from each other and from the
    // accent of kInputs, which can therefore serve as the ninth key.
    inputs.accent = Color{0xFF000000 | (0x101010 * (i + 1))};
    accents.push_back(inputs);
  }
  for (const ThemeInputs& inputs : accents) (void)cache.get(inputs);
  for (const ThemeInputs& inputs : accents) (void)cache.get(inputs);
  EXPECT_EQ(cache.buildCount(), static_cast<int>(ThemeSheetCache::kCapacity));

  // A ninth pushes out the one asked for longest ago, and only that one.
  (void)cache.get(kInputs);
  (void)cache.get(accents.back());
  // One more build, for kInputs alone; the newest accent was still held.
  EXPECT_EQ(cache.buildCount(), static_cast<int>(ThemeSheetCache::kCapacity) + 1);
  (void)cache.get(accents.front());
  EXPECT_EQ(cache.buildCount(), static_cast<int>(ThemeSheetCache::kCapacity) + 2);
}

TEST(ThemeCssTest, SheetCarriesTheTokensOfItsTheme) {
  const ThemeSheet dark = buildThemeSheet({std::nullopt, AppStyle::material, 1.25, std::nullopt, Brightness::dark});
  EXPECT_NE(dark.css.find("background-color: #0A0A0A;"), std::string::npos);
  // 17.5 is 14 times the factor 1.25, so the scaled size is written with its fraction.
  EXPECT_NE(dark.css.find("font-size: 17.5px;"), std::string::npos);
  EXPECT_NE(dark.css.find(dark.theme.colorScheme.primary.css()), std::string::npos);
  const ThemeSheet neumorphic = buildThemeSheet({std::nullopt, AppStyle::neumorphic, 1.0, true, Brightness::light});
  EXPECT_NE(neumorphic.css.find("min-height: 0px;"), std::string::npos);
}

TEST(ThemeCssTest, TheChromeRulesComeLastInTheLightSchemeOfTheirOwnAccentAtEitherBrightness) {
  const Color accent{0xFF3F51B5};
  const ColorScheme chrome = ColorScheme::tonalSpot(accent, Brightness::light);
  const std::string chromeCss = generateChromeCss(chrome);
  EXPECT_NE(chromeCss.find(".nav-item.active {\n  background-color: " + chrome.onPrimary.withOpacity(0.2).css() + ";"),
            std::string::npos)
      << chromeCss;
  for (Brightness brightness : {Brightness::light, Brightness::dark}) {
    ThemeInputs inputs = kInputs;
    inputs.brightness = brightness;
    inputs.chromeAccent = accent;
    // In CSS the later of two equally specific rules wins, so being last lets the chrome rules
    // override the theme's own.
    EXPECT_TRUE(buildThemeSheet(inputs).css.ends_with(chromeCss));
    inputs.chromeAccent.reset();
    EXPECT_TRUE(buildThemeSheet(inputs).css.ends_with(
        generateChromeCss(ColorScheme::tonalSpot(kDefaultSeedColor, Brightness::light))));
  }
}

// The writer's whole output for one configuration; TESSAREL_UPDATE_GOLDEN=1 rewrites the file.
TEST(ThemeCssTest, CupertinoLightSheetMatchesItsGoldenFile) {
  const std::filesystem::path golden = std::filesystem::path(TESSAREL_TEST_DATA_DIR) / "golden/cupertino_light.css";
  const std::string css = buildThemeSheet(kInputs).css;
  // In update mode the file is written and then read back, so the comparison below passes whatever
  // the CSS says. The temporary stream closes at the end of its statement, before the file is
  // opened for reading.
  if (std::getenv("TESSAREL_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(golden.parent_path());
    std::ofstream(golden) << css;
  }
  std::ifstream in(golden);
  ASSERT_TRUE(in) << golden;
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(css, expected.str());
}

}  // namespace
}  // namespace tessarel::theme_sheet_cache_test
