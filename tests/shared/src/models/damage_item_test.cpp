/*
 * Tests how a damage item is decoded, coloured and written back. Fields differ in strictness: the
 * id is required, the bounding box and fix area tolerate anything tried here, and the confidence
 * score sits between the two. Enumerations fall back to a member for unknown text, and nested
 * lists are checked by a round trip.
 */
#include "shared/src/models/damage_item.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"

namespace tessarel::damage_item_test {
namespace {

DamageItem damageItemDecode(const char* wire) { return DamageItem::fromJson(Json::parse(wire)); }

TEST(DamageItemTest, AnIdAloneGivesACheckedItemWithoutLists) {
  const DamageItem item = damageItemDecode(R"({"id":"d"})");
  EXPECT_TRUE(item.isChecked);
  EXPECT_EQ(item.lineItems, std::nullopt);
  EXPECT_EQ(item.codeCompliances, std::nullopt);
  EXPECT_EQ(item.boundingBox, std::nullopt);
  EXPECT_EQ(item.toJson().dump(), R"({"id":"d","isChecked":true})");
  EXPECT_THROW((void)damageItemDecode("{}"), JsonTypeError);
}

TEST(DamageItemTest, TheColourIsPickedByAStableHashOfTheId) {
  // Exact values are pinned because the colour depends on them: a change to the hash would give
  // existing ids other colours.
  EXPECT_EQ(DamageItem::colorHash("abc"), 756227931u);
  EXPECT_EQ(DamageItem::colorHash(""), 1u);
  DamageItem item("abc");
  EXPECT_EQ(item.color(), 0xFF0D47A1u);  // palette index 1
  // The colour must be read before this assignment, or it would be picked from the new id and the
  // next check would prove nothing.
  item.id = "something else";
  EXPECT_EQ(item.color(), 0xFF0D47A1u);  // kept from the first read
  EXPECT_EQ(DamageItem("").color(), 0xFF0D47A1u);
}

TEST(DamageItemTest, TheBoundingBoxAndFixAreaNeverFailTheDecode) {
  const DamageItem item = damageItemDecode(R"({"id":"d","boundingBox":[10,"20",null,"x"],"fixArea":" 12.5 "})");
  // Unreadable elements become 0.0 instead of being dropped, so the others keep their positions:
  // "20" is parsed, null and "x" turn into zeros.
  EXPECT_EQ(item.boundingBox, (std::vector<double>{10.0, 20.0, 0.0, 0.0}));
  EXPECT_EQ(item.fixArea, 12.5);
  // An object or a string gives no box, but an empty array gives a box that is present and empty.
  const struct {
    const char* wire;
    bool hasBox;
    std::optional<double> fixArea;
  } cases[] = {
      {R"({"id":"d","boundingBox":{},"fixArea":"wide"})", false, std::nullopt},
      {R"({"id":"d","boundingBox":"1,2","fixArea":true})", false, std::nullopt},
      {R"({"id":"d","boundingBox":[],"fixArea":3})", true, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    const DamageItem decoded = damageItemDecode(c.wire);
    EXPECT_EQ(decoded.boundingBox.has_value(), c.hasBox);
    EXPECT_EQ(decoded.fixArea, c.fixArea);
    // The box is read but not written, even in the last case, where it is present.
    EXPECT_FALSE(decoded.toJson().contains("boundingBox"));
  }
}

TEST(DamageItemTest, ConfidenceTakesNumericTextButNotAFlag) {
  EXPECT_EQ(damageItemDecode(R"({"id":"d","confidenceScore":"0.7"})").confidenceScore, 0.7);
  EXPECT_EQ(damageItemDecode(R"({"id":"d","confidenceScore":"high"})").confidenceScore, std::nullopt);
  EXPECT_THROW((void)damageItemDecode(R"({"id":"d","confidenceScore":true})"), JsonTypeError);
}

TEST(DamageItemTest, EnumerationsParseUpperCasedAndFallBack) {
  EXPECT_EQ(DamageType::fromString("moisture_water"), DamageType::moistureWater);
  EXPECT_EQ(DamageType::fromString("rust"), DamageType::abrasion);
  EXPECT_EQ(DamageType::fromString(std::nullopt), DamageType::abrasion);
  // Input is upper-cased before matching, but underscores are not removed. This cause is spelled
  // without them, so "WEAR_AND_TEAR" falls back to accidental, while "moisture_water" above needs
  // its underscore.
  EXPECT_EQ(DamageCause::fromString("WEAR_AND_TEAR"), DamageCause::accidental);
  EXPECT_EQ(DamageCause::fromString("wearandtear"), DamageCause::wearAndTear);
  EXPECT_EQ(PolicyPayoutType::fromString("SuDdEn"), PolicyPayoutType::sudden);
  EXPECT_EQ(DamageType(DamageType::expansionContraction).toString(), "Expansion & Contraction");
  EXPECT_EQ(DamageCause(DamageCause::wearAndTear).toString(), "DamageCause.wearAndTear");
  const DamageItem item =
      damageItemDecode(R"({"id":"d","damageType":"fire","damageCause":"GRADUAL","policyPayoutType":"x"})");
  // The unknown payout type "x" is written as its fallback GRADUAL, so the original text doesn't
  // survive.
  EXPECT_EQ(item.toJson().dump(),
            R"({"id":"d","isChecked":true,"damageType":"FIRE","damageCause":"GRADUAL","policyPayoutType":"GRADUAL"})");
}

TEST(DamageItemTest, LineItemsSurviveARoundTrip) {
  const DamageItem item =
      damageItemDecode(R"({"id":"d","lineItems":[{"id":"a"},{"id":"b"}],"codeCompliances":[{"code":"E2"}]})");
  const DamageItem back = DamageItem::fromJson(item.toJson());
  // These two assertions stop the test before the list is dereferenced and indexed, which would be
  // undefined if it were absent or too short.
  ASSERT_TRUE(back.lineItems.has_value());
  ASSERT_EQ(back.lineItems->size(), 2u);
  EXPECT_EQ((*back.lineItems)[1]->id, "b");
  EXPECT_EQ(back.codeCompliances->at(0).code, "E2");
}

}  // namespace
}  // namespace tessarel::damage_item_test
