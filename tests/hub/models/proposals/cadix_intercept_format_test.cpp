/*
 * Pins the texts built for intercept records: labels, currency symbols, timestamps, money, counts
 * and the bylines of hold points and overrides. A byline joins its segments with a middle dot and
 * leaves out those whose source is missing or unreadable. Timestamps are shown in local time, so
 * the cases that print one set TZ first, and that setting stays in force for cases run later in
 * the same process. The override byline takes the current time as an argument.
 */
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
  // Empty parts between underscores are dropped, so leading and doubled ones leave no stray
  // blanks. A part has its first letter raised and the rest kept, hence ABC_def gives ABC Def and
  // not Abc Def.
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
  // A symbol made of blanks counts as missing, while a real one is trimmed, so " NZ$ " below gives
  // NZ$.
  EXPECT_EQ(cadixCurrencySymbol(&project), "$");
  project.currencySymbol = " NZ$ ";
  EXPECT_EQ(cadixCurrencySymbol(&project), "NZ$");
}

TEST(CadixInterceptFormatTest, TimestampsInLocalTime) {
  setenv("TZ", "Pacific/Auckland", 1);
  // Makes the C library reread TZ; the local time conversion might otherwise go on using the zone
  // loaded before.
  tzset();
  // Auckland is 12 hours ahead of UTC in August, so 21:05Z on the 3rd becomes 09:05 on the 4th.
  // The next text has no zone mark and is taken as local time, which leaves its hour as it is.
  EXPECT_EQ(formatCadixTimestamp("2026-08-03T21:05:00Z"), "4 Aug · 09:05");
  EXPECT_EQ(formatCadixTimestamp("2026-08-14T09:05:00"), "14 Aug · 09:05");
  EXPECT_EQ(formatCadixTimestamp("yesterday"), "");
  EXPECT_EQ(formatCadixTimestamp(""), "");
}

TEST(CadixInterceptFormatTest, MoneyCarriesTheSymbolAndTwoDecimals) {
  // Amounts are in cents and padded to two decimals, so 5 gives 0.05. A minus stands after the
  // symbol, as in $-50.00.
  EXPECT_EQ(formatCadixMoney(5, "$"), "$0.05");
  EXPECT_EQ(formatCadixMoney(100000000, "€"), "€1,000,000.00");
  EXPECT_EQ(formatCadixMoney(-5000, "$"), "$-50.00");
  EXPECT_EQ(formatCadixMoney(123456, "$"), "$1,234.56");
}

TEST(CadixInterceptFormatTest, IntValuesAndRequeuedCounts) {
  const struct {
    const char* json;
    // A JSON number loses its fraction, 12.9 giving 12, but a text has to be a whole number:
    // "12.5" gives 0 and not 12.
    std::int64_t value;
  } cases[] = {{"12", 12}, {"12.9", 12}, {R"("12")", 12}, {R"("12.5")", 0}, {"true", 0}, {"null", 0}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.json);
    const Json value = Json::parse(row.json);
    // The null row is handed over as a null pointer, so it takes the same path as the call after
    // the loop and doesn't show how a Json holding null is read.
    EXPECT_EQ(interceptIntValue(value.is_null() ? nullptr : &value), row.value);
  }
  EXPECT_EQ(interceptIntValue(nullptr), 0);
  EXPECT_EQ(requeuedCount(Json::parse(R"({"requeued": 3})")), 3);
  EXPECT_EQ(requeuedCount(Json::parse(R"({"requeued": 1.7})")), 1);
  // Stricter than interceptIntValue: a count given as text is 0 here, as is a body that is an
  // array or missing.
  EXPECT_EQ(requeuedCount(Json::parse(R"({"requeued": "3"})")), 0);
  EXPECT_EQ(requeuedCount(Json::parse("[3]")), 0);
  EXPECT_EQ(requeuedCount(std::nullopt), 0);
}

TEST(CadixInterceptFormatTest, TheReleasedSubtitleCountsTheDraftsThatWaitAgain) {
  EXPECT_EQ(cadixReleasedSubtitle(0), "the model is back on its own reading");
  // One draft needs both noun and verb in the singular, and zero drops the second part along with
  // its dot.
  EXPECT_EQ(cadixReleasedSubtitle(1), "the model is back on its own reading · 1 draft is waiting on you again");
  EXPECT_EQ(cadixReleasedSubtitle(3), "the model is back on its own reading · 3 drafts are waiting on you again");
}

TEST(CadixInterceptFormatTest, AHoldPointsBylineNamesWhoAndWhenOnlyWhenKnown) {
  setenv("TZ", "Pacific/Auckland", 1);
  tzset();
  EXPECT_EQ(
      holdPointByline(CadixHoldPoint::fromJson(Json::parse(
          R"({"subjectType": "SUPPLIER", "subjectKey": "steelco", "setBy": "Mia", "createdAt": "2026-08-03T21:05:00Z"})"))),
      "SUPPLIER:steelco · set by Mia · 4 Aug · 09:05");
  // "last week" doesn't parse and setBy is absent, so both segments go together with their
  // separators and just the subject is left.
  EXPECT_EQ(holdPointByline(CadixHoldPoint::fromJson(
                Json::parse(R"({"subjectType": "JOB", "subjectKey": "4471", "createdAt": "last week"})"))),
            "JOB:4471");
}

TEST(CadixInterceptFormatTest, AnOverridesBylineSaysHowOftenItFiredWhatItIsAboutAndHowLongItHolds) {
  setenv("TZ", "Pacific/Auckland", 1);
  tzset();
  // Lies between the two expiries used below, 3 and 20 August, so the one has lapsed and the other
  // is still to come.
  const tessarel::DateTime now = tessarel::DateTime::parse("2026-08-10T00:00:00Z");
  // Segments come in a fixed order: count, subject, who and when, lifetime, release condition. In
  // these rows the lifetime shows for active overrides; the last row has a passed expiry but is
  // inactive, so it shows its count alone. A missing fireCount reads as 0.
  const struct {
    const char* shows;
    const char* json;
    const char* byline;
  } rows[] = {
      {"never applied, released", R"({"fireCount": 0})", "applied 0 times"},
      {"applied once", R"({"fireCount": 1})", "applied once"},
      {"applied 7 times", R"({"fireCount": "7"})", "applied 7 times"},
      {"subject and field", R"({"fireCount": 2, "subjectType": "SUPPLIER", "field": "price"})",
       "applied 2 times · supplier.price"},
      {"subject without field", R"({"subjectType": "SUPPLIER", "setBy": "Mia", "createdAt": "2026-08-03T21:05:00Z"})",
       "applied 0 times · supplier · set by Mia · 4 Aug · 09:05"},
      {"active without expiry", R"({"active": true, "fireCount": 1})", "applied once · holds until released"},
      {"active with a condition", R"({"active": true, "releaseCondition": " steel lands "})",
       "applied 0 times · holds until released · ends when: steel lands"},
      {"active and lapsed", R"({"active": true, "expiresAt": "2026-08-03T21:05:00Z"})",
       "applied 0 times · lapsed 4 Aug · 09:05"},
      {"active, lifting later", R"({"active": true, "expiresAt": "2026-08-20T21:05:00Z", "releaseCondition": "x"})",
       "applied 0 times · lifts itself 21 Aug · 09:05 · ends when: x"},
      {"released and lapsed", R"({"active": false, "expiresAt": "2026-08-03T21:05:00Z"})", "applied 0 times"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(overrideByline(CadixOverride::fromJson(Json::parse(row.json)), now), row.byline) << row.shows;
  }
}

}  // namespace
}  // namespace cadix::intercept_format_test
