/*
 * Checks the wording and colour of the chips, notes and labels shown for a supplier invoice.
 * Invoices are parsed from small JSON texts, so a key left out stands for a missing value. The
 * match assessment is either written by hand, to pin exact cents, or derived from the invoice by
 * assessApMatch, and both forms go through apMatchChips.
 */
#include "hub/features/finance_hub/invoices_in/ap_match_card_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "hub/models/finance/ap_inbox_match.h"
#include "platform/json/json_reader.h"

namespace cadix::ap_match_card_rules_test {
namespace {

ApInboxMatch invoiceOf(const char* text) { return ApInboxMatch::fromJson(tessarel::Json::parse(text)); }

TEST(ApMatchCardRulesTest, AVarianceReadsWithItsSignAndOneCentIsOver) {
  const struct {
    const char* label;
    // The amount is the variance in cents: -3000 reads $-30.00, and the minus stays even though
    // the note also says "under".
    MatchAssessment assessment;
    const char* currency;
    const char* chip;
    const char* note;
  } cases[] = {
      {"under, without a code",
       {ApMatchVerdict::variance, "PO po-7", -3000},
       "",
       "VARIANCE $-30.00",
       "Invoice is $-30.00 under the PO po-7 it was checked against."},
      {"one cent over",
       {ApMatchVerdict::variance, "2 lines", 1},
       "",
       "VARIANCE $0.01",
       "Invoice is $0.01 over the 2 lines it was checked against."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::vector<ApMatchChip> chips = apMatchChips(invoiceOf(R"({"projectId": "p1"})"), c.assessment, c.currency);
    // The invoice has a project but no order or status, so the chips are project then verdict; the
    // assert guards the index 1 below.
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[1], (ApMatchChip{c.chip, CadixChipVariant::warn}));
    EXPECT_EQ(apVarianceNote(c.assessment, c.currency), c.note);
  }
  // A matched verdict yields no note at all rather than an empty text.
  EXPECT_EQ(apVarianceNote({ApMatchVerdict::matched, "1 line", 0}, ""), std::nullopt);
}

TEST(ApMatchCardRulesTest, TheQueueChipCountsDraftsAndIsOkOnlyWhenEmpty) {
  EXPECT_EQ(apQueueChip(0), (ApMatchChip{"0 drafts", CadixChipVariant::ok}));
  EXPECT_EQ(apQueueChip(1), (ApMatchChip{"1 draft", CadixChipVariant::warn}));
  EXPECT_EQ(apQueueChip(3), (ApMatchChip{"3 drafts", CadixChipVariant::warn}));
}

TEST(ApMatchCardRulesTest, ChipsNameTheProjectTheOrderTheVerdictAndAStatusOtherThanDraft) {
  // Without a projectId the first chip is UNASSIGNED; the rest follow in fixed order: order,
  // verdict, status.
  const ApInboxMatch invoice =
      invoiceOf(R"({"status": "POSTED", "purchaseOrder": {"id": "po-1", "reference": "PO-9"}})");
  EXPECT_EQ(apMatchChips(invoice, assessApMatch(invoice), "NZD"),
            (std::vector<ApMatchChip>{{"UNASSIGNED", CadixChipVariant::bad},
                                      {"PO PO-9", CadixChipVariant::mute},
                                      {"NO MATCH", CadixChipVariant::mute},
                                      {"POSTED", CadixChipVariant::mute}}));
  // The status chip comes last, which is why back() finds it.
  const ApInboxMatch waiting = invoiceOf(R"({"status": "PENDING_APPROVAL"})");
  EXPECT_EQ(apMatchChips(waiting, assessApMatch(waiting), "NZD").back(),
            (ApMatchChip{"PENDING APPROVAL", CadixChipVariant::mute}))
      << "a status in words, not its wire form";
  EXPECT_EQ(apMatchCurrency(invoiceOf(R"({"currency": "USD"})"), "AUD"), "USD");
  EXPECT_EQ(apMatchCurrency(invoiceOf("{}"), "AUD"), "AUD");
  EXPECT_EQ(apMatchSubtitle(invoiceOf("{}")), "Supplier invoice");
  EXPECT_EQ(apFilingLabel(std::string("  ")), "Untitled project");
  EXPECT_EQ(apFilingLabel(std::nullopt), "Untitled project");
  // A blank project name falls back to the id, not to "Untitled project".
  EXPECT_EQ(apDraftProjectLabel("p2", std::string(" ")), "p2");
}

}  // namespace
}  // namespace cadix::ap_match_card_rules_test
