/*
 * Pins how the proposed value of a money field, held as JSON text, becomes whole cents and when it
 * yields nothing. One table drives the accepted and the refused shapes.
 */
#include "hub/models/proposal_money.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cadix::proposal_money_test {
namespace {

TEST(ProposalMoneyTest, TheProposedCentsOfEveryValueShape) {
  const struct {
    const char* label;
    // Decides first whether the value is money at all. Blanks around the name are trimmed but case
    // counts, so " cost " is accepted and "Cost" is not.
    const char* field;
    const char* value;
    // Empty means no money field or no whole number of cents: 12500.0 passes because its fraction
    // is zero, while 125.5 is refused and not rounded.
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"a bare number", "cost", "12500", 12500},
      {"cents", "cost", R"({"cents": 12500})", 12500},
      {"the field's own member", "cost", R"({"cost": 12500})", 12500},
      {"an object as a string literal", "cost", R"("{\"cents\": 12500}")", 12500},
      {"cents as text", "cost", R"({"cents": "12500"})", 12500},
      {"a whole real", "unitPrice", "12500.0", 12500},
      {"a null cents falls to the field", "cost", R"({"cents": null, "cost": 7})", 7},
      {"a bare number with a fraction", "cost", "125.5", std::nullopt},
      {"cents with a fraction", "cost", R"({"cents": 125.5})", std::nullopt},
      {"a field in another case", "Cost", "12500", std::nullopt},
      {"a field with blanks", " cost ", "100", 100},
      {"a text field", "description", "100", std::nullopt},
      {"plain text", "cost", "about 100", std::nullopt},
      {"blank", "cost", "  ", std::nullopt},
      {"a text value", "cost", R"({"text": "100"})", std::nullopt},
      {"a string literal of a number", "cost", R"("100")", 100},
      {"a boolean", "cost", R"({"cents": true})", std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(proposedMoneyCents(row.field, row.value), row.cents);
  }
  EXPECT_TRUE(isProposalMoneyField(" unitPrice "));
  EXPECT_FALSE(isProposalMoneyField("unitprice"));
}

}  // namespace
}  // namespace cadix::proposal_money_test
