/*
 * Renders ProgrammeDatumLine off screen and checks single pixels against the colours its input
 * asked for. slipping() supplies the input, paint() turns it into an image and kind() names the
 * colour at a point, with tolerance for blended edges. One test samples a line with progress and a
 * delay; the other covers a line of zero length and the count of repaint requests.
 */
#include "hub/features/project_hub/overview/programme_datum_line.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdint>
#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::programme_datum_line_test {
namespace {

namespace test = tessarel::test;
using tessarel::civilDate;
using tessarel::Color;

// 2 March to a forecast of 4 April over 400 px between the 8 px ends: today, 12 March, falls at x = 129.2, the
// contract completion of 31 March at 359.5; the line runs at y = 32.
ProgrammeDatumLineInput slipping() {
  return ProgrammeDatumLineInput{.commencement = civilDate(2026, 3, 2),
                                 .scaleEnd = civilDate(2026, 4, 4),
                                 .today = civilDate(2026, 3, 12),
                                 .contractCompletion = civilDate(2026, 3, 31),
                                 .forecastCompletion = civilDate(2026, 4, 4),
                                 .ink = Color(0xFF000000),
                                 .forecast = Color(0xFF0000FF),
                                 .todayColor = Color(0xFF00C000),
                                 .delay = Color(0xFFFF0000)};
}

// GtkFirst is a base class so that it is constructed before window_ and line_, which are GTK
// widgets.
class ProgrammeDatumLineTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // The line drawn at 416 × 64 on white.
  Glib::RefPtr<Gdk::Pixbuf> paint(const ProgrammeDatumLineInput& input) {
    window_.override_background_color(Gdk::RGBA("#ffffff"));
    line_.setInput(input);
    line_.set_size_request(416, ProgrammeDatumLine::kHeight);
    // A GTK widget has one parent at a time, so a test calls paint() once and later changes go
    // through line_.setInput().
    window_.add(line_);
    window_.show_all();
    // The pixbuf holds what has already been drawn, so the pending events have to run before it is
    // taken.
    test::pumpEvents();
    return window_.get_pixbuf();
  }
  // "ink", "blue", "green", "tint" (the error colour at 12% over white), "white" or the pixel in hex.
  static std::string kind(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y) {
    const std::uint32_t pixel = test::pixelAt(image, x, y);
    const int r = (pixel >> 16) & 0xFF;
    const int g = (pixel >> 8) & 0xFF;
    const int b = pixel & 0xFF;
    if (r > 245 && g > 245 && b > 245) return "white";
    if (r < 90 && g < 90 && b < 90) return "ink";
    if (b > 150 && r < 120 && g < 120) return "blue";
    if (g > 120 && r < 100 && b < 100) return "green";
    // Pure red at 12% over white leaves green and blue at 255 × 0.88, about 224. That lies inside
    // 205 to 240 and below the 245 that counts as white.
    if (r > 245 && g > 205 && g < 240 && b > 205 && b < 240) return "tint";
    char text[16];
    std::snprintf(text, sizeof text, "%06x", pixel & 0xFFFFFF);
    return text;
  }

  Gtk::OffscreenWindow window_;
  ProgrammeDatumLine line_;
};

TEST_F(ProgrammeDatumLineTest, RecordedFactIsSolidInkToTodayAndForecastWorkDashedBlueWithTheDelayBandAfterContract) {
  const auto image = paint(slipping());
  ASSERT_TRUE(image);
  // The dashes are counted from today at 129.2: the first runs to 135.2, the gap to 139.2 and the
  // next dash to 145.2, hence the samples at 133, 137 and 142. The band spans 359.5 to 408, so 385
  // is inside it and 300 is not; y = 27 keeps clear of the line itself.
  const struct {
    const char* why;
    int x;
    int y;
    const char* kind;
  } cases[] = {
      {"the filled commencement mark", 8, 32, "ink"},
      {"the recorded line", 60, 32, "ink"},
      {"above the recorded line", 60, 28, "white"},
      {"today's rule near the top", 129, 8, "green"},
      {"the first dash after today", 133, 32, "blue"},
      {"the gap after a 6 px dash", 137, 32, "white"},
      {"the next dash, 10 px on", 142, 32, "blue"},
      {"no band before the contract completion", 300, 27, "white"},
      {"the delay band", 385, 27, "tint"},
      {"the forecast mark's outline", 404, 32, "blue"},
  };
  for (const auto& c : cases) EXPECT_EQ(kind(image, c.x, c.y), c.kind) << c.why << " at " << c.x << "," << c.y;
  test::saveScreenshot(window_, "programme_datum_line.png");
}

TEST_F(ProgrammeDatumLineTest, AProgrammeWithoutLengthDrawsNothingAndTheSameInputAsksNoRepaint) {
  ProgrammeDatumLineInput oneDay = slipping();
  // With the scale ending on the commencement there are zero days to spread over the width, so no
  // date has a position.
  oneDay.scaleEnd = oneDay.commencement;
  oneDay.contractCompletion = oneDay.commencement;
  oneDay.today = oneDay.commencement;
  oneDay.forecastCompletion.reset();
  const auto image = paint(oneDay);
  ASSERT_TRUE(image);
  for (const int x : {8, 60, 208, 408}) EXPECT_EQ(kind(image, x, 32), "white") << x;
  // The first painting has requests of its own, so the later checks compare with this count and
  // not with zero.
  const int asked = line_.repaintsAsked();
  line_.setInput(oneDay);
  EXPECT_EQ(line_.repaintsAsked(), asked);
  oneDay.ink = Color(0xFF111111);
  line_.setInput(oneDay);
  EXPECT_EQ(line_.repaintsAsked(), asked + 1) << "a colour changed";
}

}  // namespace
}  // namespace cadix::programme_datum_line_test
