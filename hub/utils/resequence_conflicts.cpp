/*
 * Finds people booked on two open tasks at once and proposes a later start for the second.
 * computeResequenceConflicts turns tasks into day-number spans, groups them by assignee, sorts
 * each group by start and keeps one clash per task to be moved, then orders the results by day and
 * key. Its stages hold plain pointers into `candidates` and `groups`, so both vectors must be
 * complete before addresses into them are taken. ResequenceConflict's methods work out the texts
 * and days of one proposal.
 */
#include "hub/utils/resequence_conflicts.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "hub/utils/task_status_rules.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::CivilDate;

// A candidate's span as day numbers, read once: the pair walk compares integers only.
struct ResequenceCandidate {
  std::shared_ptr<tessarel::LineItem> task;
  int start = 0;
  int end = 0;
};

// Days since 1970-01-01, so adding 1 crosses month and year ends without calendar arithmetic.
int resequenceDayNumber(const CivilDate& date) {
  return static_cast<int>(std::chrono::sys_days{date}.time_since_epoch().count());
}

CivilDate resequenceDateOf(int dayNumber) { return CivilDate{std::chrono::sys_days{std::chrono::days{dayNumber}}}; }

struct ResequenceGroup {
  std::string id;
  std::shared_ptr<tessarel::User> user;
  // Points into the `candidates` vector, which must not grow or move while a group is in use.
  std::vector<const ResequenceCandidate*> tasks;
};

using ResequenceKeyParts = std::array<std::string_view, 5>;

std::string_view resequenceIdOf(const tessarel::LineItem& task) {
  return task.id ? std::string_view(*task.id) : std::string_view();
}

// The pieces of a conflict's key, "<assignee>:<first>:<second>", compared without joining them.
ResequenceKeyParts resequenceKeyParts(const ResequenceGroup& group, const ResequenceCandidate& first,
                                      const ResequenceCandidate& second) {
  // Must give the same pieces in the same order as ResequenceConflict::key(), since the choice of
  // a clash uses this and the final sort uses that.
  return {group.id, ":", resequenceIdOf(*first.task), ":", resequenceIdOf(*second.task)};
}

// As the joined texts would compare: by unsigned bytes, a prefix first.
int resequenceKeyCompare(const ResequenceKeyParts& a, const ResequenceKeyParts& b) {
  std::size_t pieceA = 0, atA = 0, pieceB = 0, atB = 0;
  // Walks both keys as if joined, skipping empty pieces. With assignees "u1" and "u10" the third
  // byte is ":" against "0", so "u10" sorts first, where comparing the ids alone would put "u1"
  // first.
  while (true) {
    while (pieceA < a.size() && atA == a[pieceA].size()) ++pieceA, atA = 0;
    while (pieceB < b.size() && atB == b[pieceB].size()) ++pieceB, atB = 0;
    const bool endA = pieceA == a.size();
    const bool endB = pieceB == b.size();
    if (endA || endB) return endA == endB ? 0 : (endA ? -1 : 1);
    const auto charA = static_cast<unsigned char>(a[pieceA][atA++]);
    const auto charB = static_cast<unsigned char>(b[pieceB][atB++]);
    if (charA != charB) return charA < charB ? -1 : 1;
  }
}

}  // namespace

std::optional<ResequenceSpan> ResequenceSpan::of(const tessarel::LineItem& task) {
  if (!task.timeStart && !task.timeEnd) return std::nullopt;
  CivilDate start = tessarel::localDate(task.timeStart ? *task.timeStart : *task.timeEnd);
  CivilDate end = tessarel::localDate(task.timeEnd ? *task.timeEnd : *task.timeStart);
  // Dates stored as 9 and 6 March become the span 6 to 9 March, so later code can rely on the
  // start not being after the end.
  if (end < start) std::swap(start, end);
  return ResequenceSpan{.start = start, .end = end};
}

std::string ResequenceConflict::key() const {
  return (assignee ? assignee->id.value_or("") : std::string()) + ":" +
         (first ? first->id.value_or("") : std::string()) + ":" + (second ? second->id.value_or("") : std::string());
}

std::string ResequenceConflict::firstName() const {
  if (assignee) {
    // Kept in a named string because the trimmed view below points into it.
    const std::string name = assignee->firstName.value_or("");
    if (const std::string_view trimmed = tessarel::trimText(name); !trimmed.empty()) return std::string(trimmed);
    const std::string email = assignee->email.value_or("");
    // Without an "@", find gives npos and the whole address is returned.
    if (const std::string_view address = tessarel::trimText(email); !address.empty())
      return std::string(address.substr(0, address.find('@')));
  }
  return "this person";
}

CivilDate ResequenceConflict::firstEndDay() const { return tessarel::addDays(proposedStart, -1); }

CivilDate ResequenceConflict::moveStart() const {
  // With no date to move from, this falls back on the proposed start, which makes shiftDays()
  // zero.
  if (!second || (!second->timeStart && !second->timeEnd)) return proposedStart;
  return tessarel::localDate(second->timeStart ? *second->timeStart : *second->timeEnd);
}

int ResequenceConflict::shiftDays() const { return tessarel::daysBetween(moveStart(), proposedStart); }

std::vector<ResequenceConflict> computeResequenceConflicts(
    const std::vector<std::shared_ptr<tessarel::LineItem>>& tasks) {
  std::vector<ResequenceCandidate> candidates;
  candidates.reserve(tasks.size());
  for (const auto& task : tasks) {
    // A task without a status counts as open.
    if (!task || (task->status && isFinishedTaskStatus(*task->status))) continue;
    const std::optional<ResequenceSpan> span = ResequenceSpan::of(*task);
    if (!span) continue;
    candidates.push_back({task, resequenceDayNumber(span->start), resequenceDayNumber(span->end)});
  }

  std::vector<ResequenceGroup> groups;
  std::unordered_map<std::string, std::size_t> groupOf;
  for (const ResequenceCandidate& candidate : candidates) {
    for (const auto& user : candidate.task->assignedUser) {
      if (!user) continue;
      const std::string id = user->id.value_or("");
      auto [at, added] = groupOf.try_emplace(id, groups.size());
      if (added) groups.push_back({.id = id});
      ResequenceGroup& group = groups[at->second];
      // If several user objects share an id, the last one met stands for the group.
      group.user = user;
      group.tasks.push_back(&candidate);
    }
  }

  // Each task moves at most once, by the first of its clashes in (clash day, key) order: its least clash. So every
  // task keeps only its least clash as the pairs are met, and the pairs of a group stop at the first task that
  // starts after the earlier one ends (the tasks are in start order, so no later one meets it either). The result
  // is the pairwise walk's, which a test checks on random lists.
  struct Least {
    const ResequenceGroup* group = nullptr;
    const ResequenceCandidate* first = nullptr;
    const ResequenceCandidate* second = nullptr;
    int clashDay = 0;
  };
  std::vector<Least> least;
  std::unordered_map<const tessarel::LineItem*, std::size_t> leastOf;
  for (ResequenceGroup& group : groups) {
    std::ranges::stable_sort(group.tasks, {}, &ResequenceCandidate::start);
    const std::size_t count = group.tasks.size();
    for (std::size_t i = 0; i < count; ++i) {
      const ResequenceCandidate& a = *group.tasks[i];
      for (std::size_t j = i + 1; j < count; ++j) {
        const ResequenceCandidate& b = *group.tasks[j];
        // Not `>=`: the end day is claimed too, so a task starting on the day another ends clashes
        // with it.
        if (b.start > a.end) break;
        // In a sorted group the larger start is b's, so clashes competing for the same second task
        // share the day and the key decides.
        const Least clash{.group = &group, .first = &a, .second = &b, .clashDay = std::max(a.start, b.start)};
        // Keyed by task and not by group, so a task shared by two people is still proposed once.
        auto [at, added] = leastOf.try_emplace(b.task.get(), least.size());
        if (added) {
          least.push_back(clash);
          continue;
        }
        Least& held = least[at->second];
        if (clash.clashDay < held.clashDay ||
            (clash.clashDay == held.clashDay &&
             resequenceKeyCompare(resequenceKeyParts(*clash.group, *clash.first, *clash.second),
                                  resequenceKeyParts(*held.group, *held.first, *held.second)) < 0)) {
          held = clash;
        }
      }
    }
  }

  struct Found {
    ResequenceConflict conflict;
    std::string key;
  };
  std::vector<Found> found;
  found.reserve(least.size());
  for (const Least& each : least) {
    // A first task on 3 to 6 March and a second on 5 to 8 March give clash day 5, proposed start 7
    // and shiftDays() 2.
    ResequenceConflict conflict{.assignee = each.group->user,
                                .first = each.first->task,
                                .second = each.second->task,
                                .clashDay = resequenceDateOf(each.clashDay),
                                .proposedStart = resequenceDateOf(each.first->end + 1)};
    // Taken before the conflict is moved from, and stored so that the sort builds no strings.
    std::string key = conflict.key();
    found.push_back({std::move(conflict), std::move(key)});
  }
  // std::string compares as unsigned char, so keys sort by their UTF-8 bytes, which is code point order.
  std::ranges::sort(found, [](const Found& a, const Found& b) {
    return std::tie(a.conflict.clashDay, a.key) < std::tie(b.conflict.clashDay, b.key);
  });
  std::vector<ResequenceConflict> proposals;
  proposals.reserve(found.size());
  for (Found& each : found) proposals.push_back(std::move(each.conflict));
  return proposals;
}

}  // namespace cadix
