/*
 * Checks how line item types are read from text, written back and sorted into the estimating and
 * agile container groups. Reading never fails in these rows: text that matches no member becomes
 * MATERIAL, so a misspelt type is not reported to the caller.
 */
#include "shared/src/models/line_item_type.h"

#include <gtest/gtest.h>

namespace tessarel::line_item_type_test {
namespace {

// Case is ignored but blanks are not, so " EPIC" misses and falls back, unlike a cost type, which
// is trimmed.
TEST(LineItemTypeTest, TextsReadUpperCasedWithoutTrimmingAndFallBackToMaterial) {
  const struct {
    std::optional<std::string_view> text;
    LineItemType type;
  } cases[] = {
      {"epic", LineItemType::EPIC},      {"EPIC", LineItemType::EPIC},
      {" EPIC", LineItemType::MATERIAL}, {"Group", LineItemType::GROUP},
      {"soq", LineItemType::SOQ},        {"widget", LineItemType::MATERIAL},
      {"", LineItemType::MATERIAL},      {std::nullopt, LineItemType::MATERIAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(LineItemType::fromString(c.text), c.type);
  }
}

// The JSON form is the bare member name, while toString adds the type's name in front and so can't
// be read back as that member.
TEST(LineItemTypeTest, MembersAreWrittenAsTheirNames) {
  EXPECT_EQ(LineItemType(LineItemType::SITESERVICE).toJson(), "SITESERVICE");
  EXPECT_EQ(Json(LineItemType(LineItemType::BUG)).dump(), R"("BUG")");
  EXPECT_EQ(LineItemType(LineItemType::EPIC).toString(), "LineItemType.EPIC");
}

// TASK and BUG belong to neither group, so one answer can't be derived by negating the other.
TEST(LineItemTypeTest, EstimatingAndContainerSetsAreAsListed) {
  const struct {
    LineItemType type;
    bool estimating;
    bool container;
  } cases[] = {
      {LineItemType::SOQ, true, false},    {LineItemType::GROUP, true, false},   {LineItemType::EPIC, false, true},
      {LineItemType::SPRINT, false, true}, {LineItemType::STORY, false, true},   {LineItemType::TASK, false, false},
      {LineItemType::BUG, false, false},   {LineItemType::FEATURE, false, true}, {LineItemType::MILESTONE, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.toString());
    EXPECT_EQ(c.type.isEstimating(), c.estimating);
    EXPECT_EQ(c.type.isAgileContainer(), c.container);
  }
}

}  // namespace
}  // namespace tessarel::line_item_type_test
