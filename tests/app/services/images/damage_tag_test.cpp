/*
 * Pins how damageTagsOf turns shared damage items into a sorted, numbered list of tags, and how
 * small helpers word those tags for display. The ordering and default-value tests build items
 * through one helper that sets an id and a payout, so the fields left unset exercise the
 * fallbacks. The other tests need no items: they compare hand-made tags, or ask the pill and
 * enum-name helpers directly.
 */
#include "app/services/images/damage_tag.h"

#include <gtest/gtest.h>

namespace tessarel::damage_tag_test {
namespace {

std::shared_ptr<DamageItem> item(const char* id, std::optional<PolicyPayoutType> payout) {
  auto made = std::make_shared<DamageItem>(id);
  made->policyPayoutType = payout;
  return made;
}

TEST(DamageTagTest, SuddenPayoutsComeFirstAndTheRestKeepTheirOrder) {
  // The null pointer is dropped, so five inputs give four tags. Sudden c and d move to the front
  // in input order; gradual a and payout-less b rank alike, so a stays ahead of b.
  const auto tags = damageTagsOf({item("a", PolicyPayoutType::gradual), item("b", std::nullopt),
                                  item("c", PolicyPayoutType::sudden), nullptr, item("d", PolicyPayoutType::sudden)});
  std::vector<std::string> ids;
  for (const auto& tag : tags) ids.push_back(tag.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"c", "d", "a", "b"}));
  // The index is the place after sorting: c goes in third and gets 0.
  for (std::size_t i = 0; i < tags.size(); ++i) EXPECT_EQ(tags[i].index, i);
  EXPECT_EQ(tags[3].policyPayoutType, std::nullopt);
}

TEST(DamageTagTest, MissingFieldsReadAsTheDefaults) {
  auto named = item("dmg-1", PolicyPayoutType::sudden);
  named->name = "Roof leak";
  named->damageType = DamageType::moistureWater;
  named->severity = "High";
  named->description = "Wet";
  // The sudden item goes in last and comes out as tags[0]. dmg-2 moves from input position 1 to
  // index 2, and its fallback name counts from one, hence "Damage 3".
  const auto tags = damageTagsOf({item("dmg-0", std::nullopt), item("dmg-2", std::nullopt), named});
  EXPECT_EQ(tags[0].name, "Roof leak");
  EXPECT_EQ(tags[0].damageType, "moistureWater");
  EXPECT_EQ(tags[0].severity, "High");
  EXPECT_EQ(tags[0].description, "Wet");
  EXPECT_EQ(tags[0].color, named->color());
  EXPECT_EQ(tags[2].name, "Damage 3");
  EXPECT_EQ(tags[2].damageType, "Unknown");
  EXPECT_EQ(tags[2].severity, "Unknown");
  EXPECT_EQ(tags[2].description, "");
  EXPECT_DOUBLE_EQ(tags[2].confidence, 0.85);
  EXPECT_EQ(damageTagTypeText(tags[2]), "Type: Unknown");
  EXPECT_EQ(damageTagSeverityText(tags[0]), "Severity: High");
}

TEST(DamageTagTest, TagsAreEqualByIndex) {
  DamageTag first;
  first.index = 2;
  first.id = "x";
  DamageTag second;
  second.index = 2;
  second.id = "y";
  // The ids differ, so equality rests on the index; tags from two different lists can therefore
  // compare equal.
  EXPECT_EQ(first, second);
  second.index = 3;
  EXPECT_NE(first, second);
}

TEST(DamageTagTest, ThePayoutPillNamesThePayoutInItsColour) {
  EXPECT_EQ(payoutPillOf(PolicyPayoutType::sudden).text, "SUDDEN");
  EXPECT_EQ(payoutPillOf(PolicyPayoutType::sudden).tone, PayoutPillTone::error);
  EXPECT_EQ(payoutPillOf(PolicyPayoutType::gradual).text, "GRADUAL");
  EXPECT_EQ(payoutPillOf(PolicyPayoutType::gradual).tone, PayoutPillTone::amber);
  EXPECT_EQ(payoutPillOf(std::nullopt).text, "UNKNOWN");
  EXPECT_EQ(payoutPillOf(std::nullopt).tone, PayoutPillTone::muted);
}

TEST(DamageTagTest, TypeMemberNamesAreTheMembers) {
  std::vector<std::string> names;
  for (DamageType type : DamageType::values()) names.emplace_back(damageTypeMemberName(type));
  EXPECT_EQ(names, (std::vector<std::string>{"abrasion", "impact", "expansionContraction", "moistureWater",
                                             "temperature", "chemical", "fire"}));
}

}  // namespace
}  // namespace tessarel::damage_tag_test
