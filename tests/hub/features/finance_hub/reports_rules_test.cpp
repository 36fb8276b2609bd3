/*
 * Checks the order, dates and fallback words of finance reports. Drafts are moved ahead of the
 * rest without other reordering, and the generated time is turned into a local day, or into
 * nothing when it cannot be read. The draft status also decides the verb in front of that date.
 */
#include "hub/features/finance_hub/reports/reports_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace cadix {
namespace {

TEST(ReportsRulesTest, DraftsInAnyCaseComeBeforeIssuedReportsOtherwiseInTheOrderReceived) {
  // A status that is not a draft, even an empty one, goes in the second group. Each group keeps
  // its received order.
  const std::vector<CadixFinanceReport> received = {{.id = "i1", .status = "ISSUED"},
                                                    {.id = "d1", .status = "draft"},
                                                    {.id = "i2", .status = "APPROVED"},
                                                    {.id = "d2", .status = "DRAFT"},
                                                    {.id = "i3", .status = ""}};
  std::vector<std::string> ids;
  for (const CadixFinanceReport& report : reportsInShownOrder(received)) ids.push_back(report.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"d1", "d2", "i1", "i2", "i3"}));
  EXPECT_TRUE(reportIsDraft({.status = "Draft"}));
  // The whole word must match, not just its beginning.
  EXPECT_FALSE(reportIsDraft({.status = "DRAFTED"}));
}

TEST(ReportsRulesTest, TheGeneratedDateIsTheLocalDayAndNothingWhenItDoesNotParse) {
  setenv("TZ", "Pacific/Auckland", 1);
  // In March Auckland is 13 hours ahead, so 22:00 UTC is 11:00 the next day and 10:00 UTC is 23:00
  // the same day. 09:00 at -05:00 is 14:00 UTC, thus 03:00 on 6 March. A time without an offset is
  // read as local, so 23:59 stays on 31 December. Month 13 gives an empty label instead of rolling
  // into the next year.
  const struct {
    const char* text;
    const char* label;
  } cases[] = {
      {"2026-03-05T22:00:00Z", "06 Mar 2026"},  // 6 March in Auckland
      {"2026-03-05T10:00:00Z", "05 Mar 2026"},
      {"2026-03-05", "05 Mar 2026"},  // a calendar date stays that day
      {"2026-03-05T09:00:00-05:00", "06 Mar 2026"},
      {"2026-12-31T23:59:00", "31 Dec 2026"},
      {"yesterday", ""},
      {"", ""},
      {"2026-13-01", ""},
  };
  for (const auto& row : cases) EXPECT_EQ(reportGeneratedLabel(row.text), row.label) << row.text;
  EXPECT_EQ(reportGeneratedLine({.status = "DRAFT", .generatedAt = "2026-03-05T22:00:00Z"}), "drafted 06 Mar 2026");
  EXPECT_EQ(reportGeneratedLine({.status = "ISSUED", .generatedAt = "2026-03-05T22:00:00Z"}), "issued 06 Mar 2026");
  // Without a readable date the verb is dropped too, so no lone "issued" is left.
  EXPECT_EQ(reportGeneratedLine({.status = "ISSUED", .generatedAt = "soon"}), "");
}

TEST(ReportsRulesTest, BlankTitlesLabelsAndSourcesHaveTheirWords) {
  EXPECT_EQ(reportTitle({.title = "  "}), "Untitled report");
  EXPECT_EQ(reportTitle({.title = " March "}), "March");
  EXPECT_EQ(reportFigureLabel({.label = " "}), "Figure");
  EXPECT_EQ(reportFigureSource({.source = ""}), "source not named");
  EXPECT_EQ(reportFigureSource({.source = " AR register "}), "AR register");
}

}  // namespace
}  // namespace cadix
