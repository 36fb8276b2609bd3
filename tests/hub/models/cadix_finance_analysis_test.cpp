/*
 * Pins how finance analysis replies are read, model by model, because the models do not share one
 * rule for loose input. Some take numeric text as a number and others read it as 0; some cut
 * fractions and others round them. A missing part usually gives zeros or an empty list, while
 * several parts of the wrong type throw. When changing a shared reading helper, compare these
 * cases first, as the same input has different right answers here.
 */
#include "hub/models/cadix_finance_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadix::finance_analysis_test {
namespace {

using tessarel::CostType;
using tessarel::Json;

TEST(CadixFinanceAnalysisTest, TheForecastMethodIsExactAfterTrimming) {
  // Surrounding spaces are removed but case counts: " MANUAL " is manual, while "manual" is not
  // recognised. Unrecognised, mistyped and missing methods all fall back to hybrid.
  const std::pair<const char*, CadixFinanceForecastMethod> cases[] = {
      {R"({"method": "manual"})", CadixFinanceForecastMethod::hybrid},
      {R"({"method": " MANUAL "})", CadixFinanceForecastMethod::manual},
      {R"({"method": "ONE_OFF_VARIANCE"})", CadixFinanceForecastMethod::oneOffVariance},
      {R"({"method": 4})", CadixFinanceForecastMethod::hybrid},
      {"{}", CadixFinanceForecastMethod::hybrid},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(CadixFinanceForecast::fromJson(Json::parse(text)).method, expected) << text;
  }
  EXPECT_EQ(eacMethod(CadixFinanceForecastMethod::costSchedule), "COST_SCHEDULE");
  EXPECT_EQ(label(CadixFinanceForecastMethod::performance), "Performance (CPI)");
  EXPECT_EQ(toString(CadixFinanceForecastMethod::oneOffVariance), "CadixFinanceForecastMethod.oneOffVariance");
}

TEST(CadixFinanceAnalysisTest, ForecastIndicesTakeTextAndFlagsOnlyTheirTwoTexts) {
  // The text "true" sets a flag, but the number 1 does not. The index and the amount are both read
  // from text.
  const auto forecast =
      CadixFinanceForecast::fromJson(Json::parse(R"({"cpi": "0.92", "hasCpi": "true", "hasSpi": 1, "eac": "9000"})"));
  EXPECT_DOUBLE_EQ(forecast.cpi, 0.92);
  EXPECT_TRUE(forecast.hasCpi);
  EXPECT_FALSE(forecast.hasSpi);
  EXPECT_EQ(forecast.eac, 9000);
}

TEST(CadixFinanceAnalysisTest, ReportFiguresCutTowardZeroWhileCashFlowRoundsAndNumericTextCountsOnlyInCashFlow) {
  // 1999.9 is cut to 1999 and the text "1999" counts as 0, yet its figure stays in the list; the
  // bare "x" is removed. A status of the wrong type becomes the default DRAFT, and the title keeps
  // its spaces.
  const auto report = CadixFinanceReport::fromJson(Json::parse(
      R"({"title": "  March  ", "status": 3, "figures": [{"valueCents": 1999.9}, {"valueCents": "1999"}, "x"]})"));
  ASSERT_EQ(report.figures.size(), 2u);
  EXPECT_EQ(report.figures[0].valueCents, 1999);
  EXPECT_EQ(report.figures[1].valueCents, 0);
  EXPECT_EQ(report.status, "DRAFT");
  EXPECT_EQ(report.title, "  March  ");
  EXPECT_EQ(CadixFinanceReport::fromJson(Json::object()).status, "DRAFT");
  EXPECT_TRUE(CadixFinanceReport::fromJson(Json::parse(R"({"figures": {"a": 1}})")).figures.empty());

  // The same kind of input goes the other way in a cash flow bucket: 1999.5 rounds up to 2000 and
  // the text "250" is read as 250.
  const auto bucket = CadixFinanceCashflowBucket::fromJson(Json::parse(R"({"inflow": 1999.5, "outflow": "250"})"));
  EXPECT_EQ(bucket.inflow, 2000);
  EXPECT_EQ(bucket.outflow, 250);
}

TEST(CadixFinanceAnalysisTest, TheOrderPoolKeepsOnlyTheKindsItNames) {
  // The flag sent as "true" stays false here, unlike the forecast's flags. The project id 2 is
  // left out instead of becoming "2". The quantity keeps its fraction, while the unit price is cut
  // to 1999.
  const auto pool = CadixOrderPool::fromJson(Json::parse(R"({
      "groups": [{"groupKey": "g1", "projectIds": ["prj-1", 2, "prj-3"], "alreadyConsolidated": "true",
                  "lines": [{"quantity": 2.5, "unitPriceCents": 1999.9, "status": 1}]}],
      "supplierGroups": {"a": 3, "b": "4", "c": 2.9}})"));
  ASSERT_EQ(pool.groups.size(), 1u);
  const CadixOrderPoolGroup& group = pool.groups.front();
  EXPECT_EQ(group.projectIds, (std::vector<std::string>{"prj-1", "prj-3"}));
  EXPECT_FALSE(group.alreadyConsolidated);
  ASSERT_EQ(group.lines.size(), 1u);
  EXPECT_DOUBLE_EQ(group.lines[0].quantity, 2.5);
  EXPECT_EQ(group.lines[0].unitPriceCents, 1999);
  EXPECT_EQ(group.lines[0].status, std::nullopt);
  // Entries are kept as pairs: the text "4" drops b altogether instead of leaving it at 0, and 2.9
  // is cut to 2.
  EXPECT_EQ(pool.supplierGroups, (std::vector<std::pair<std::string, std::int64_t>>{{"a", 3}, {"c", 2}}));
  EXPECT_TRUE(CadixOrderPool::fromJson(Json::array()).groups.empty());
}

TEST(CadixFinanceAnalysisTest, ACommandCentreWithoutVitalSignsStillReadsItsOverBudgetProjects) {
  const auto centre = CadixFinanceCommandCenter::fromJson(
      Json::parse(R"({"projectsOverBudget": [{"id": "prj-1", "overBudgetPct": "12.5"}, 4], "projectCount": "3"})"));
  EXPECT_EQ(centre.revenueYtd.value, 0);
  EXPECT_TRUE(centre.revenueYtd.projectIds.empty());
  EXPECT_DOUBLE_EQ(centre.blendedMargin, 0);
  ASSERT_EQ(centre.projectsOverBudget.size(), 1u);
  EXPECT_EQ(centre.projectsOverBudget[0].name, "Project");
  EXPECT_DOUBLE_EQ(centre.projectsOverBudget[0].overBudgetPct, 12.5);
  EXPECT_EQ(centre.projectCount, 3);

  // Inside the vital signs a project id 7 becomes the text "7", where the order pool would leave
  // it out. A vital sign that is no object, such as the 5, reads as 0 without failing the rest.
  const auto vitals = CadixFinanceCommandCenter::fromJson(Json::parse(
      R"({"vitalSigns": {"cashPosition": {"value": "420000", "projectIds": ["prj-1", 7]}, "overdueAr": 5,
                         "blendedMargin": 0.18, "projectsOverBudgetCount": 1}})"));
  EXPECT_EQ(vitals.cashPosition.value, 420000);
  EXPECT_EQ(vitals.cashPosition.projectIds, (std::vector<std::string>{"prj-1", "7"}));
  EXPECT_EQ(vitals.overdueAr.value, 0);
  EXPECT_DOUBLE_EQ(vitals.blendedMargin, 0.18);
  EXPECT_EQ(vitals.projectsOverBudgetCount, 1);

  // A missing vitalSigns member is fine, as above, but one of the wrong type throws. The same
  // split holds for the list of projects over budget.
  EXPECT_THROW((void)CadixFinanceCommandCenter::fromJson(Json::parse(R"({"vitalSigns": []})")),
               tessarel::JsonTypeError);
  EXPECT_THROW((void)CadixFinanceCommandCenter::fromJson(Json::parse(R"({"projectsOverBudget": {}})")),
               tessarel::JsonTypeError);
}

TEST(CadixFinanceAnalysisTest, BackCostKeepsALineWithAnUnknownCostType) {
  // The line of type BOGUS stays with no cost type, so its budget of 10 is still there to be
  // counted. Dropping it would make the totals of the lines too small.
  const Json reply = Json::parse(R"({"costTypes": [{"costType": "BOGUS", "budget": 10},
      {"costType": "SUBCONTRACT", "actual": "75", "invoices": [{"id": "si-1", "amount": 75}, 1]}]})");
  const auto backCost = CadixFinanceBackCost::fromJson(reply);
  ASSERT_EQ(backCost.lines.size(), 2u);
  EXPECT_EQ(backCost.lines[0].costType, std::nullopt);
  EXPECT_EQ(backCost.lines[0].budget, 10);
  EXPECT_EQ(backCost.lines[1].costType, CostType::subcontract);
  // The same JSON line read as a chart entry also carries its invoices: the bare 1 is dropped, and
  // the invoice without a number gets a general name.
  const auto entry = CadixFinanceBackCostChartEntry::fromJson(reply["costTypes"][1]);
  ASSERT_EQ(entry.invoices.size(), 1u);
  EXPECT_EQ(entry.invoices[0].invoiceNumber, "Supplier invoice");
  EXPECT_EQ(entry.actual, 75);
  EXPECT_THROW((void)CadixFinanceBackCost::fromJson(Json::parse(R"({"costTypes": "x"})")), tessarel::JsonTypeError);
}

TEST(CadixFinanceAnalysisTest, AReceivablesRegisterWithAnAgingArrayHasNoBucketsButItsItems) {
  // An aging member of the wrong type costs the buckets and the total but not the items. The items
  // member is stricter: an object in its place throws, as checked at the end.
  const auto reg = CadixFinanceArRegister::fromJson(
      Json::parse(R"({"aging": [1], "items": [{"id": "inv-1", "projectName": "Storm"}, "x"]})"));
  EXPECT_TRUE(reg.buckets.empty());
  EXPECT_EQ(reg.totalOutstanding, 0);
  ASSERT_EQ(reg.items.size(), 1u);
  EXPECT_EQ(reg.items[0].projectName, "Storm");

  const auto aged = CadixFinanceArRegister::fromJson(Json::parse(
      R"({"aging": {"totalOutstanding": "1250", "buckets": [{"key": "30", "label": "1-30 days", "amount": 1250, "invoiceCount": 2}]}})"));
  ASSERT_EQ(aged.buckets.size(), 1u);
  EXPECT_EQ(aged.buckets[0].invoiceCount, 2);
  EXPECT_EQ(aged.totalOutstanding, 1250);
  EXPECT_THROW((void)CadixFinanceArRegister::fromJson(Json::parse(R"({"items": {}})")), tessarel::JsonTypeError);
}

TEST(CadixFinanceAnalysisTest, RatePatternsTakeNumbersOnlyAsNumbers) {
  // The text "3" gives 0 here, while the command centre reads a project count sent the same way as
  // 3.
  const auto pattern = CadixRatePattern::fromJson(
      Json::parse(R"({"category": "Concrete", "projectsAffected": "3", "averageOverrunPct": 8.25})"));
  EXPECT_EQ(pattern.category, "Concrete");
  EXPECT_EQ(pattern.projectsAffected, 0);
  EXPECT_DOUBLE_EQ(pattern.averageOverrunPct, 8.25);
}

}  // namespace
}  // namespace cadix::finance_analysis_test
