#include "app/screens/assessments/tender/tender_tab_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::tender_tab_rules_test {
namespace {

constexpr TenderTabLayout kWide{.narrow = false, .todosVisible = false};
constexpr TenderTabLayout kWideTodos{.narrow = false, .todosVisible = true};
constexpr TenderTabLayout kNarrow{.narrow = true, .todosVisible = false};
constexpr TenderTabLayout kNarrowTodos{.narrow = true, .todosVisible = true};

// The bar after each label, the last one included, keeps the boundaries visible, so two labels run
// together would not compare equal.
std::string joined(const std::vector<std::string>& labels) {
  std::string text;
  for (const std::string& label : labels) text += label + "|";
  return text;
}

TEST(TenderTabs, LabelsFollowTheBarAndTheTodos) {
  EXPECT_EQ(joined(kWide.labels()),
            "Overview|Measure|Line Items|Material List|Files|Team|Memory|Reports|Quote Requests|Customer Quotes|");
  EXPECT_EQ(joined(kNarrowTodos.labels()),
            "Overview|Todos|Items|Materials|Chat|Preview|Files|Team|Memory|Reports|Quote Requests|Customer Quotes|");
  EXPECT_EQ(kWide.count(), 10);
  EXPECT_EQ(kWideTodos.count(), 11);
  EXPECT_EQ(kNarrow.count(), 11);
  EXPECT_EQ(kNarrowTodos.count(), 12);
}

// An empty position means that the layout has no such tab; an empty `recorded` means that the page
// leaves no number behind.
struct IndexCase {
  TenderPage page;
  std::optional<int> wide, wideTodos, narrow, narrowTodos;
  std::optional<std::int64_t> recorded;
};

TEST(TenderTabs, EveryPageSitsWhereTheTableSaysAndRecordsItsNumber) {
  const IndexCase cases[] = {
      {TenderPage::overview, 0, 0, 0, 0, 0},       {TenderPage::todos, std::nullopt, 1, std::nullopt, 1, std::nullopt},
      {TenderPage::estimation, 1, 2, 4, 5, 1},     {TenderPage::lineItems, 2, 3, 1, 2, 2},
      {TenderPage::materialList, 3, 4, 2, 3, 3},   {TenderPage::chat, std::nullopt, std::nullopt, 3, 4, std::nullopt},
      {TenderPage::files, 4, 5, 5, 6, 4},          {TenderPage::team, 5, 6, 6, 7, 5},
      {TenderPage::memory, 6, 7, 7, 8, 6},         {TenderPage::reports, 7, 8, 8, 9, 7},
      {TenderPage::quoteRequests, 8, 9, 9, 10, 8}, {TenderPage::customerQuotes, 9, 10, 10, 11, 9},
  };
  for (const IndexCase& each : cases) {
    SCOPED_TRACE(wideTabLabel(each.page));
    EXPECT_EQ(kWide.indexOf(each.page), each.wide);
    EXPECT_EQ(kWideTodos.indexOf(each.page), each.wideTodos);
    EXPECT_EQ(kNarrow.indexOf(each.page), each.narrow);
    EXPECT_EQ(kNarrowTodos.indexOf(each.page), each.narrowTodos);
    for (const TenderTabLayout& layout : {kWide, kWideTodos, kNarrow, kNarrowTodos}) {
      if (const std::optional<int> index = layout.indexOf(each.page)) {
        EXPECT_EQ(layout.recordedTab(*index), each.recorded);
      }
    }
    if (each.recorded) {
      EXPECT_EQ(recordedPage(*each.recorded), each.page);
    }
  }
}

// The wide bar ends at 9, so 10 is the first position past it; the recorded numbers end at 9 too.
TEST(TenderTabs, TodosChatAndIndexesOutsideTheBarAreNotRecorded) {
  EXPECT_EQ(kWideTodos.recordedTab(1), std::nullopt);
  EXPECT_EQ(kNarrow.recordedTab(3), std::nullopt);
  EXPECT_EQ(kNarrowTodos.recordedTab(4), std::nullopt);
  EXPECT_EQ(kWide.recordedTab(10), std::nullopt);
  EXPECT_EQ(kWide.recordedTab(-1), std::nullopt);
  EXPECT_EQ(recordedPage(10), std::nullopt);
  EXPECT_EQ(recordedPage(-1), std::nullopt);
}

TEST(TenderTabs, NarrowCustomerQuotesRecordsNineLikeTheWideTab) {
  EXPECT_EQ(kNarrow.recordedTab(10), 9);
  EXPECT_EQ(kWide.recordedTab(9), 9);
}

// `index` is a position in the bar before the change, `expected` one in the bar after it.
struct TodosChange {
  const char* name;
  TenderTabLayout before;
  int index;
  bool nowVisible;
  int expected;
};

TEST(TenderTabs, TheTodosTabComingOrGoingKeepsThePageShown) {
  const TodosChange cases[] = {
      {"added while Files shows", kWide, 4, true, 5},
      {"added while Overview shows", kWide, 0, true, 0},
      {"added while Measure shows", kWide, 1, true, 2},
      {"added while narrow Customer quotes shows", kNarrow, 10, true, 11},
      {"removed while Todos shows (wide)", kWideTodos, 1, false, 0},
      {"removed while Todos shows (narrow)", kNarrowTodos, 1, false, 0},
      {"removed while narrow Chat shows", kNarrowTodos, 4, false, 3},
      {"removed while Customer Quotes shows", kWideTodos, 10, false, 9},
      {"no change", kWide, 4, false, 4},
      {"an index past the bar is clamped", kWideTodos, 14, false, 9},
  };
  for (const TodosChange& each : cases) {
    SCOPED_TRACE(each.name);
    const int moved = each.before.indexAfterTodosChange(each.index, each.nowVisible);
    EXPECT_EQ(moved, each.expected);
  }
  // The page shown and what it records stay the same.
  EXPECT_EQ(kWideTodos.pageAt(kWide.indexAfterTodosChange(4, true)), TenderPage::files);
  EXPECT_EQ(kWideTodos.recordedTab(5), 4);
  EXPECT_EQ(kNarrow.pageAt(kNarrowTodos.indexAfterTodosChange(4, false)), TenderPage::chat);
}

// The measure target leads to the estimation page, which is second in the wide bar but comes after
// Chat in the narrow one, hence 1 against 4.
TEST(TenderTabs, NavigationTargetsTheLineItemsOrTheMeasurePageOfTheBar) {
  EXPECT_EQ(kWide.indexFor(AssessmentNavTarget::lineItems), 2);
  EXPECT_EQ(kWideTodos.indexFor(AssessmentNavTarget::lineItems), 3);
  EXPECT_EQ(kNarrow.indexFor(AssessmentNavTarget::lineItems), 1);
  EXPECT_EQ(kNarrowTodos.indexFor(AssessmentNavTarget::lineItems), 2);
  EXPECT_EQ(kWide.indexFor(AssessmentNavTarget::measure), 1);
  EXPECT_EQ(kWideTodos.indexFor(AssessmentNavTarget::measure), 2);
  EXPECT_EQ(kNarrow.indexFor(AssessmentNavTarget::measure), 4);
  EXPECT_EQ(kNarrowTodos.indexFor(AssessmentNavTarget::measure), 5);
}

// The sequence number decides, not the target: the same target with number 3 moves again, while a
// repeated 1 does not. An empty request in between leaves the last number remembered.
TEST(TenderTabs, ANavigationRequestMovesOncePerNewSequence) {
  TenderNavigationFollower follower;
  using R = AssessmentNavRequest;
  EXPECT_EQ(follower.take(std::nullopt), std::nullopt);
  EXPECT_EQ(follower.take(R{AssessmentNavTarget::measure, 1}), AssessmentNavTarget::measure);
  EXPECT_EQ(follower.take(R{AssessmentNavTarget::measure, 1}), std::nullopt) << "a rebuild";
  EXPECT_EQ(follower.take(std::nullopt), std::nullopt) << "back to none";
  EXPECT_EQ(follower.take(R{AssessmentNavTarget::measure, 1}), std::nullopt) << "none forgets nothing";
  EXPECT_EQ(follower.take(R{AssessmentNavTarget::lineItems, 2}), AssessmentNavTarget::lineItems);
  EXPECT_EQ(follower.take(R{AssessmentNavTarget::lineItems, 3}), AssessmentNavTarget::lineItems);
}

}  // namespace
}  // namespace tessarel::tender_tab_rules_test
