#include "app/services/chat/clarification_list_rules.h"

#include <gtest/gtest.h>

namespace tessarel::clarification_list_rules_test {
namespace {

Clarification clarification(std::string id, std::string kind, std::string severity, std::string status) {
  Clarification each;
  each.id = std::move(id);
  each.kind = std::move(kind);
  each.severity = std::move(severity);
  each.status = std::move(status);
  each.title = "Question " + each.id;
  return each;
}

std::string idsOf(const std::vector<Clarification>& list) {
  std::string ids;
  for (const Clarification& each : list) ids += each.id + " ";
  return ids;
}

TEST(ClarificationAccents, SeverityAndKindGiveTheirColours) {
  EXPECT_EQ(severityAccent("blocking"), ClarificationAccent::error);
  EXPECT_EQ(severityAccent("important"), ClarificationAccent::tertiary);
  EXPECT_EQ(severityAccent("info"), ClarificationAccent::secondary);
  EXPECT_EQ(severityAccent("critical"), ClarificationAccent::secondary);
  EXPECT_EQ(kindBadge("info_request"), (ClarificationKindBadge{"Info request", ClarificationAccent::primary}));
  EXPECT_EQ(kindBadge("provisional_scope"), (ClarificationKindBadge{"Provisional", ClarificationAccent::primary}));
  EXPECT_EQ(kindBadge("risk_flag"), (ClarificationKindBadge{"Risk flag", ClarificationAccent::tertiary}));
  EXPECT_EQ(kindBadge("deal_breaker"), (ClarificationKindBadge{"Deal breaker", ClarificationAccent::error}));
  EXPECT_EQ(kindBadge("site_note"), (ClarificationKindBadge{"site_note", ClarificationAccent::primary}));
}

TEST(ClarificationStrip, PagesThroughTheOpenOnesOnly) {
  const std::vector<Clarification> all = {
      clarification("a", "info_request", "blocking", "answered"), clarification("b", "info_request", "info", "open"),
      clarification("c", "risk_flag", "important", "open"), clarification("d", "deal_breaker", "critical", "open")};
  const std::vector<Clarification> open = openClarifications(all);
  EXPECT_EQ(idsOf(open), "b c d ");
  EXPECT_EQ(stripPositionText(1, 5), "2 / 5");
  EXPECT_EQ(focusedStripIndex(open, "c"), 1);
  EXPECT_EQ(focusedStripIndex(open, "a"), std::nullopt) << "answered: consumed without moving";
  EXPECT_EQ(focusedStripIndex(open, "zz"), std::nullopt);
  EXPECT_TRUE(openClarifications({all[0]}).empty()) << "only answered ones: no strip";
}

TEST(ClarificationStrip, TheIndexIsClampedWhenTheOpenListShrinks) {
  // Fifth of five answered: the strip shows the fourth of four.
  EXPECT_EQ(clampedStripIndex(4, 4), 3);
  EXPECT_EQ(stripPositionText(clampedStripIndex(4, 4), 4), "4 / 4");
  EXPECT_EQ(clampedStripIndex(2, 5), 2);
  EXPECT_EQ(clampedStripIndex(-1, 5), 0);
  EXPECT_EQ(clampedStripIndex(3, 0), 0);
}

TEST(ClarificationList, GroupsBySeverityAndLeavesOtherSeveritiesOut) {
  const std::vector<Clarification> all = {
      clarification("i1", "info_request", "info", "open"), clarification("b1", "info_request", "blocking", "open"),
      clarification("x1", "deal_breaker", "critical", "open"), clarification("i2", "risk_flag", "info", "answered"),
      clarification("b2", "provisional_scope", "blocking", "answered")};
  const std::vector<ClarificationSection> sections = clarificationSections(all);
  ASSERT_EQ(sections.size(), 2U) << "no Important members, and critical has no section";
  EXPECT_EQ(sections[0].label, "Blocking");
  EXPECT_EQ(sections[0].accent, ClarificationAccent::error);
  EXPECT_EQ(idsOf(sections[0].members), "b1 b2 ");
  EXPECT_EQ(sections[1].label, "Info");
  EXPECT_EQ(idsOf(sections[1].members), "i1 i2 ");
  EXPECT_TRUE(clarificationSections({}).empty());
}

TEST(ClarificationList, ContinueWaitsForAnAnsweredAnswerableOne) {
  const Clarification openQuestion = clarification("q", "info_request", "info", "open");
  const Clarification answeredRisk = clarification("r", "risk_flag", "important", "answered");
  const Clarification answeredScope = clarification("s", "provisional_scope", "blocking", "answered");
  EXPECT_FALSE(canContinueAfterAnswers({}));
  EXPECT_FALSE(canContinueAfterAnswers({openQuestion}));
  EXPECT_FALSE(canContinueAfterAnswers({openQuestion, answeredRisk})) << "risk flags never count";
  EXPECT_TRUE(canContinueAfterAnswers({openQuestion, answeredScope}));
}

TEST(ClarificationList, TheDialogFillsNarrowWindowsAndIsBoundedOnWideOnes) {
  EXPECT_EQ(clarificationsDialogSize(767, 900), std::nullopt);
  EXPECT_EQ(clarificationsDialogSize(768, 900), (ClarificationsDialogSize{560, 680}));
  EXPECT_EQ(clarificationsDialogSize(768, 600), (ClarificationsDialogSize{560, 510}));
  EXPECT_EQ(clarificationsDialogSize(1280, 720), (ClarificationsDialogSize{560, 612}));
}

}  // namespace
}  // namespace tessarel::clarification_list_rules_test
