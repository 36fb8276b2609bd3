#include "hub/models/proposals/cadix_intercept_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "hub/models/proposals/cadix_intercept_records.h"
#include "shared/src/models/assessment.h"

namespace cadix::intercept_format_test {
namespace {

using tessarel::Json;

TEST(CadixInterceptFormatTest, JobAndSubjectLabels) {
  EXPECT_EQ(automationJobLabel(""), "Unknown job");
  EXPECT_EQ(automationJobLabel("__a__b"), "A B");
  EXPECT_EQ(automationJobLabel("abc"), "Abc");
  EXPECT_EQ(automationJobLabel("ABC_def"), "ABC Def");
  EXPECT_EQ(automationJobLabel("AB_cd"), "AB Cd");
  EXPECT_EQ(cadixSubjectLabel(""), "record");
  EXPECT_EQ(cadixSubjectLabel("SUPPLIER"), "supplier");
  EXPECT_EQ(cadixSubjectLabel("AB_CD"), "ab cd");
}

TEST(CadixInterceptFormatTest, CurrencySymbolFallsBackToTheDollar) {
  tessarel::Assessment project("prj-3001");
  EXPECT_EQ(cadixCurrencySymbol(nullptr), "$");
  EXPECT_EQ(cadixCurrencySymbol(&project), "$");
  project.currencySymbol = "   ";
  EXPECT_EQ(cadixCurrencySymbol(&project), "$");
  project.currencySymbol = " NZ$ ";
  EXPECT_EQ(cadixCurrencySymbol(&project), "NZ$");
}

TEST(CadixInterceptFormatTest, TimestampsInLocalTime) {
  setenv("TZ", "Pacific/Auckland", 1);
  tzset();
  EXPECT_EQ(formatCadixTimestamp("2026-08-03T21:05:00Z"), "4 Aug · 09:05");
  EXPECT_EQ(formatCadixTimestamp("2026-08-14T09:05:00"), "14 Aug · 09:05");
  EXPECT_EQ(formatCadixTimestamp("yesterday"), "");
  EXPECT_EQ(formatCadixTimestamp(""), "");
}

TEST(CadixInterceptFormatTest, MoneyCarriesTheSymbolAndTwoDecimals) {
  EXPECT_EQ(formatCadixMoney(5, "$"), "$0.05");
  EXPECT_EQ(formatCadixMoney(100000000, "€"), "€1,000,000.00");
  EXPECT_EQ(formatCadixMoney(-5000, "$"), "$-50.00");
  EXPECT_EQ(formatCadixMoney(123456, "$"), "$1,234.56");
}

TEST(CadixInterceptFormatTest, IntValuesAndRequeuedCounts) {
  const struct {
    const char* json;
    std::int64_t value;
  } cases[] = {{"12", 12}, {"12.9", 12}, {R"("12")", 12}, {R"("12.5")", 0}, {"true", 0}, {"null", 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json);
    const Json value = Json::parse(row.json);
    EXPECT_EQ(interceptIntValue(value.is_null() ? nullptr : &value), row.value);
  }
  EXPECT_EQ(interceptIntValue(nullptr), 0);
  EXPECT_EQ(requeuedCount(Json::parse(R"({"requeued": 3})")), 3);
  EXPECT_EQ(requeuedCount(Json::parse(R"({"requeued": 1.7})")), 1);
  EXPECT_EQ(requeuedCount(Json::parse(R"({"requeued": "3"})")), 0);
  EXPECT_EQ(requeuedCount(Json::parse("[3]")), 0);
  EXPECT_EQ(requeuedCount(std::nullopt), 0);
}

}  // namespace
}  // namespace cadix::intercept_format_test
