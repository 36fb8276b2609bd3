/*
 * Checks the wording and ordering rules that turn rates, supplier summaries and user rights into
 * what the rate book screen shows. The functions under test are called with plain values and need
 * no backend, so each test is a table of inputs and exact texts. Absent values matter throughout:
 * they give an empty list, a missing label or a dash, depending on the function.
 */
#include "app/services/rate_book/rate_book_presentation.h"

#include <gtest/gtest.h>

#include "app/services/rate_book/rate_book_edits.h"

namespace tessarel {
namespace {

TEST(RateBookPresentationTest, SourcesReadAsLabels) {
  // The last case is a source without a label of its own: its underscores become spaces and its
  // case is kept. An empty source still gets a label.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"", "Not recorded"},
      {"manual", "Added manually"},
      {"rate_book_upload", "Rate book upload"},
      {"agent_extraction", "Extracted by AI"},
      {"supplier_invoice", "Supplier invoices"},
      {"quote", "Quotes"},
      {"price_list", "price list"},
  };
  for (const auto& [source, label] : cases) EXPECT_EQ(RateSourceCount{.source = source}.displayLabel(), label);
}

TEST(RateBookPresentationTest, SortByOffersEightFieldsInOrder) {
  std::vector<std::string> offered;
  for (const RateSortField& field : rateSortFields())
    offered.push_back(std::string(field.field) + "=" + std::string(field.label));
  // Compares field names and labels together with their order, so moving an entry fails here as
  // well as renaming one.
  EXPECT_EQ(offered,
            (std::vector<std::string>{"name=Name", "category=Category", "price=Price", "brand=Brand", "unit=Unit",
                                      "country=Country", "created_at=Date added", "observed_at=Document date"}));
}

TEST(RateBookPresentationTest, TheSupplierFilterHidesWhenEveryRateIsUnattributed) {
  EXPECT_TRUE(supplierFilterEntries(std::nullopt).empty());
  // When the unattributed count equals the total, there is no supplier to choose between, and the
  // list is as empty as with no summary.
  EXPECT_TRUE(supplierFilterEntries(RateBookSupplierSummary{.total = 12, .unattributed = 12}).empty());
  // The counts add up: 8 for Bolt, 7 for Acme and 12 unattributed make 27.
  RateBookSupplierSummary summary{.total = 27, .unattributed = 12};
  summary.suppliers.push_back({.supplierId = "s1", .supplierName = "Bolt", .count = 8});
  summary.suppliers.push_back({.supplierId = "s2", .supplierName = "Acme", .count = 7, .contactExists = false});
  const std::vector<SupplierFilterEntry> entries = supplierFilterEntries(summary);
  // One entry for no filter, one for each supplier in the order of the summary, and one for the
  // unattributed rates.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].label, "All suppliers");
  // No value means no filter, whereas the last entry carries the text "none", which asks for rates
  // without a supplier.
  EXPECT_EQ(entries[0].value, std::nullopt);
  EXPECT_EQ(entries[1].label, "Bolt (8)");
  EXPECT_EQ(entries[2].label, "Acme (7) \u2014 deleted");
  EXPECT_EQ(entries[2].value, "s2");
  EXPECT_EQ(entries[3].label, "Unattributed (12)");
  EXPECT_EQ(entries[3].value, "none");
}

TEST(RateBookPresentationTest, PricesSuppliersAndProvenance) {
  EXPECT_EQ(ratePriceText(12.0, "$"), "$12.00");
  EXPECT_EQ(ratePriceText(-5.0, "$"), "-$5.00") << "a credit's sign goes before the symbol";
  EXPECT_EQ(ratePriceText(std::nullopt, "$"), "\u2014");
  Product rate;
  EXPECT_EQ(rateSupplierLabel(rate), std::nullopt);
  EXPECT_EQ(rateProvenanceLabel(rate), std::nullopt);
  // A name of spaces counts as no name, and other names are trimmed.
  rate.supplierName = "  ";
  EXPECT_EQ(rateSupplierLabel(rate), std::nullopt);
  rate.supplierName = " Bolt ";
  EXPECT_EQ(rateSupplierLabel(rate), "Bolt");
  rate.source = "rate_book_upload";
  rate.observedAt = DateTime::local(2024, 3, 5, 12);
  rate.sourceRef = " invoice-17.pdf ";
  // The parts are joined by middle dots, with the date cut to its day and the reference trimmed.
  // Parts without a value are left out along with their dot, as the next rate shows with its
  // source alone.
  EXPECT_EQ(rateProvenanceLabel(rate),
            "Captured from Rate book upload \u00b7 document dated 2024-03-05 \u00b7 invoice-17.pdf");
  Product listed;
  listed.source = "price_list";
  EXPECT_EQ(rateProvenanceLabel(listed), "Captured from price list");
}

TEST(RateBookPresentationTest, DeletionQuestionsQuoteTheNameOrCountTheRates) {
  Product rate;
  rate.name = "Roof";
  EXPECT_EQ(deleteProductQuestion(rate), "Are you sure you want to delete \"Roof\"? This action cannot be undone.");
  // Without a name the question says "this rate" rather than quoting an empty string.
  EXPECT_EQ(deleteProductQuestion(Product{}),
            "Are you sure you want to delete this rate? This action cannot be undone.");
  EXPECT_EQ(deleteSelectedQuestion(1), "Are you sure you want to delete 1 product? This action cannot be undone.");
  EXPECT_EQ(deleteSelectedQuestion(3), "Are you sure you want to delete 3 products? This action cannot be undone.");
}

TEST(RateBookPresentationTest, OnlyCompanyMembersBelowAdminAreReadOnly) {
  // A user with no company role may write; the restriction starts with having a role and not being
  // an admin.
  EXPECT_TRUE((RateBookRights{}.canWrite()));
  // The extra parentheses are needed: the preprocessor does not group by braces, so the comma
  // between the two fields would split the macro argument.
  EXPECT_TRUE((RateBookRights{.hasCompanyRole = true, .isCompanyAdmin = true}.canWrite()));
  EXPECT_FALSE((RateBookRights{.hasCompanyRole = true}.canWrite()));
}

TEST(RateBookPresentationTest, CoverageCountsAndOrdersTheSuppliers) {
  // The headline counts the rates that do have a supplier: 40 less 3 is 37. Its noun follows the
  // total, so a total of 1 gives "rate".
  EXPECT_EQ(coverageHeadline({.total = 40, .unattributed = 3}), "37 of 40 rates name a supplier.");
  EXPECT_EQ(coverageHeadline({.total = 1, .unattributed = 0}), "1 of 1 rate name a supplier.");
  EXPECT_EQ(coverageUnattributedLine(1), "1 rate cannot be found by supplier.");
  EXPECT_EQ(coverageUnattributedLine(3), "3 rates cannot be found by supplier.");
  EXPECT_EQ(coverageCount(0), "no rates yet");
  EXPECT_EQ(coverageCount(1), "1 rate");
  // Preferred suppliers come first, by rank: D with 1, then A with 2, then B, which is preferred
  // without a rank. C comes last in spite of its 80 rates, and D leads with none, so the counts do
  // not outweigh preference.
  const std::vector<SupplierRateCoverage> ordered = coverageOrder({
      {.supplierId = "A", .count = 3, .preferred = true, .preferenceRank = 2},
      {.supplierId = "B", .count = 50, .preferred = true},
      {.supplierId = "C", .count = 80},
      {.supplierId = "D", .count = 0, .preferred = true, .preferenceRank = 1},
  });
  std::string ids;
  for (const SupplierRateCoverage& supplier : ordered) ids += supplier.supplierId;
  EXPECT_EQ(ids, "DABC");
  EXPECT_EQ(coverageDetail({.contactExists = false}), "contact deleted");
  EXPECT_EQ(coverageDetail({.preferred = true,
                            .preferenceRank = 1,
                            .preferenceScope = {"Timber", "Paint"},
                            .lastObservedAt = DateTime::local(2024, 3, 5, 12)}),
            "preferred #1 for Timber, Paint \u00b7 newest 2024-03-05");
  // An empty scope reads as covering all categories, and without a rank the number is left out.
  EXPECT_EQ(coverageDetail({.preferred = true}), "preferred for all categories");
  // A default supplier has nothing to report, so its contact counts as existing unless said
  // otherwise.
  EXPECT_EQ(coverageDetail({}), "");
}

}  // namespace
}  // namespace tessarel
