/*
 * Checks how damage items and assessment images turn into the tags and image data of the
 * workspace, without a window or a backend. The list conversion puts sudden payouts first, and a
 * tag's index and fallback name follow from that sorted position, so the tests set the order of
 * the input against that of the result. Fields left unset bring out the defaults.
 */
#include "app/screens/assessments/handlers/data_converter.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

std::shared_ptr<DamageItem> item(const std::string& id, std::optional<PolicyPayoutType> payout,
                                 std::optional<std::string> name = std::nullopt) {
  auto made = std::make_shared<DamageItem>(id);
  made->policyPayoutType = payout;
  made->name = std::move(name);
  return made;
}

TEST(DataConverterTest, SuddenPayoutsComeFirstAndEachKindKeepsItsOrder) {
  // Only s1 moves. The item without a payout type counts as not sudden, so it stays behind g1 as
  // it was in the input.
  const std::vector<std::shared_ptr<DamageItem>> items = {item("g1", PolicyPayoutType::gradual, "First"),
                                                          item("s1", PolicyPayoutType::sudden, "Second"),
                                                          item("n1", std::nullopt, "Third")};
  const std::vector<DamageTag> tags = DataConverter::convertToDamageTagList(items);
  // The loop below runs over the tags but also indexes the expected list, so the sizes must agree
  // before it starts.
  ASSERT_EQ(tags.size(), 3U);
  const std::vector<std::pair<int, std::string>> expected = {{0, "s1"}, {1, "g1"}, {2, "n1"}};
  for (std::size_t i = 0; i < tags.size(); ++i) {
    EXPECT_EQ(tags[i].index, expected[i].first) << i;
    EXPECT_EQ(tags[i].id, expected[i].second) << i;
  }
}

TEST(DataConverterTest, AnUnnamedItemIsNamedByItsSortedPosition) {
  const std::vector<std::shared_ptr<DamageItem>> items = {
      item("g1", PolicyPayoutType::gradual, "Crack"), item("g2", std::nullopt), item("s1", PolicyPayoutType::sudden)};
  const std::vector<DamageTag> tags = DataConverter::convertToDamageTagList(items);
  ASSERT_EQ(tags.size(), 3U);
  // The sorted order is s1, g1, g2, and names count from 1 where indexes count from 0. g2 is
  // second in the input but has index 2, so it becomes "Damage 3".
  EXPECT_EQ(tags[0].name, "Damage 1");
  EXPECT_EQ(tags[2].id, "g2");
  EXPECT_EQ(tags[2].name, "Damage 3");
}

TEST(DataConverterTest, MissingFieldsReadUnknownUnknownAndEmpty) {
  const DamageTag tag = DataConverter::convertToDamageTag(DamageItem("d1"), 0);
  EXPECT_EQ(tag.damageType, "Unknown");
  EXPECT_EQ(tag.severity, "Unknown");
  EXPECT_EQ(tag.description, "");
  // The item sets no confidence, yet its tag carries 0.85.
  EXPECT_DOUBLE_EQ(tag.confidence, 0.85);
  EXPECT_FALSE(tag.policyPayoutType);
}

TEST(DataConverterTest, ATagCarriesTheItemsFieldsAndTypeMemberName) {
  DamageItem source("d1");
  source.damageType = DamageType::expansionContraction;
  source.severity = "High";
  source.description = "Cracked render";
  // The single conversion does no sorting: the index is the one its caller passes.
  const DamageTag tag = DataConverter::convertToDamageTag(source, 4);
  EXPECT_EQ(tag.index, 4);
  // The type reads as the enumerator's name, not as a label worded for display.
  EXPECT_EQ(tag.damageType, "expansionContraction");
  EXPECT_EQ(tag.severity, "High");
  EXPECT_EQ(tag.description, "Cracked render");
  EXPECT_EQ(tag.color, source.color());
}

TEST(DataConverterTest, TheSelectedTagHasTheIndexOfTheSortedOrder) {
  const std::vector<std::shared_ptr<DamageItem>> items = {item("g1", PolicyPayoutType::gradual),
                                                          item("s1", PolicyPayoutType::sudden)};
  const std::optional<DamageTag> selected = DataConverter::getSelectedDamageTag(items[0], items);
  ASSERT_TRUE(selected);
  // g1 has index 0 in the input, but s1 sorts before it, so its tag has index 1.
  EXPECT_EQ(selected->index, 1);
  EXPECT_EQ(selected->id, "g1");
  EXPECT_FALSE(DataConverter::getSelectedDamageTag(nullptr, items));
  // An item that is not in the list gives no tag, just as no selection does.
  EXPECT_FALSE(DataConverter::getSelectedDamageTag(item("x", std::nullopt), items));
}

TEST(DataConverterTest, AnImageWithoutFileScoreOrTimeHasTheDefaults) {
  const ImageData data = DataConverter::convertToImageData(AssessmentImage());
  EXPECT_EQ(data.url, "/placeholder.jpg");
  EXPECT_DOUBLE_EQ(data.authenticity, 95);
  EXPECT_FALSE(data.isChecked);
  EXPECT_EQ(data.uploadedBy, "User");
  EXPECT_EQ(data.date, "Unknown");
}

TEST(DataConverterTest, AnImageGivesItsUrlScoreMarkAndUtcDate) {
  AssessmentImage image;
  image.image = std::make_shared<S3Object>("s1", "bucket", "i1.jpg");
  image.image->url = "https://files.example/i1.jpg";
  image.authenticity = 82;
  image.isChecked = true;
  // Late evening is chosen on purpose: in a zone an hour ahead, 23:30 UTC already falls on 6
  // March, so a date taken from local time would differ there.
  image.createdAt = DateTime::utc(2024, 3, 5, 23, 30);
  const ImageData data = DataConverter::convertToImageData(image);
  EXPECT_EQ(data.url, "https://files.example/i1.jpg");
  EXPECT_DOUBLE_EQ(data.authenticity, 82);
  EXPECT_TRUE(data.isChecked);
  EXPECT_EQ(data.date, "2024-03-05");
}

}  // namespace
}  // namespace tessarel
