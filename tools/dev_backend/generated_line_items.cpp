/*
 * Builds made-up records as flat JSON from loop counters alone, with no randomness or clock, so
 * ids, names and values repeat from run to run. Line items come from nested loops in which a
 * parent is pushed before its children and its id is the prefix of theirs. Project issues come
 * from a single loop whose index picks the fields by remainder. The environment variable is read
 * by its own function, and the issue builder takes whatever count it is given.
 */
#include "tools/dev_backend/generated_line_items.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace tessarel::devbackend {
namespace {

constexpr std::array kTrades = {"roofing", "plastering", "painting", "electrical", "plumbing"};
constexpr std::array kAreas = {"North wing", "South wing", "Common areas"};
constexpr std::array kStages = {"Strip out", "Reinstate"};
constexpr int kTradeGroups = 50;
constexpr int kLeavesPerStage = 15;

// The fields that groups and leaves share; `order` is the position among siblings and starts again
// at 0 under each parent.
Json record(const std::string& id, const std::string& assessmentId, const std::string& name, int order) {
  return Json{{"id", id},
              {"name", name},
              {"isChecked", true},
              {"orderKey", order},
              {"assessment", {{"id", assessmentId}}},
              {"status", "SUCCEEDED"},
              {"createdAt", "2025-03-24T22:00:00.000Z"},
              {"updatedAt", "2025-03-24T22:00:00.000Z"}};
}

// An empty `parent` leaves the parent key out altogether, which is how the trade groups stand at
// the top level.
Json group(const std::string& id, const std::string& assessmentId, const std::string& name, int order,
           const std::string& parent) {
  Json item = record(id, assessmentId, name, order);
  item["lineItemType"] = "GROUP";
  if (!parent.empty()) item["parentLineItem"] = {{"id", parent}};
  return item;
}

// Ten entries for seven statuses: three appear twice and so come round twice as often.
constexpr std::array kIssueStatuses = {"BACKLOG",      "NOT_STARTED", "QUEUED",  "TODAY_ACTIVE", "IN_PROGRESS",
                                       "UNDER_REVIEW", "SUCCEEDED",   "BACKLOG", "NOT_STARTED",  "IN_PROGRESS"};
constexpr std::array kIssueWork = {"Set out", "Excavate", "Pour",  "Frame", "Sheet", "Wire",
                                   "Plumb",   "Line",     "Paint", "Fit",   "Seal",  "Check"};
constexpr std::array kIssuePlaces = {"north wall", "south wall", "level 1 slab", "roof", "stair core", "car park"};
constexpr int kIssuesPerEpic = 50;

// A negative number brings its own minus sign, so -3 gives "@today-3d", while 0 gives "@today+0d".
std::string relativeDay(int offset) {
  return offset < 0 ? "@today" + std::to_string(offset) + "d" : "@today+" + std::to_string(offset) + "d";
}

}  // namespace

int largeProjectIssueCount() {
  const char* text = std::getenv(kLargeProjectVariable);
  if (text == nullptr) return 0;
  char* end = nullptr;
  const long count = std::strtol(text, &end, 10);
  // Text without a number leaves `end` at the start and "12abc" leaves it on the "a", so both
  // count as 0. A number too big for long comes back as the largest long and is cut to 100,000
  // before the cast to int.
  if (end == text || *end != '\0' || count <= 0) return 0;
  return static_cast<int>(std::min(count, 100'000L));
}

Json generatedProject(const std::string& projectId) {
  return Json{{"id", projectId},
              {"name", "Hospital wing — 2,000 issues"},
              {"currency", "NZD"},
              {"status", "ACTIVE"},
              {"commencementDate", relativeDay(-35)},
              {"contractCompletionDate", relativeDay(35)},
              {"createdAt", "2025-03-01T08:00:00.000Z"},
              {"updatedAt", "2025-03-01T08:00:00.000Z"}};
}

Json generatedProjectOwner(const std::string& projectId) {
  return Json{{"id", "pmrole-" + projectId + "-demo"},
              {"role", "OWNER"},
              {"userRoleType", "ASSESSMENT"},
              {"status", "ACTIVE"},
              {"user", {{"$ref", "users"}, {"id", "user-demo"}}},
              {"assessment", {{"id", projectId}}},
              {"createdAt", "2025-03-01T08:00:00.000Z"}};
}

std::vector<Json> generatedProjectIssues(const std::string& projectId, int count) {
  std::vector<Json> issues;
  issues.reserve(static_cast<std::size_t>(std::max(count, 0)));
  std::string epicId;
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::string id = projectId + "-" + std::to_string(i);
    // Steps of 7 days wrap after ten issues, so starts run from -35 to 28. Issue 13 gives 91 % 70
    // = 21, a start of -14 and, with 13 % 5 = 3, an end of -10.
    const int start = -35 + (i * 7) % 70;
    Json issue{{"id", id},
               {"orderKey", i * 1000},
               {"status", kIssueStatuses[at % kIssueStatuses.size()]},
               {"timeStart", relativeDay(start)},
               {"timeEnd", relativeDay(start + 1 + i % 5)},
               {"projectId", projectId},
               {"createdAt", "2025-03-01T08:00:00.000Z"},
               {"updatedAt", "2025-03-01T08:00:00.000Z"}};
    // An epic takes the slot of an ordinary issue, so `count` includes the epics. Its id serves as
    // parent until the next one; issue 50 becomes "Stage 2".
    if (i % kIssuesPerEpic == 0) {
      epicId = id;
      issue["lineItemType"] = "EPIC";
      issue["name"] = "Stage " + std::to_string(i / kIssuesPerEpic + 1);
      issue["status"] = "IN_PROGRESS";
    } else {
      issue["lineItemType"] = i % 7 == 0 ? "BUG" : "TASK";
      // The place moves on once the twelve kinds of work are used up, so issue 13 reads "Excavate
      // south wall 13".
      issue["name"] = std::string(kIssueWork[at % kIssueWork.size()]) + " " +
                      kIssuePlaces[(at / kIssueWork.size()) % kIssuePlaces.size()] + " " + std::to_string(i);
      if (i % 2 == 1) issue["parentLineItem"] = {{"$ref", "pmIssues"}, {"id", epicId}};
    }
    issues.push_back(std::move(issue));
  }
  return issues;
}

std::vector<Json> generatedLineItems(const std::string& assessmentId) {
  std::vector<Json> items;
  // 50 trades x (1 + 3 areas x (1 + 2 stages x (1 + 15 leaves))) = 5,000, so the vector does not
  // grow while it fills.
  items.reserve(5000);
  int leaves = 0;
  for (int t = 0; t < kTradeGroups; ++t) {
    const std::string trade = kTrades[static_cast<std::size_t>(t) % kTrades.size()];
    const std::string tradeId = "gen-" + std::to_string(t);
    items.push_back(group(tradeId, assessmentId, "Block " + std::to_string(t + 1) + " — " + trade, t, ""));
    for (std::size_t a = 0; a < kAreas.size(); ++a) {
      const std::string areaId = tradeId + "-" + std::to_string(a);
      items.push_back(group(areaId, assessmentId, kAreas[a], static_cast<int>(a), tradeId));
      for (std::size_t s = 0; s < kStages.size(); ++s) {
        const std::string stageId = areaId + "-" + std::to_string(s);
        items.push_back(group(stageId, assessmentId, kStages[s], static_cast<int>(s), areaId));
        for (int l = 0; l < kLeavesPerStage; ++l) {
          Json leaf = record(stageId + "-" + std::to_string(l), assessmentId,
                             std::string(kStages[s]) + " item " + std::to_string(l + 1), l);
          leaf["lineItemType"] = l % 2 ? "MATERIAL" : "LABOUR";
          leaf["costType"] = l % 2 ? "MATERIAL" : "LABOUR";
          leaf["unit"] = l % 2 ? "m²" : "hr";
          leaf["quantity"] = 1 + l % 5;
          leaf["unitPrice"] = 20.0 + 5 * (l % 7);
          leaf["margin"] = 0.2;
          leaf["discount"] = 0.0;
          leaf["tags"] = trade;
          leaf["parentLineItem"] = {{"id", stageId}};
          // Counted over the whole list: with 15 leaves to a stage the warnings shift from stage
          // to stage, at l = 6 and 13 in the first, then 5 and 12 in the second.
          if (++leaves % 7 == 0) leaf["warningMessage"] = "Quantity not confirmed on site";
          items.push_back(std::move(leaf));
        }
      }
    }
  }
  return items;
}

}  // namespace tessarel::devbackend
