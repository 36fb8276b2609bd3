/*
 * Checks the proposals that move a person's later task to the day after an overlapping earlier one
 * ends. Small lists written by hand fix each rule, with the proposals compared as lines of text
 * from described. A slow pairwise version of the same rule then checks computeResequenceConflicts
 * on 300 random lists. Tasks carry local times but clash by calendar day, so the fixture has to
 * set the time zone before any task is made.
 */
#include "hub/utils/resequence_conflicts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/user.h"

namespace cadix::resequence_conflicts_test {
namespace {

using tessarel::civilDate;
using tessarel::DateTime;
using tessarel::ProcessingStatus;
using Task = std::shared_ptr<tessarel::LineItem>;
using Person = std::shared_ptr<tessarel::User>;

Person person(const std::string& id, std::optional<std::string> firstName = "Priya",
              std::optional<std::string> email = "priya@harbourline.example.com") {
  return std::make_shared<tessarel::User>(id, std::move(email), std::move(firstName), "Nair");
}
// Made before any fixture has set the zone, which does not matter because it is given no date.
// Tasks that name nobody share this one record and so fall into one group.
const Person kPriya = person("user-priya");

// Local days of March 2026 at 08:00 to start and 17:00 to end; 0 for no such end.
Task task(const std::string& id, int startDay, int endDay, std::vector<Person> who = {kPriya},
          ProcessingStatus status = ProcessingStatus::inProgress) {
  auto made = std::make_shared<tessarel::LineItem>(id);
  made->name = id;
  // Day 0 leaves the time unset, which is how cases get undated tasks and tasks with only an end.
  // Nothing checks that the end follows the start, so a case can store them the wrong way round.
  if (startDay) made->timeStart = DateTime::local(2026, 3, startDay, 8);
  if (endDay) made->timeEnd = DateTime::local(2026, 3, endDay, 17);
  made->assignedUser = std::move(who);
  made->status = status;
  return made;
}

// "<key> clash <day> to <day> shift <n>", one per proposal.
std::vector<std::string> described(const std::vector<ResequenceConflict>& conflicts) {
  // The key reads person, first task, second task. The shift comes last in the line so that the
  // random test can cut it off.
  std::vector<std::string> out;
  for (const ResequenceConflict& c : conflicts) {
    out.push_back(c.key() + " clash " + tessarel::dayMonthYearText(c.clashDay) + " to " +
                  tessarel::dayMonthYearText(c.proposedStart) + " shift " + std::to_string(c.shiftDays()));
  }
  return out;
}

class ResequenceConflictsTest : public ::testing::Test {
 protected:
  // The day numbers in the expected lines are local days, so tasks are built inside the test
  // bodies, after this has run.
  ResequenceConflictsTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

// A ends on 4 March, so both proposals lead to 5 March: B moves 5 - 3 = 2 days and C moves 5 - 4 =
// 1. The pair (B, C) would have sent C to 6 March, but C has already been moved by its pair with
// A.
TEST_F(ResequenceConflictsTest, ThreeOverlappingTasksGiveTwoProposalsAndNoTaskIsProposedTwice) {
  const Task a = task("A", 2, 4);
  const Task b = task("B", 3, 5);
  const Task c = task("C", 4, 4);
  const std::vector<ResequenceConflict> conflicts = computeResequenceConflicts({a, b, c});
  EXPECT_EQ(described(conflicts), (std::vector<std::string>{"user-priya:A:B clash 3/3/2026 to 5/3/2026 shift 2",
                                                            "user-priya:A:C clash 4/3/2026 to 5/3/2026 shift 1"}))
      << "(B, C) falls on C's start day too but sorts after (A, C)";
  ASSERT_EQ(conflicts.size(), 2u);
  // Compares pointers, so a proposal has to carry the caller's own task records and not copies of
  // them.
  EXPECT_EQ(conflicts[0].first, a);
  EXPECT_EQ(conflicts[0].second, b);
  EXPECT_EQ(conflicts[0].firstName(), "Priya");
  EXPECT_EQ(tessarel::isoWeekday(conflicts[0].clashDay), 2) << "a Tuesday";
  EXPECT_EQ(conflicts[0].firstEndDay(), civilDate(2026, 3, 4));

  // B moved two days on, as applying the first proposal leaves it: C now meets B, but moves are not chained.
  b->timeStart = DateTime::local(2026, 3, 5, 8);
  // B now runs from 5 to 7 March and shares no day with A. C is still sent to 5 March, B's new
  // first day, because the target comes from the end of A alone.
  b->timeEnd = DateTime::local(2026, 3, 7, 17);
  EXPECT_EQ(described(computeResequenceConflicts({a, b, c})),
            (std::vector<std::string>{"user-priya:A:C clash 4/3/2026 to 5/3/2026 shift 1"}));
}

TEST_F(ResequenceConflictsTest, ProposalsFollowTheRulesOfWhatClashes) {
  const Person sam = person("user-sam", "Sam", "sam@example.com");
  // The last two cases tell the span from the stored start. Y stored as 12 to 3 is read as the
  // span 3 to 12, so it clashes on 3 March, but the shift counts from the stored start: 5 - 12 =
  // -7. A shift of 0 is still listed as a proposal. With two people on both tasks Y is moved once,
  // under the smaller person id, whatever order the assignees are in.
  const struct Case {
    const char* what;
    std::vector<Task> tasks;
    std::vector<std::string> proposals;
  } cases[] = {
      {"two tasks on one day",
       {task("X", 9, 9), task("Y", 9, 9)},
       {"user-priya:X:Y clash 9/3/2026 to 10/3/2026 shift 1"}},
      {"an end on Monday meets a start on Monday",
       {task("X", 5, 9), task("Y", 9, 11)},
       {"user-priya:X:Y clash 9/3/2026 to 10/3/2026 shift 1"}},
      {"an end on Monday does not meet a start on Tuesday", {task("X", 5, 9), task("Y", 10, 11)}, {}},
      {"two people on the same two tasks: the smaller key",
       {task("X", 2, 4, {sam, kPriya}), task("Y", 3, 5, {kPriya, sam})},
       {"user-priya:X:Y clash 3/3/2026 to 5/3/2026 shift 2"}},
      {"a done task never clashes", {task("X", 2, 4, {kPriya}, ProcessingStatus::succeeded), task("Y", 3, 5)}, {}},
      {"an approved task never clashes", {task("X", 2, 4), task("Y", 3, 5, {kPriya}, ProcessingStatus::approved)}, {}},
      {"a cancelled task never clashes", {task("X", 2, 4, {kPriya}, ProcessingStatus::cancelled), task("Y", 3, 5)}, {}},
      {"an expired task still clashes",
       {task("X", 2, 4, {kPriya}, ProcessingStatus::expired), task("Y", 3, 5)},
       {"user-priya:X:Y clash 3/3/2026 to 5/3/2026 shift 2"}},
      {"an end stored before its start is read in order",
       {task("X", 6, 2), task("Y", 5, 7)},
       {"user-priya:X:Y clash 5/3/2026 to 7/3/2026 shift 2"}},
      {"an end alone is the span",
       {task("X", 0, 4), task("Y", 0, 4)},
       {"user-priya:X:Y clash 4/3/2026 to 5/3/2026 shift 1"}},
      {"undated and unassigned tasks take no part", {task("X", 0, 0), task("Y", 3, 5, {}), task("Z", 3, 5)}, {}},
      {"a second starting after the proposed day shifts back",
       {task("X", 2, 4), task("Y", 12, 3)},
       {"user-priya:X:Y clash 3/3/2026 to 5/3/2026 shift -7"}},
      {"a second starting on the proposed day shifts 0",
       {task("X", 2, 6), task("Y", 7, 3)},
       {"user-priya:X:Y clash 3/3/2026 to 7/3/2026 shift 0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(described(computeResequenceConflicts(c.tasks)), c.proposals) << c.what;
}

TEST_F(ResequenceConflictsTest, TheCardNamesThePersonByFirstNameElseByTheMailboxElseThisPerson) {
  const struct Case {
    std::optional<std::string> firstName;
    std::optional<std::string> email;
    const char* called;
  } cases[] = {
      {" Priya ", "priya@harbourline.example.com", "Priya"},
      {std::nullopt, " priya.nair@harbourline.example.com", "priya.nair"},
      {"  ", "priya", "priya"},
      {std::nullopt, std::nullopt, "this person"},
      {"", " ", "this person"},
  };
  // Blanks count as missing for both values. An email gives the trimmed text before its @, or the
  // whole text when it has none.
  for (const Case& c : cases) {
    const Person who = person("user-p", c.firstName, c.email);
    const std::vector<ResequenceConflict> conflicts =
        computeResequenceConflicts({task("X", 2, 4, {who}), task("Y", 3, 5, {who})});
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].firstName(), c.called)
        << c.firstName.value_or("(none)") << " / " << c.email.value_or("(none)");
  }
}

// The two records are different objects with one id, so the clash is only found if people are
// matched by id. The comparison of pointers then shows that the record on the later task is the
// one kept.
TEST_F(ResequenceConflictsTest, ALaterRecordOfThePersonNamesTheProposal) {
  const Person early = person("user-p", "Pri");
  const Person late = person("user-p", "Priya");
  const std::vector<ResequenceConflict> conflicts =
      computeResequenceConflicts({task("X", 2, 4, {early}), task("Y", 3, 5, {late})});
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(conflicts[0].assignee, late);
}

// The rule as it reads: every overlapping pair of a person's tasks in start order, sorted by clash day and key, each
// task moved by the first of its pairs.
std::vector<std::string> pairwiseProposals(const std::vector<Task>& tasks) {
  struct Group {
    std::string id;
    std::vector<std::pair<Task, ResequenceSpan>> tasks;
  };
  std::vector<Group> groups;
  for (const Task& t : tasks) {
    // A task without a status stays in. Of these six statuses, the table of rules above tries
    // three.
    if (t->status && (*t->status == ProcessingStatus::succeeded || *t->status == ProcessingStatus::approved ||
                      *t->status == ProcessingStatus::cancelled || *t->status == ProcessingStatus::errored ||
                      *t->status == ProcessingStatus::rejected || *t->status == ProcessingStatus::archived))
      continue;
    const std::optional<ResequenceSpan> span = ResequenceSpan::of(*t);
    if (!span) continue;
    for (const Person& who : t->assignedUser) {
      // Looks the person up by id, not by pointer, so separate records of one person land in one
      // group.
      auto group = std::ranges::find(groups, *who->id, &Group::id);
      if (group == groups.end()) group = groups.insert(groups.end(), Group{*who->id, {}});
      group->tasks.emplace_back(t, *span);
    }
  }
  std::vector<std::tuple<tessarel::CivilDate, std::string, const tessarel::LineItem*, std::string>> pairs;
  for (Group& group : groups) {
    // Has to be stable: of two tasks that start on the same day, the one earlier in the list stays
    // first, and the other is the one that moves.
    std::ranges::stable_sort(group.tasks, {}, [](const auto& entry) { return entry.second.start; });
    for (std::size_t i = 0; i < group.tasks.size(); ++i) {
      for (std::size_t j = i + 1; j < group.tasks.size(); ++j) {
        const auto& [a, spanA] = group.tasks[i];
        const auto& [b, spanB] = group.tasks[j];
        // Both comparisons are strict, so spans that share just one day overlap: an end on the 9th
        // meets a start on the 9th, but not one on the 10th.
        if (spanB.end < spanA.start || spanA.end < spanB.start) continue;
        const tessarel::CivilDate clash = std::max(spanA.start, spanB.start);
        // The order is that of the joined text, which can differ from the order of the ids. The id
        // t01 sorts before t010, but t010: sorts before t01: because the character 0 comes before
        // the colon.
        const std::string key = group.id + ":" + *a->id + ":" + *b->id;
        // Carries the second task's address for the pass below and leaves out the shift, which
        // depends on the stored start that a span no longer tells.
        pairs.emplace_back(clash, key, b.get(),
                           key + " clash " + tessarel::dayMonthYearText(clash) + " to " +
                               tessarel::dayMonthYearText(tessarel::addDays(spanA.end, 1)));
      }
    }
  }
  std::ranges::sort(pairs, [](const auto& x, const auto& y) {
    return std::tie(std::get<0>(x), std::get<1>(x)) < std::tie(std::get<0>(y), std::get<1>(y));
  });
  std::set<const tessarel::LineItem*> moved;
  std::vector<std::string> out;
  for (const auto& pair : pairs) {
    // insert reports true only the first time a task is seen, so its earliest pair in sorted order
    // decides where it goes, and its later pairs are dropped, other people's included.
    if (moved.insert(std::get<2>(pair)).second) out.push_back(std::get<3>(pair));
  }
  return out;
}

TEST_F(ResequenceConflictsTest, TheSweepGivesWhatThePairwiseWalkGivesOnRandomLists) {
  // Three of the ids extend one another (user-s, user-sa, user-sam), so the joined keys also have
  // to sort rightly across people.
  const std::vector<Person> people = {kPriya, person("user-sam", "Sam"), person("user-s", "S"),
                                      person("user-sa", "Sa")};
  const std::vector<ProcessingStatus> statuses = {ProcessingStatus::inProgress, ProcessingStatus::backlog,
                                                  ProcessingStatus::expired, ProcessingStatus::succeeded};
  // The fixed seed brings the same lists back on the next run, so the list number in a failure
  // message can be looked up again.
  std::mt19937 random(156);
  for (int list = 0; list < 300; ++list) {
    const int count = 1 + static_cast<int>(random() % 40);
    std::vector<Task> tasks;
    for (int i = 0; i < count; ++i) {
      // Days run from 0 to 28, where 0 means no time. Start and end are drawn separately, so
      // reversed spans, single ends and undated tasks all turn up.
      const int start = static_cast<int>(random() % 29);
      const int end = static_cast<int>(random() % 29);
      std::vector<Person> who;
      for (const Person& p : people) {
        if (random() % 3 == 0) who.push_back(p);
      }
      // Ids that are prefixes of each other and hold ":" test the key order.
      const std::string id = std::string(random() % 2 ? "t" : "t:") + std::to_string(random() % 3) + std::to_string(i);
      tasks.push_back(task(id, start, random() % 5 == 0 ? 0 : end, who, statuses[random() % statuses.size()]));
    }
    // Drops the shift from each line, since the pairwise version does not work it out; the tables
    // above cover it.
    std::vector<std::string> swept;
    for (const std::string& line : described(computeResequenceConflicts(tasks)))
      swept.push_back(line.substr(0, line.rfind(" shift ")));
    ASSERT_EQ(swept, pairwiseProposals(tasks)) << "list " << list;
  }
}

}  // namespace
}  // namespace cadix::resequence_conflicts_test
