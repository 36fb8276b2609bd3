/*
 * Checks how the automation dials of several projects merge into one headline, and how a project's
 * heading is chosen. The headline takes one pointer per project, null while that project's list is
 * loading, and collects the locked dials in project order.
 */
#include "hub/features/finance_hub/intercept/finance_intercept_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/assessment.h"

namespace cadix::finance_intercept_rules_test {
namespace {

using tessarel::Json;

CadixAutomationDial dialOf(const char* jobKey, bool locked, const char* reason = "") {
  CadixAutomationDial dial;
  // The suffix gives the locked and unlocked dials of one job different ids, so a mix-up would
  // show in the result.
  dial.id = std::string(jobKey) + (locked ? "-locked" : "");
  dial.jobKey = jobKey;
  dial.locked = locked;
  dial.lockReason = reason;
  return dial;
}

// Joins id and lock reason. Both projects' invoice_post dials share an id, so the reason is what
// tells which one was kept.
std::vector<std::string> idsOf(const FinanceInterceptHeadline& headline) {
  std::vector<std::string> ids;
  for (const CadixAutomationDial& dial : headline.locked) ids.push_back(dial.id + ":" + dial.lockReason);
  return ids;
}

TEST(FinanceInterceptRulesTest, HeadlineRulesKeepTheFirstLockedDialOfEachJob) {
  // These lists need to outlive the table below, which stores their addresses.
  const std::vector<CadixAutomationDial> first = {dialOf("invoice_post", true, "first"), dialOf("po_draft", false)};
  const std::vector<CadixAutomationDial> second = {dialOf("invoice_post", true, "second"),
                                                   dialOf("claim_send", true, "claims")};
  const std::vector<CadixAutomationDial> none = {dialOf("po_draft", false)};
  const struct {
    const char* label;
    std::vector<FinanceInterceptDials> dials;
    std::vector<std::string> locked;
    // True while no list has loaded, which includes having no project at all. One loaded list
    // turns it off, even if it holds no locks and another list is still loading.
    bool reading;
  } cases[] = {
      {"two projects lock one job: the first project's row",
       {&first, &second},
       {"invoice_post-locked:first", "claim_send-locked:claims"},
       false},
      {"a loading project gives nothing",
       {nullptr, &second},
       {"invoice_post-locked:second", "claim_send-locked:claims"},
       false},
      {"every list still loading", {nullptr, nullptr}, {}, true},
      {"no project at all", {}, {}, true},
      {"one loaded list without locks ends the reading line", {nullptr, &none}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const FinanceInterceptHeadline headline = financeInterceptHeadline(c.dials);
    EXPECT_EQ(idsOf(headline), c.locked);
    EXPECT_EQ(headline.reading, c.reading);
  }
}

TEST(FinanceInterceptRulesTest, AProjectIsHeadedByItsNameElseSlugElseId) {
  // The chosen text is trimmed and put in upper case. A name of spaces counts as missing, so " "
  // with slug "harbour-line" gives HARBOUR-LINE.
  const struct {
    const char* label;
    const char* project;
    const char* eyebrow;
  } cases[] = {
      {"a name", R"({"id": "prj-1", "name": " Harbour Line ", "slug": "harbour"})", "HARBOUR LINE"},
      {"a blank name", R"({"id": "prj-1", "name": " ", "slug": "harbour-line"})", "HARBOUR-LINE"},
      {"neither", R"({"id": "prj-3001"})", "PRJ-3001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const tessarel::Assessment project = tessarel::Assessment::fromJson(Json::parse(c.project));
    EXPECT_EQ(financeInterceptProjectEyebrow(project), c.eyebrow);
  }
}

}  // namespace
}  // namespace cadix::finance_intercept_rules_test
