/*
 * Pins down the text rules for showing, titling and adjusting a proposed value. Each test builds a
 * small proposal from a field name and a raw value string, then compares exact output. The money
 * fields, cost and unitPrice, read their amounts as cents, while quantity and rate pass through as
 * text, so the same raw value can come out differently under another field.
 */
#include "hub/models/proposals/quote_intake_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace cadix {
namespace {

using Outcome = IntakeAdjustment::Outcome;

Proposal proposalOf(std::string field, std::string value) {
  Proposal proposal;
  proposal.id = "pr-1";
  proposal.field = std::move(field);
  proposal.proposedValue = std::move(value);
  return proposal;
}

TEST(QuoteIntakeRulesTest, ShowsAProposedValueAsMoneyTextOrAsReceived) {
  struct Case {
    const char* field;
    const char* value;
    const char* shown;
    bool centsNote;
  };
  // Amounts inside an object are cents whether keyed "cents" or by the field's own name, so 12345
  // gives $123.45 and 500 gives $5.00. A bare 12.345 is not a whole number of cents, so it is
  // shown as received and asks for the cents note. A JSON string loses its quotes, and a blank
  // value becomes a dash.
  const Case cases[] = {
      {"cost", R"({"cents": 12345})", "$123.45", false},
      {"cost", R"({"cost": 500})", "$5.00", false},
      {"unitPrice", "12.345", "12.345", true},
      {"quantity", "12", "12", false},
      {"rate", R"("fast")", "fast", false},
      {"rate", "true", "true", false},
      {"rate", "  ", "\u2014", false},
      {"rate", R"({"a": 1})", R"({"a": 1})", false},
      {"rate", "not json", "not json", false},
  };
  for (const Case& c : cases) {
    const Proposal proposal = proposalOf(c.field, c.value);
    EXPECT_EQ(intakeValueDisplay(proposal, "USD"), c.shown) << c.field << " " << c.value;
    EXPECT_EQ(intakeNeedsCentsNote(proposal), c.centsNote) << c.field << " " << c.value;
  }
}

TEST(QuoteIntakeRulesTest, TitlesNameTheProjectAndTheFieldsLabel) {
  EXPECT_EQ(intakeCardTitle("Kitchen", "quantity"), "Kitchen \u2014 Quantity draft");
  EXPECT_EQ(intakeCardTitle("Kitchen", "cost"), "Kitchen \u2014 Cost draft");
  EXPECT_EQ(intakeCardTitle("Kitchen", "rate"), "Kitchen \u2014 Rate draft");
  EXPECT_EQ(intakeCardTitle("Kitchen", "unitPrice"), "Kitchen \u2014 unitPrice draft");
}

TEST(QuoteIntakeRulesTest, TheAdjustFieldStartsWithTwoDecimalsOfMoneyOrTheValueAsReceived) {
  // The prefill has no currency sign or thousands separators and pads small amounts: 5 cents gives
  // 0.05, and 177900000 cents gives 1779000.00.
  EXPECT_EQ(intakeAdjustPrefill(proposalOf("cost", R"({"cents": 486})")), "4.86");
  EXPECT_EQ(intakeAdjustPrefill(proposalOf("cost", R"({"cents": 5})")), "0.05");
  EXPECT_EQ(intakeAdjustPrefill(proposalOf("cost", R"({"cents": 177900000})")), "1779000.00");
  EXPECT_EQ(intakeAdjustPrefill(proposalOf("quantity", "12")), "12");
}

TEST(QuoteIntakeRulesTest, AdjustmentsSendCentsUnderTheProposalsOwnKeyOrTheTextAsTyped) {
  struct Case {
    const char* what;
    const char* field;
    const char* proposed;
    const char* typed;
    Outcome outcome;
    const char* sent;
  };
  // A typed 150 becomes 15000 cents and goes back in the shape it came in: other keys such as
  // currency survive, and the field's own key wins over "cents", which is then dropped. The sent
  // text is compared exactly, so the key order matters too. Blank input and input that is no
  // amount both send nothing but report different outcomes.
  const Case cases[] = {
      {"cents object", "cost", R"({"cents": 12345, "currency": "NZD"})", "150", Outcome::send,
       R"({"currency":"NZD","cents":15000})"},
      {"keyed by the field", "cost", R"({"cost": 12345, "cents": 1})", "150", Outcome::send, R"({"cost":15000})"},
      {"bare money", "unitPrice", "12.345", "$1,779,000", Outcome::send, "177900000"},
      {"quantity as typed", "quantity", "10", " 12 ", Outcome::send, "12"},
      {"text as typed", "rate", R"("x")", "fast lane", Outcome::send, "fast lane"},
      {"blank", "cost", R"({"cents": 1})", "  ", Outcome::nothing, ""},
      {"no amount", "cost", R"({"cents": 1})", "abc", Outcome::notAnAmount, ""},
  };
  for (const Case& c : cases) {
    const IntakeAdjustment adjustment = intakeAdjustment(proposalOf(c.field, c.proposed), c.typed);
    EXPECT_EQ(adjustment.outcome, c.outcome) << c.what;
    EXPECT_EQ(adjustment.value, c.sent) << c.what;
  }
}

}  // namespace
}  // namespace cadix
