/*
 * Feeds the supplier summary imperfect input and checks which parts are repaired, skipped or
 * refused.
 */
#include "shared/src/models/rate_book_supplier_summary.h"

#include <gtest/gtest.h>

namespace tessarel::rate_book_supplier_summary_test {
namespace {

TEST(RateBookSupplierSummaryTest, CountsAreTruncatedAndNonObjectEntriesSkipped) {
  // Counts lose their fraction (12.9 gives 12), and the entries 4 and "x" are skipped because they
  // are not objects.
  const RateBookSupplierSummary summary = RateBookSupplierSummary::fromJson(Json::parse(
      R"({"total":12.9,"unattributed":3,"suppliers":[4,"x",{"supplierId":"s1","supplierName":"Acme","count":2.7,)"
      R"("preferenceRank":1,"preferenceScope":["Plumbing",5],"lastObservedAt":"2025-01-02T03:04:05Z"}],)"
      R"("sources":[{"source":"manual","count":9}]})"));
  EXPECT_EQ(summary.total, 12);
  EXPECT_EQ(summary.unattributed, 3);
  ASSERT_EQ(summary.suppliers.size(), 1u);
  const SupplierRateCoverage& supplier = summary.suppliers[0];
  EXPECT_EQ(supplier.supplierName, "Acme");
  EXPECT_EQ(supplier.count, 2);
  // The input mentions neither flag: contactExists defaults to true and preferred to false.
  EXPECT_TRUE(supplier.contactExists);
  EXPECT_FALSE(supplier.preferred);
  EXPECT_EQ(supplier.preferenceRank, 1);
  // Scope entries that are not text are kept as their JSON text, so the number 5 becomes "5".
  EXPECT_EQ(supplier.preferenceScope, (std::vector<std::string>{"Plumbing", "5"}));
  EXPECT_TRUE(supplier.lastObservedAt);
  EXPECT_EQ(summary.sources, (std::vector<RateSourceCount>{{"manual", 9}}));

  EXPECT_EQ(RateBookSupplierSummary::fromJson(Json::object()), RateBookSupplierSummary{});
  // An unreadable date gives none, whereas the wrong container or a count sent as text, checked
  // below, fails the decode.
  EXPECT_FALSE(SupplierRateCoverage::fromJson(Json{{"lastObservedAt", "soon"}}).lastObservedAt);
  EXPECT_THROW((void)RateBookSupplierSummary::fromJson(Json{{"sources", Json::object()}}), JsonTypeError);
  EXPECT_THROW((void)RateBookSupplierSummary::fromJson(Json{{"total", "12"}}), JsonTypeError);
}

}  // namespace
}  // namespace tessarel::rate_book_supplier_summary_test
