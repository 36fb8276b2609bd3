/*
 * Covers the two ways of reading a cost type from JSON and the texts a member carries.
 * maybeFromJson answers nullopt for what it can't match, while fromJson raises a FormatError whose
 * message quotes the input.
 */
#include "shared/src/models/cost_type.h"

#include <gtest/gtest.h>

#include "platform/json/format_error.h"

namespace tessarel::cost_type_test {
namespace {

TEST(CostTypeTest, MaybeFromJsonMatchesTheTrimmedTextExactly) {
  // Blanks around the text are ignored but case is not, so " PLANT " matches and "plant" doesn't.
  // Values that aren't strings give nullopt instead of an error.
  const struct {
    Json value;
    std::optional<CostType> type;
  } cases[] = {
      {" PLANT ", CostType::plant}, {"MATERIALS", CostType::materials},
      {"plant", std::nullopt},      {"", std::nullopt},
      {"   ", std::nullopt},        {5, std::nullopt},
      {nullptr, std::nullopt},      {Json::array({"PLANT"}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    EXPECT_EQ(CostType::maybeFromJson(c.value), c.type);
  }
}

TEST(CostTypeTest, FromJsonFailsWithTheUntrimmedTextForm) {
  EXPECT_EQ(CostType::fromJson(" OVERHEAD"), CostType::overhead);
  // The message quotes the value before trimming, hence the two spaces before "plant". Null and 5
  // appear as their JSON text.
  const struct {
    Json value;
    const char* message;
  } cases[] = {
      {"Labour", "Unsupported cost type: Labour"},
      {" plant ", "Unsupported cost type:  plant "},
      {nullptr, "Unsupported cost type: null"},
      {5, "Unsupported cost type: 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      (void)CostType::fromJson(c.value);
      // Reached only if nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "no format error";
    } catch (const FormatError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(CostTypeTest, MembersCarryWireValueAndLabel) {
  const CostType materials = CostType::materials;
  EXPECT_EQ(materials.value(), "MATERIALS");
  EXPECT_EQ(materials.label(), "Materials");
  EXPECT_EQ(materials.toString(), "CostType.materials");
  EXPECT_EQ(Json({{"costType", materials}}).dump(), R"({"costType":"MATERIALS"})");
}

}  // namespace
}  // namespace tessarel::cost_type_test
