/*
 * Checks how finance records are built from JSON replies and what a few of their methods derive
 * afterwards. A test parses a small object, hands it to the record's fromJson and looks at the
 * members once trimming, rounding and fallbacks have been applied. Wrong input is treated in two
 * ways that the tests keep apart: many values quietly become a default or none, while certain
 * wrong kinds, and an unknown cost type in a rollup, throw. Some rules differ between records that
 * look alike, such as the two lock flags, so a rule seen in one should not be carried over to
 * another.
 */
#include "hub/models/cadix_finance_records.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/json/json_reader.h"

namespace cadix::finance_records_test {
namespace {

using tessarel::CostType;
using tessarel::Json;

// The parsed Json is a temporary that is gone once this returns, so the invoice has to own
// whatever it keeps.
CadixFinanceInvoice invoiceOf(const char* text) { return CadixFinanceInvoice::fromJson(Json::parse(text)); }

TEST(CadixFinanceRecordsTest, InvoiceAmountsAndStatusTakeNumbersSentAsTextAndFallBackOtherwise) {
  // The number 12.5 rounds to 13, but the text "12.5" is no whole number and falls back to 0. The
  // last total lies far outside 32 bits, so it would not survive a narrower integer on the way.
  const std::pair<const char*, std::int64_t> totals[] = {
      {R"({"total": "1250"})", 1250}, {R"({"total": 12.5})", 13}, {R"({"total": -12.5})", -13},
      {R"({"total": "12.5"})", 0},    {R"({"total": true})", 0},  {R"({"total": -250000000000})", -250000000000},
  };
  for (const auto& [text, expected] : totals) EXPECT_EQ(invoiceOf(text).total, expected) << text;
  EXPECT_EQ(invoiceOf(R"({"status": "   "})").status, "DRAFT");
  EXPECT_EQ(invoiceOf(R"({"status": 7})").status, "7");
}

// The number is looked for in invoiceNumber, then in claimNumber, and ends as the word "Invoice";
// an empty text counts as missing at each step. The display name puts "Claim " before the number
// of a progress claim, while a supplier invoice shows its number alone.
TEST(CadixFinanceRecordsTest, AnInvoiceIsNumberedByItsInvoiceElseItsClaimNumber) {
  EXPECT_EQ(invoiceOf(R"({"invoiceNumber": "", "claimNumber": "C-7"})").invoiceNumber, "C-7");
  EXPECT_EQ(invoiceOf(R"({"invoiceNumber": "INV-1", "claimNumber": "C-7"})").invoiceNumber, "INV-1");
  const CadixFinanceInvoice unnumbered = invoiceOf(R"({"invoiceType": "SUPPLIER"})");
  EXPECT_EQ(unnumbered.invoiceNumber, "Invoice");
  EXPECT_EQ(unnumbered.displayName(), "Invoice");
  EXPECT_EQ(invoiceOf(R"({"invoiceType": "PROGRESS_CLAIM", "invoiceNumber": 12})").displayName(), "Claim 12");
  EXPECT_EQ(invoiceOf(R"({"invoiceType": "SUPPLIER", "invoiceNumber": "INV-3"})").displayName(), "INV-3");
  CadixFinanceInvoice claim = invoiceOf(R"({"invoiceType": "PROGRESS_CLAIM"})");
  // Reading an invoice without any number stored "Invoice" above, so the empty case of displayName
  // is reached by clearing the member by hand.
  claim.invoiceNumber.clear();
  EXPECT_EQ(claim.displayName(), "Progress claim");
}

// Unknown text, a lower-case spelling and null all become customer, but a number in that place
// throws. Spaces around the text do no harm.
TEST(CadixFinanceRecordsTest, TheInvoiceTypeIsExactAfterTrimmingAndMustBeText) {
  EXPECT_EQ(invoiceOf(R"({"invoiceType": "progress_claim"})").invoiceType, CadixFinanceInvoiceType::customer);
  EXPECT_EQ(invoiceOf(R"({"invoiceType": " SUPPLIER "})").invoiceType, CadixFinanceInvoiceType::supplier);
  EXPECT_EQ(invoiceOf(R"({"invoiceType": null})").invoiceType, CadixFinanceInvoiceType::customer);
  EXPECT_THROW((void)invoiceOf(R"({"invoiceType": 3})"), tessarel::JsonTypeError);
  // Two spellings that must not be swapped: toString gives the enum's qualified name, and
  // wireValue gives the text that JSON carries.
  EXPECT_EQ(toString(CadixFinanceInvoiceType::progressClaim), "CadixFinanceInvoiceType.progressClaim");
  EXPECT_EQ(wireValue(CadixFinanceInvoiceType::progressClaim), "PROGRESS_CLAIM");
}

TEST(CadixFinanceRecordsTest, SuppliersAndPurchaseOrdersAreNamedAndLinkedOnlyFromObjects) {
  const auto order = CadixFinancePurchaseOrder::fromJson(Json::parse(R"({"supplier": {"businessName": "Acme"}})"));
  EXPECT_EQ(order.supplierName, "Acme");
  EXPECT_EQ(order.reference, "Purchase order");
  // A blank supplierName counts as missing, so the name comes from the nested supplier object.
  const auto blank =
      CadixFinancePurchaseOrder::fromJson(Json::parse(R"({"supplierName": "  ", "supplier": {"name": "Bolt Co"}})"));
  EXPECT_EQ(blank.supplierName, "Bolt Co");

  // The link may arrive as a list, from which the first object is taken and the 3 before it is
  // ignored. The nested order goes through its own rules: "5000" becomes 5000 and the missing
  // status becomes DRAFT.
  const CadixFinanceInvoice linked =
      invoiceOf(R"({"purchaseOrder": [3, {"id": "po-1", "reference": "PO-100", "amount": "5000"}]})");
  // Stops the test here if there is no order, because the checks below dereference the optional.
  ASSERT_TRUE(linked.purchaseOrder);
  EXPECT_EQ(linked.purchaseOrder->id, "po-1");
  EXPECT_EQ(linked.purchaseOrder->reference, "PO-100");
  EXPECT_EQ(linked.purchaseOrder->amount, 5000);
  EXPECT_EQ(linked.purchaseOrder->status, "DRAFT");
  // A bare id is not enough to make a linked order; only an object is.
  EXPECT_EQ(invoiceOf(R"({"purchaseOrder": "po-1"})").purchaseOrder, std::nullopt);
  // The supplier given as plain text yields no name, and the client's name must not slip into its
  // place.
  EXPECT_EQ(invoiceOf(R"({"supplier": "Acme", "client": {"displayName": "Kim"}})").supplierName, std::nullopt);
  EXPECT_EQ(invoiceOf(R"({"client": {"displayName": "Kim"}})").clientName, "Kim");
}

TEST(CadixFinanceRecordsTest, ARetentionOwesWhatIsHeldLessWhatIsReleasedUnlessTheReplySaysOtherwise) {
  // With no outstanding in the reply it is computed: 5000 held less 2000 released is 3000.
  EXPECT_EQ(CadixFinanceRetention::fromJson(Json::parse(R"({"heldAmount": 5000, "releasedAmount": 2000})")).outstanding,
            3000);
  // A zero that was sent is an answer, not a gap, so it must win over the computed 3000.
  EXPECT_EQ(
      CadixFinanceRetention::fromJson(Json::parse(R"({"heldAmount": 5000, "releasedAmount": 2000, "outstanding": 0})"))
          .outstanding,
      0);
  // An unreadable outstanding does not stop the rest of the record from being read, including the
  // number taken from the nested invoice.
  EXPECT_EQ(CadixFinanceRetention::fromJson(
                Json::parse(R"({"heldAmount": 5000, "outstanding": "x", "sourceInvoice": {"invoiceNumber": "I-9"}})"))
                .sourceInvoiceNumber,
            "I-9");
}

TEST(CadixFinanceRecordsTest, AMoneyStateDefaultsItsCurrencyAndScaleAndRefusesAnUnknownRollupCostType) {
  const auto bare = CadixFinanceMoneyState::fromJson(Json::object());
  EXPECT_EQ(bare.currency, "NZD");
  EXPECT_EQ(bare.currencySymbol, "$");
  EXPECT_EQ(bare.displayScale, 100);
  EXPECT_EQ(bare.storageCurrency, "cents");
  EXPECT_TRUE(bare.costTypeRollup.empty());

  // The list given for costTypeUnallocated reads as an empty record with budget 0, and the text
  // "true" locks the baseline. In the rollup the 7 is skipped, leaving two rows; " MATERIALS " is
  // trimmed and the actual of 2.5 rounds to 3.
  const auto state = CadixFinanceMoneyState::fromJson(Json::parse(R"({
      "budget": "12000000", "costTypeUnallocated": [1, 2], "baselineLocked": "true",
      "costTypeRollup": [{"costType": " MATERIALS ", "budget": 500}, 7, {"costType": "LABOUR", "actual": 2.5}]})"));
  EXPECT_EQ(state.budget, 12000000);
  EXPECT_EQ(state.costTypeUnallocated.budget, 0);
  EXPECT_TRUE(state.baselineLocked);
  ASSERT_EQ(state.costTypeRollup.size(), 2u);
  EXPECT_EQ(state.costTypeRollup[0].costType, CostType::materials);
  EXPECT_EQ(state.costTypeRollup[0].budget, 500);
  EXPECT_EQ(state.costTypeRollup[1].actual, 3);

  // Written as try and catch because the message is checked too: it must name the value that was
  // refused. FAIL is reached only when nothing is thrown.
  try {
    (void)CadixFinanceMoneyState::fromJson(Json::parse(R"({"costTypeRollup": [{"costType": "BOGUS"}]})"));
    FAIL() << "an unknown cost type was read";
  } catch (const tessarel::FormatError& error) {
    EXPECT_STREQ(error.what(), "Unsupported cost type: BOGUS");
  }
  // A rollup of the wrong kind throws JsonTypeError, whereas an unknown cost type inside it throws
  // FormatError.
  EXPECT_THROW((void)CadixFinanceMoneyState::fromJson(Json::parse(R"({"costTypeRollup": {"a": 1}})")),
               tessarel::JsonTypeError);
}

// The id is trimmed first and then stands in for the blank name. An unknown cost type is merely
// none here, though it throws in a rollup, and the text "true" does not lock the line, though it
// does lock a money state's baseline.
TEST(CadixFinanceRecordsTest, ABudgetLineNamesItselfAndIsLockedOnlyByTheBooleanTrue) {
  const auto line = CadixFinanceLineItemOption::fromJson(
      Json::parse(R"({"id": "  li-4 ", "name": "", "costType": "bogus", "isLocked": "true"})"));
  EXPECT_EQ(line.id, "li-4");
  EXPECT_EQ(line.name, "li-4");
  EXPECT_EQ(line.costType, std::nullopt);
  EXPECT_FALSE(line.isLocked);
  const auto locked =
      CadixFinanceLineItemOption::fromJson(Json::parse(R"({"id": "li-5", "costType": "PLANT", "isLocked": true})"));
  EXPECT_EQ(locked.costType, CostType::plant);
  EXPECT_TRUE(locked.isLocked);
  // An id that is a number, or a name that is a list, is refused and not turned into text.
  EXPECT_THROW((void)CadixFinanceLineItemOption::fromJson(Json::parse(R"({"id": 4})")), tessarel::JsonTypeError);
  EXPECT_THROW((void)CadixFinanceLineItemOption::fromJson(Json::parse(R"({"id": "a", "name": ["x"]})")),
               tessarel::JsonTypeError);
}

TEST(CadixFinanceRecordsTest, ClaimsPaymentsVariationsAndLogsReadTheirDefaults) {
  // The status matches although it is in lower case, and the invoice given as a plain text yields
  // no number.
  const auto claim = CadixFinanceClaim::fromJson(
      Json::parse(R"({"status": "certified", "subcontractor": {"name": "Sparks"}, "invoice": "I-1"})"));
  EXPECT_TRUE(claim.isCertified());
  EXPECT_EQ(claim.subcontractorName, "Sparks");
  EXPECT_EQ(claim.invoiceNumber, std::nullopt);
  EXPECT_FALSE(CadixFinanceClaim::fromJson(Json::object()).isCertified());
  // Fallback statuses differ by record: a claim starts as SUBMITTED, a payment as PENDING.
  EXPECT_EQ(CadixFinanceClaim::fromJson(Json::object()).status, "SUBMITTED");
  EXPECT_EQ(CadixFinancePayment::fromJson(Json::object()).status, "PENDING");
  EXPECT_EQ(CadixFinancePayment::fromJson(Json::parse(R"({"reference": "  "})")).reference, std::nullopt);
  EXPECT_EQ(CadixFinanceVariation::fromJson(Json::object()).title, "Variation");
  EXPECT_DOUBLE_EQ(CadixFinanceDailyLog::fromJson(Json::parse(R"({"percentComplete": "42.5"})")).percentComplete, 42.5);
}

// isEmpty has to take dailyLogs into account: one default log, with nothing else in the bundle, is
// enough to make it false.
TEST(CadixFinanceRecordsTest, OneDailyLogMakesABundleNonEmpty) {
  CadixFinanceProjectBundle bundle;
  EXPECT_TRUE(bundle.isEmpty());
  bundle.dailyLogs.push_back(CadixFinanceDailyLog{});
  EXPECT_FALSE(bundle.isEmpty());
}

// Both parts are read from the same flat object: the invoice's own keys lie beside projectId and
// projectName, with no nested invoice.
TEST(CadixFinanceRecordsTest, AProjectInvoiceReadsTheInvoiceAndItsProjectFromOneObject) {
  const auto row = CadixFinanceProjectInvoice::fromJson(
      Json::parse(R"({"id": "inv-1", "projectId": "prj-1", "projectName": " Storm ", "total": 10})"));
  EXPECT_EQ(row.invoice.id, "inv-1");
  EXPECT_EQ(row.invoice.total, 10);
  EXPECT_EQ(row.projectId, "prj-1");
  EXPECT_EQ(row.projectName, "Storm");
}

}  // namespace
}  // namespace cadix::finance_records_test
