/*
 * Exercises fitting a text into a pixel width by cutting out its middle, first through
 * truncateMiddleByWidth and then through the cache built around it. Width always comes from a
 * function the test supplies, so the expected strings follow from arithmetic and no font is
 * involved. Counting the calls to that function shows how much measuring a fit costs and whether
 * the cache answered without any.
 */
#include "shared/src/mailbox/widgets/middle_ellipsis_text.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <cmath>
#include <limits>

#include <string>

namespace tessarel {
namespace {

// Every byte is ten pixels wide: widths count the units of an ASCII text.
struct CountingMeasure {
  int calls = 0;
  // The returned function holds a pointer to this object, so the counter must outlive it.
  // Functions from several calls all add to the same count.
  TextWidthMeasure measure() {
    return [this](const std::string& text) {
      ++calls;
      return 10.0 * static_cast<double>(text.size());
    };
  }
};

TEST(MiddleEllipsisTextTest, KeepsTheHeadWithTheOddUnitFirst) {
  const struct {
    const char* text;
    double width;
    double headFraction;
    const char* shown;
  } cases[] = {
      {"site_photo_2024.jpg", 190, 0.5, "site_photo_2024.jpg"},  // fits as it is
      {"site_photo_2024.jpg", 100, 0.5, "site...jpg"},           // 7 kept: 4 from the start, 3 from the end
      {"site_photo_2024.jpg", 110, 0.5, "site....jpg"},          // 8 kept: 4 and 4
      {"site_photo_2024.jpg", 30, 0.5, "..."},                   // no wider than the ellipsis
      {"site_photo_2024.jpg", 39, 0.5, "..."},                   // the ellipsis and not one unit more
      {"site_photo_2024.jpg", 20, 0.5, "..."},
      {"site_photo_2024.jpg", 100, 1.0, "site_ph..."},
      {"site_photo_2024.jpg", 100, 0.0, "...024.jpg"},
      {"site_photo_2024.jpg", 100, 7.0, "site_ph..."},  // clamped to 1
      {"", 10, 0.5, ""},
  };
  for (const auto& c : cases) {
    CountingMeasure counter;
    // At width 100 the ellipsis takes 30, leaving 70 for 7 units; a fraction of 0.5 gives 4 to the
    // head and 3 to the tail. At 39 only 9 pixels remain, less than one unit, so the ellipsis
    // stands alone.
    EXPECT_EQ(truncateMiddleByWidth(c.text, c.width, c.headFraction, counter.measure()), c.shown)
        << c.text << " at " << c.width << " with " << c.headFraction;
  }
}

TEST(MiddleEllipsisTextTest, AnUnboundedWidthMeasuresNothing) {
  CountingMeasure counter;
  EXPECT_EQ(
      truncateMiddleByWidth("a very long name.pdf", std::numeric_limits<double>::infinity(), 0.5, counter.measure()),
      "a very long name.pdf");
  EXPECT_EQ(counter.calls, 0);
}

// The literal is in two pieces because a hex escape swallows all hex digits after it, and the "c"
// of "cd.txt" is one.
TEST(MiddleEllipsisTextTest, NeverSplitsASurrogatePair) {
  // "ab" + U+1F600 (two UTF-16 units) + "cd.txt": a cut through the emoji drops it whole.
  const std::string text =
      "ab\xF0\x9F\x98\x80"
      "cd.txt";
  // Counts code points, so the emoji is 10 wide here although it is two units when the text is
  // cut.
  const auto measure = [](const std::string& candidate) {
    return 10.0 * static_cast<double>(g_utf8_strlen(candidate.c_str(), -1));
  };
  for (double width = 40; width < 100; width += 10) {
    const std::string shown = truncateMiddleByWidth(text, width, 0.5, measure);
    EXPECT_TRUE(g_utf8_validate(shown.c_str(), static_cast<gssize>(shown.size()), nullptr)) << width;
  }
  // Keeping 5 units means 3 and 2; the third falls inside the emoji, leaving "ab" and "xt", 70
  // wide. Keeping 6 would give "ab...txt", 80 wide.
  EXPECT_EQ(truncateMiddleByWidth(text, 70, 0.5, measure), "ab...xt");
}

TEST(MiddleEllipsisTextTest, MeasuresAboutLogNForANewTextAndNothingOnARepeat) {
  const std::string name(1000, 'x');
  CountingMeasure counter;
  MiddleEllipsisCache cache;
  EXPECT_EQ(cache.fit(name, "style", 230, 0.5, counter.measure()), std::string(10, 'x') + "..." + std::string(10, 'x'));
  const int first = counter.calls;
  // For 1000 units log2(1001) rounds up to 10, so at most 13 calls are allowed, where trying every
  // length could take about a thousand.
  EXPECT_LE(first, 2 + static_cast<int>(std::ceil(std::log2(name.size() + 1))) + 1);
  EXPECT_EQ(cache.fit(name, "style", 230, 0.5, counter.measure()).size(), 23U);
  EXPECT_EQ(counter.calls, first);
  (void)cache.fit(name, "bold", 230, 0.5, counter.measure());
  EXPECT_GT(counter.calls, first);
  const int second = counter.calls;
  (void)cache.fit(name, "bold", 300, 0.5, counter.measure());
  // Text and style match the previous call, so the new width alone must force fresh measuring.
  EXPECT_GT(counter.calls, second);
}

TEST(MiddleEllipsisTextTest, TheStyleKeyChangesWithEveryMeasuredProperty) {
  const TextStyle base;
  const std::string key = middleEllipsisStyleKey(base);
  EXPECT_EQ(middleEllipsisStyleKey(base), key);
  // Each style differs from the base in one field. If a field were left out of the key, the cache
  // could return a string fitted to another font setting.
  EXPECT_NE(middleEllipsisStyleKey(TextStyle{.fontSize = 15}), key);
  EXPECT_NE(middleEllipsisStyleKey(TextStyle{.fontWeight = 600}), key);
  EXPECT_NE(middleEllipsisStyleKey(TextStyle{.letterSpacing = 0.5}), key);
  EXPECT_NE(middleEllipsisStyleKey(TextStyle{.fontFamily = "Inter"}), key);
}

}  // namespace
}  // namespace tessarel
