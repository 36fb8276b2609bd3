#include "app/services/images/image_tile_rules.h"

#include <gtest/gtest.h>

#include "app/services/images/image_location_name.h"

namespace tessarel::image_tile_rules_test {
namespace {

TEST(ImageTileRulesTest, ScoresFallIntoTheThreeBandsAndReadAsTheirIntegerPart) {
  const struct {
    double score;
    AuthenticityBand band;
    const char* text;
  } cases[] = {
      {90.5, AuthenticityBand::high, "90%"},       {90.01, AuthenticityBand::high, "90%"},
      {90, AuthenticityBand::uncertain, "90%"},    {89.9, AuthenticityBand::uncertain, "89%"},
      {70.01, AuthenticityBand::uncertain, "70%"}, {70, AuthenticityBand::low, "70%"},
      {95.7, AuthenticityBand::high, "95%"},       {0, AuthenticityBand::low, "0%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    EXPECT_EQ(authenticityBandOf(c.score), c.band);
    EXPECT_EQ(authenticityPercentText(c.score), c.text);
  }
}

TEST(ImageTileRulesTest, TheUidShowsEightCharacters) {
  EXPECT_EQ(imageUidText("img-1001-kitchen"), "UID: img-1001");
  EXPECT_EQ(imageUidText("abc"), "UID: abc");
  EXPECT_EQ(imageUidText("ééééééééé"), "UID: éééééééé");
}

TEST(ImageTileRulesTest, OnlyRunningMetadataAnalysesShowTheChip) {
  for (const char* running : {"IN_PROGRESS", "in_progress", "Pending", "QUEUED"}) {
    EXPECT_TRUE(isAnalyzingMetadata(std::string(running))) << running;
  }
  for (const char* done : {"SUCCEEDED", "FAILED", "", "IN PROGRESS"}) {
    EXPECT_FALSE(isAnalyzingMetadata(std::string(done))) << done;
  }
  EXPECT_FALSE(isAnalyzingMetadata(std::nullopt));
}

TEST(ImageTileRulesTest, CountsTapsAndTitlesReadAsTheUserExpects) {
  EXPECT_EQ(imageCountText(1), "1 image");
  EXPECT_EQ(imageCountText(3), "3 images");
  EXPECT_EQ(tileTapEffect(true), TileTapEffect::open);
  EXPECT_EQ(tileTapEffect(false), TileTapEffect::toggleSelection);
  EXPECT_EQ(moveImagesSheetTitle(1), "Move 1 image");
  EXPECT_EQ(moveImagesSheetTitle(3), "Move 3 images");
  EXPECT_EQ(editLocationPrompt(4), "Update location for 4 image(s)");
}

TEST(ImageLocationNameTest, TypedNamesAreTrimmedAndBlankOnesRefused) {
  EXPECT_EQ(acceptedLocationName("  Garage  "), std::optional<std::string>("Garage"));
  EXPECT_EQ(acceptedLocationName("living room"), std::optional<std::string>("living room"));
  for (const char* blank : {"", "   ", "\t\n"}) EXPECT_EQ(acceptedLocationName(blank), std::nullopt) << blank;
  EXPECT_EQ(initialLocationFieldText("No Location"), "");
  EXPECT_EQ(initialLocationFieldText("Kitchen"), "Kitchen");
}

}  // namespace
}  // namespace tessarel::image_tile_rules_test
