/*
 * Checks the pure rules behind the ticket list and the bug report form, with no window and no
 * backend. Tickets are parsed from small JSON objects and pass through filtering, grouping, badge
 * texts and the meta row, while the form's input is turned into a request. Most tests are tables
 * whose rows carry the input beside the expected result, and a text sent to the failure message
 * names the row. The filter also takes a cache of search texts that the caller owns, so some tests
 * run it repeatedly over one cache to see that it stays current.
 */
#include "app/screens/tickets/ticket_list_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/tickets/create_ticket_rules.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"

namespace tessarel::ticket_list_rules_test {
namespace {

// Parsing from JSON instead of setting fields lets a test leave a key out, which is how a ticket
// without a type, status or name comes about here.
std::shared_ptr<LineItem> ticket(const Json& json) { return std::make_shared<LineItem>(LineItem::fromJson(json)); }

// Keeps the order of the input, so comparing the result checks order as well as membership. A
// ticket without an id shows as "-" instead of vanishing from the list.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<LineItem>>& tickets) {
  std::vector<std::string> ids;
  for (const auto& entry : tickets) ids.push_back(entry->id.value_or("-"));
  return ids;
}

// The leading newline parts the block from the visible text before it. Its word "critical" occurs
// nowhere else in the sample, so a search that finds it must have read the block.
const std::string kSevereBlock = "\n<!-- cadix-meta\n{\"severity\":\"critical\"}\ncadix-meta -->";

// Each call builds new objects, so a test may edit its tickets without touching another's. The
// five differ on purpose: a has two spaces in its name and a hidden block, c has neither type nor
// status, d has a status outside the groups and an assessment without a name, and e mentions login
// only in its description.
std::vector<std::shared_ptr<LineItem>> sample() {
  return {
      ticket({{"id", "a"}, {"name", "Login  broken"}, {"lineItemType", "BUG"}, {"description", "Tap" + kSevereBlock}}),
      ticket({{"id", "b"}, {"name", "Write docs"}, {"lineItemType", "TASK"}, {"status", "IN_PROGRESS"}}),
      ticket({{"id", "c"}, {"name", "No type"}, {"relatedAssessment", {{"id", "asm-roof"}, {"name", "Storm Ärea"}}}}),
      ticket({{"id", "d"}, {"name", "Queued"}, {"status", "QUEUED"}, {"relatedAssessment", {{"id", "asm-x"}}}}),
      ticket({{"id", "e"}, {"name", "Done one"}, {"status", "SUCCEEDED"}, {"description", "Fixed login"}}),
  };
}

TEST(TicketFilters, MatchTypeStatusAndTheVisibleTextInAnyCase) {
  struct Case {
    const char* what;
    TicketFilters filters;
    std::vector<std::string> ids;
  };
  // An unset filter lets everything through, and those set must all hold. In the last row "o"
  // alone would match several tickets, but only b ("Write docs") is also a TASK in progress. The
  // type filter compares the stored value, so c, which has none, is missing under TASK although
  // its badge would read "Task".
  const Case cases[] = {
      {"none", {}, {"a", "b", "c", "d", "e"}},
      {"two typed spaces match only two in a row", {.search = "  "}, {"a"}},
      {"the block's severity is not searched", {.search = "critical"}, {}},
      {"the assessment's name matches", {.search = "storm"}, {"c"}},
      {"the assessment's id does not", {.search = "asm-"}, {}},
      {"Unicode lower case", {.search = "ÄREA"}, {"c"}},
      {"capitals find lower case, description too", {.search = "LOGIN"}, {"a", "e"}},
      {"TASK hides typeless tickets", {.type = "TASK"}, {"b"}},
      {"BUG", {.type = "BUG"}, {"a"}},
      {"no status counts as open", {.status = ProcessingStatus::notStarted}, {"a", "c"}},
      {"all three", {.search = "o", .type = "TASK", .status = ProcessingStatus::inProgress}, {"b"}},
  };
  // One cache serves every row, so a text stored during one search must give the right answer for
  // the next.
  TicketSearchTexts texts;
  const auto tickets = sample();
  for (const Case& c : cases) EXPECT_EQ(idsOf(applyTicketFilters(tickets, c.filters, texts)), c.ids) << c.what;
}

TEST(TicketFilters, TheCachedTextsFollowAnEditedDescription) {
  TicketSearchTexts texts;
  const auto tickets = sample();
  EXPECT_EQ(idsOf(applyTicketFilters(tickets, {.search = "tap"}, texts)), (std::vector<std::string>{"a"}));
  // The edit happens inside the same object, with its id and address unchanged. A cache that
  // looked only at either of those would still find "Tap".
  tickets[0]->description = "Swipe";
  EXPECT_TRUE(applyTicketFilters(tickets, {.search = "tap"}, texts).empty());
}

TEST(TicketFilters, ATicketNoLongerListedLeavesTheCachedTexts) {
  TicketSearchTexts texts;
  auto tickets = sample();
  (void)applyTicketFilters(tickets, {.search = "o"}, texts);
  // The cache holds an entry for each ticket in the list, not only for those that matched the
  // search.
  EXPECT_EQ(texts.size(), tickets.size());
  // The list read again holds new objects for the same tickets, and one ticket fewer.
  for (int read = 0; read < 3; ++read) {
    // Five entries are cached before the loop, and each round brings four new objects. Entries
    // kept per object and never dropped would grow to 5 + 3 * 4 = 17, and entries kept per id
    // would stay at 5 because of the missing e. Only dropping what is no longer listed gives 4.
    tickets = sample();
    tickets.pop_back();
    (void)applyTicketFilters(tickets, {.search = "o"}, texts);
  }
  EXPECT_EQ(texts.size(), tickets.size());
}

TEST(TicketFilters, AnyFilterIsActiveButOnlyAChoiceLightsTheDot) {
  EXPECT_FALSE(TicketFilters{}.active());
  // The search is not trimmed, so a single space already counts as a filter.
  EXPECT_TRUE(TicketFilters{.search = " "}.active());
  EXPECT_FALSE(TicketFilters{.search = "x"}.choiceActive());
  EXPECT_TRUE(TicketFilters{.type = "BUG"}.choiceActive());
  EXPECT_TRUE(TicketFilters{.status = ProcessingStatus::cancelled}.choiceActive());
}

TEST(TicketGroups, FourGroupsInFixedOrderWithoutOtherStatuses) {
  auto tickets = sample();
  tickets.push_back(ticket({{"id", "f"}, {"status", "CANCELLED"}}));
  tickets.push_back(ticket({{"id", "g"}, {"status", "NOT_STARTED"}}));
  std::vector<std::string> rows;
  // Open holds a and c, which have no status, and g, which states NOT_STARTED. The queued d is
  // counted nowhere, so six of the seven tickets appear.
  for (const TicketGroup& group : groupTickets(tickets)) {
    rows.push_back(ticketGroupLabel(group.status) + ":" + std::to_string(group.tickets.size()));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Open:3", "In Progress:1", "Done:1", "Cancelled:1"}));
  // A group without tickets is left out, so a list of nothing but queued tickets gives no groups
  // at all.
  EXPECT_TRUE(groupTickets({ticket({{"id", "q"}, {"status", "QUEUED"}})}).empty());
  EXPECT_EQ(ticketGroupLabel(std::nullopt), "All statuses");
}

TEST(TicketBadges, TypeSeverityAndStatusTextsAndColours) {
  const AppSemanticColors palette = AppSemanticColors::light();
  EXPECT_EQ(ticketTypeLabel("BUG"), "Bug");
  // The type is compared exactly: "bug" in lower case is treated like TASK and like no type.
  for (const std::optional<std::string> type :
       {std::optional<std::string>("TASK"), std::optional<std::string>("bug"), std::optional<std::string>()}) {
    EXPECT_EQ(ticketTypeLabel(type), "Task");
    EXPECT_EQ(ticketTypeColor(type, palette), palette.blue);
  }
  EXPECT_EQ(ticketTypeColor("BUG", palette), palette.red);
  // Colours go by the exact lower-case word, so "High" gets the gray of an unknown severity though
  // its label equals that of "high". An unknown word is still shown, with its first letter raised,
  // and "élevé" needs that done by character and not by byte.
  const struct {
    const char* severity;
    Color color;
    const char* label;
  } severities[] = {{"critical", palette.red, "Critical"},
                    {"high", palette.severityHigh, "High"},
                    {"medium", palette.severityMedium, "Medium"},
                    {"low", palette.severityLow, "Low"},
                    {"High", palette.gray, "High"},
                    {"urgent", palette.gray, "Urgent"},
                    {"élevé", palette.gray, "Élevé"}};
  for (const auto& s : severities) {
    EXPECT_EQ(ticketSeverityColor(s.severity, palette), s.color) << s.severity;
    EXPECT_EQ(ticketSeverityLabel(s.severity), s.label) << s.severity;
  }
  // The rows above compare palette entries with each other and would not notice a changed palette.
  // This one fixes the value itself.
  EXPECT_EQ(palette.severityHigh, Color{0xFFEF4444});
  using S = ProcessingStatus;
  const struct {
    S status;
    const char* label;
    Color color;
  } statuses[] = {
      {S::notStarted, "Not Started", palette.blue},
      {S::itemExisted, "Existed", palette.gray},
      {S::queued, "Queued", palette.amber},
      {S::inPreProcessing, "Pre-Processing", palette.amber},
      {S::inProgress, "In Progress", palette.amber},
      {S::indexing, "Indexing", palette.amber},
      {S::summarizing, "Summarizing", palette.amber},
      {S::preprocessed, "Pre-Processed", palette.emerald},
      {S::succeeded, "Succeeded", palette.emerald},
      {S::errored, "Error", palette.red},
      {S::cancelled, "Cancelled", palette.gray},
      {S::expired, "Expired", palette.red},
      {S::draft, "Draft", palette.blue},
      {S::archived, "Archived", palette.gray},
      {S::published, "Published", palette.emerald},
      {S::submitted, "Submitted", palette.gray},
      {S::approved, "Approved", palette.gray},
      {S::underReview, "Under Review", palette.gray},
      {S::rejected, "Rejected", palette.red},
      {S::todayActive, "Today", palette.amber},
      {S::backlog, "Backlog", palette.blue},
  };
  // A status added to the enum without a row here fails at this line, so the table can't fall
  // behind unnoticed.
  EXPECT_EQ(std::size(statuses), ProcessingStatus::values().size());
  for (const auto& s : statuses) {
    EXPECT_EQ(ticketStatusLabel(s.status), s.label);
    EXPECT_EQ(ticketStatusColor(s.status, palette), s.color) << s.label;
  }
}

// UTC+2, so that a late UTC evening is the next local day.
class TicketMetaTest : public testing::Test {
 protected:
  // In a POSIX zone string the sign counts westward, so -2 means two hours ahead of UTC. The last
  // argument replaces a TZ already set on the machine.
  TicketMetaTest() { setenv("TZ", "<+02>-2", 1); }
};

TEST_F(TicketMetaTest, TheMetaRowShowsWhatTheTicketHolds) {
  // A ticket with only an id gives zero counts and unset texts.
  const TicketMeta bare = ticketMetaOf(*ticket({{"id", "x"}}));
  EXPECT_EQ(bare.assessment, std::nullopt);
  EXPECT_EQ(bare.attachments, 0U);
  EXPECT_EQ(bare.comments, 0U);
  EXPECT_EQ(bare.updated, std::nullopt);
  EXPECT_EQ(bare.due, std::nullopt);
  const TicketMeta full =
      ticketMetaOf(*ticket({{"id", "x"},
                            {"relatedAssessment", {{"id", "asm-9"}}},
                            {"messages", Json::array({{{"id", "m1"}}, {{"id", "m2"}}, {{"id", "m3"}}})},
                            {"attachments", Json::array({{{"id", "f1"}}})},
                            {"updatedAt", "2024-03-05T10:00:00Z"},
                            {"timeEnd", "2024-01-05T23:30:00Z"}}));
  EXPECT_EQ(full.assessment, "asm-9") << "the id without a name";
  EXPECT_EQ(full.attachments, 1U);
  EXPECT_EQ(full.comments, 3U);
  EXPECT_EQ(full.updated, "Updated Mar 5");
  // 23:30 UTC on January 5 is 01:30 on January 6 at UTC+2, so a date formatted in UTC would read
  // "Jan 5" here.
  EXPECT_EQ(full.due, "Jan 6");
}

TEST(BugReport, TheRequestTrimsAndAddsTheBlockOnlyForBugFields) {
  // An unset name in a row means that no request is expected at all. Fields holding only spaces
  // count as empty, and the block lists only the fields that were filled in.
  const struct {
    const char* what;
    BugReportInput input;
    std::optional<std::string> name;
    std::optional<std::string> description;
  } cases[] = {
      {"a blank title sends nothing", {.title = "   "}, std::nullopt, std::nullopt},
      {"no bug field, no block", {.title = " Crash ", .description = " It crashes "}, "Crash", "It crashes"},
      {"nothing at all, no description", {.title = "Crash", .expected = "  ", .actual = " "}, "Crash", std::nullopt},
      {"a severity alone is the block alone",
       {.title = "Crash", .severity = "high"},
       "Crash",
       "<!-- cadix-meta\n{\"severity\":\"high\"}\ncadix-meta -->"},
      {"steps and behaviour",
       {.title = "Crash", .description = "D", .steps = {"Open"}, .expected = " Works ", .actual = "Fails"},
       "Crash",
       "D\n<!-- cadix-meta\n{\"reproSteps\":[\"Open\"],\"expectedBehavior\":\"Works\",\"actualBehavior\":\"Fails\"}\n"
       "cadix-meta -->"},
  };
  for (const auto& c : cases) {
    const std::optional<BugReportRequest> request = bugReportRequestOf(c.input);
    EXPECT_EQ(request.has_value(), c.name.has_value()) << c.what;
    // A mismatch between the two was already reported by the line above. Skipping here keeps the
    // row from reading an empty optional.
    if (!request || !c.name) continue;
    EXPECT_EQ(request->name, *c.name) << c.what;
    EXPECT_EQ(request->description, c.description) << c.what;
  }
}

TEST(BugReport, SeverityTogglesAndBlankStepsAreNotAdded) {
  EXPECT_EQ(toggledSeverity(std::nullopt, "high"), "high");
  // Choosing the selected severity again clears it, while another one replaces it.
  EXPECT_EQ(toggledSeverity("high", "high"), std::nullopt);
  EXPECT_EQ(toggledSeverity("high", "low"), "low");
  EXPECT_EQ(stepToAdd("  "), std::nullopt);
  EXPECT_EQ(stepToAdd(" Tap save "), "Tap save");
}

// The list has twelve named jobs, then one whose name contains "abc" and one without a name whose
// id contains it. An empty query returns the first eight in list order.
TEST(BugReport, AssessmentOptionsAreAtMostEightAndMatchTheDisplayName) {
  std::vector<std::shared_ptr<Assessment>> assessments;
  for (int i = 1; i <= 12; ++i) {
    assessments.push_back(std::make_shared<Assessment>(
        Assessment::fromJson(Json{{"id", "asm-" + std::to_string(i)}, {"name", "Job " + std::to_string(i)}})));
  }
  assessments.push_back(std::make_shared<Assessment>(Assessment::fromJson(Json{{"id", "a"}, {"name", "xabcx"}})));
  assessments.push_back(std::make_shared<Assessment>(Assessment::fromJson(Json{{"id", "id-abc-1"}})));
  const auto first = assessmentOptions(assessments, "");
  ASSERT_EQ(first.size(), kMaxAssessmentOptions);
  EXPECT_EQ(first.front()->id, "asm-1");
  EXPECT_EQ(first.back()->id, "asm-8");
  std::vector<std::string> found;
  // The query's capitals and trailing space are ignored. The second match has no name, so its id
  // is what is displayed and searched.
  for (const auto& option : assessmentOptions(assessments, "ABC ")) found.push_back(assessmentNameOrId(*option));
  EXPECT_EQ(found, (std::vector<std::string>{"xabcx", "id-abc-1"}));
}

}  // namespace
}  // namespace tessarel::ticket_list_rules_test
