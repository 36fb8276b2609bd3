/*
 * Opens the image authenticity dialog in a real GTK window and checks its texts, colours, buttons
 * and callbacks through widget names. Three of the tests go through show(), whose future is run to
 * completion after a button is pressed, so that the dialog has finished before the test goes on.
 * The last test builds the dialog's widgets directly and packs them side by side to draw the
 * bands. Expected colours are read from the current theme at the moment of the check.
 */
#include "app/screens/assessments/dialogs/image_authenticity_dialog.h"

#include <gtest/gtest.h>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "tests/app/screens/assessments/dialogs/dialog_test_window.h"

namespace tessarel::test {
namespace {

enum class Band { emerald, amber, error };

// The error band has no semantic colour of its own: it leaves the switch and takes the colour
// scheme's error, so every path returns a value.
Color bandColour(Band band) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  switch (band) {
    case Band::emerald:
      return semanticColors(theme).emerald;
    case Band::amber:
      return semanticColors(theme).amber;
    case Band::error:
      break;
  }
  return theme.colorScheme.error;
}

// The recommendations field is a count while the row names start at 0, so for a count of 2 the row
// _1 must exist and _2 must not.
struct BandCase {
  double score;
  const char* percent;
  const char* verdict;
  Band band;
  std::size_t recommendations;
};

class ImageAuthenticityDialogTest : public DialogWindowTest {
 protected:
  platform::Future<void> show(ImageAuthenticityDialogInputs inputs) {
    return showImageAuthenticityDialog(*screen_, std::move(inputs));
  }
};

TEST_F(ImageAuthenticityDialogTest, TheScoreFallsInItsBandWithItsColourTextsAndCutPercent) {
  // The edges belong to the lower band: 90 is still amber and 70 is already error, while 90.5 is
  // emerald. 95.7 expects 95%, since the percent is cut; rounding would give 96%.
  const std::vector<BandCase> cases = {{90.5, "90%", "High confidence", Band::emerald, 2},
                                       {90, "90%", "Possibly Altered", Band::amber, 3},
                                       {95.7, "95%", "High confidence", Band::emerald, 2},
                                       {70, "70%", "Likely Digital Generated", Band::error, 4},
                                       {0, "0%", "Likely Digital Generated", Band::error, 4}};
  for (const BandCase& row : cases) {
    platform::Future<void> shown = show({.authenticity = row.score, .uploadDate = "2024-03-05"});
    ASSERT_TRUE(shows("image_authenticity_dialog")) << row.score;
    EXPECT_EQ(text("image_authenticity_score"), row.percent) << row.score;
    EXPECT_EQ(text("image_authenticity_detail_3"), row.percent) << row.score;
    EXPECT_EQ(text("image_authenticity_verdict"), row.verdict) << row.score;
    EXPECT_EQ(colourOf("image_authenticity_verdict"), cssOf(bandColour(row.band))) << row.score;
    EXPECT_TRUE(find("image_authenticity_recommendation_" + std::to_string(row.recommendations - 1))) << row.score;
    EXPECT_FALSE(find("image_authenticity_recommendation_" + std::to_string(row.recommendations))) << row.score;
    // Each pass has to close its dialog, because the next one uses the same widget names and a
    // lookup could find the old one.
    ASSERT_TRUE(press("image_authenticity_close"));
    runUntilComplete(shown);
  }
}

TEST_F(ImageAuthenticityDialogTest, EachDecisionCallsItsActionAndCloses) {
  for (const char* button : {"image_authenticity_verify", "image_authenticity_flag"}) {
    // Fresh counters for each button let the last two checks also prove that the other action was
    // not called.
    int verified = 0;
    int flagged = 0;
    platform::Future<void> shown = show({.authenticity = 82,
                                         .uploadDate = "2024-03-05",
                                         .onVerify = [&verified] { ++verified; },
                                         .onFlag = [&flagged] { ++flagged; }});
    ASSERT_TRUE(shows("image_authenticity_dialog"));
    EXPECT_EQ(text("image_authenticity_detail_0"), "User");
    EXPECT_EQ(text("image_authenticity_detail_1"), "2024-03-05");
    EXPECT_EQ(text("image_authenticity_detail_2"), "Not verified");
    ASSERT_TRUE(press(button));
    runUntilComplete(shown);
    EXPECT_FALSE(find("image_authenticity_dialog")) << button;
    EXPECT_EQ(verified, std::string(button) == "image_authenticity_verify" ? 1 : 0) << button;
    EXPECT_EQ(flagged, std::string(button) == "image_authenticity_flag" ? 1 : 0) << button;
  }
}

TEST_F(ImageAuthenticityDialogTest, AVerifiedImageOffersOnlyCloseAndShowsItsBadge) {
  int called = 0;
  // Both actions are supplied, so the missing buttons can only come from isVerified. They share
  // one counter, which must stay at 0 whichever of them might be called.
  platform::Future<void> shown = show(
      {.authenticity = 97, .isVerified = true, .onVerify = [&called] { ++called; }, .onFlag = [&called] { ++called; }});
  ASSERT_TRUE(shows("image_authenticity_dialog"));
  EXPECT_TRUE(shows("image_authenticity_verified_badge"));
  EXPECT_EQ(text("image_authenticity_detail_2"), "Verified");
  EXPECT_FALSE(find("image_authenticity_verify"));
  EXPECT_FALSE(find("image_authenticity_flag"));
  ASSERT_TRUE(press("image_authenticity_done"));
  runUntilComplete(shown);
  EXPECT_EQ(called, 0);
}

TEST_F(ImageAuthenticityDialogTest, TheBandsAreDrawnAndFollowTheTheme) {
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 16);
  // This vector owns the cards and the row only holds them as children.
  std::vector<std::unique_ptr<Gtk::Widget>> cards;
  for (double score : {97.0, 82.0, 45.0}) {
    cards.push_back(buildImageAuthenticityDialog({.authenticity = score, .uploadDate = "2024-03-05"}, [] {}));
    row.pack_start(*cards.back(), Gtk::PACK_SHRINK);
  }
  screen_->pack_start(row, Gtk::PACK_SHRINK);
  screen_->show_all();
  EXPECT_TRUE(saveScreenshot(row, "authenticity_bands"));
  // The cards share their widget names, and only the 97 card is in the emerald band, so these
  // checks rely on the lookup reaching the first card.
  const std::string light = colourOf("image_authenticity_verdict");
  {
    // The cards are not rebuilt after the swap, so a changed colour shows that existing labels
    // follow the theme. Leaving the block restores the earlier inputs, even after a failed
    // expectation.
    ThemeSwap dark(Brightness::dark);
    EXPECT_EQ(colourOf("image_authenticity_verdict"),
              cssOf(semanticColors(ThemeStyleProvider::currentTheme()).emerald));
    EXPECT_NE(colourOf("image_authenticity_verdict"), light);
    EXPECT_TRUE(saveScreenshot(row, "authenticity_bands_dark"));
  }
  // The row is a local object, not a managed widget, so it is taken out of the screen before it is
  // destroyed.
  screen_->remove(row);
}

}  // namespace
}  // namespace tessarel::test
