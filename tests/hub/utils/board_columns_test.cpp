/*
 * Checks how the board turns a colour palette into six status columns, sorts issues into them and
 * decides which drops a column takes. The columns come from buildBoardColumns, and
 * bucketBoardIssues uses their status lists to place issues, with Backlog as the fallback. The
 * same lists drive accepts() and target(), so the order and content of a list affect both where an
 * issue shows and what a drop writes.
 */
#include "hub/utils/board_columns.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_semantic_colors.h"

namespace cadix::board_columns_test {
namespace {

using tessarel::ProcessingStatus;

// An absent status leaves the item's status untouched, which is how the tests build an issue
// without one. The type is always assigned, so passing std::nullopt gives an untyped issue, while
// leaving the argument out gives a TASK.
std::shared_ptr<tessarel::LineItem> issue(const std::string& id, std::optional<std::string> status,
                                          std::optional<std::string> type = "TASK") {
  auto made = std::make_shared<tessarel::LineItem>(id);
  if (status) made->status = ProcessingStatus::fromString(*status);
  made->lineItemType = std::move(type);
  return made;
}

// The titles of the columns each issue lands in, by id, in column order.
std::vector<std::vector<std::string>> idsOf(const BoardBuckets& buckets) {
  std::vector<std::vector<std::string>> ids;
  for (const auto& column : buckets.columns) {
    // An inner list is added even for an empty column, so positions keep matching the board. The
    // reference is used up before the next emplace_back, which may move the lists.
    auto& out = ids.emplace_back();
    for (const auto& each : column) out.push_back(each->id.value_or(""));
  }
  return ids;
}

// The order of the statuses matters as well as their membership: the first one in a list is the
// one a drop on that column writes, as the drag cases further down show.
TEST(BoardColumnsTest, TheSixColumnsCarryTheirStatusesInOrderAndTheirPaletteColours) {
  const tessarel::AppSemanticColors palette = tessarel::AppSemanticColors::light();
  const std::vector<BoardColumn> columns = buildBoardColumns(palette);
  const struct {
    const char* title;
    tessarel::Color color;
    std::vector<std::string> statuses;
  } expected[] = {
      {"Backlog", palette.gray, {"BACKLOG", "NOT_STARTED", "DRAFT"}},
      {"Today", palette.orange, {"TODAY_ACTIVE"}},
      {"In Progress", palette.blue, {"IN_PROGRESS", "QUEUED"}},
      {"Review", palette.amber, {"UNDER_REVIEW", "SUBMITTED"}},
      {"Done", palette.emerald, {"SUCCEEDED", "APPROVED"}},
      {"Closed", palette.gray, {"CANCELLED", "ERRORED", "REJECTED", "ARCHIVED"}},
  };
  // Stops the test on a mismatch, because the loop indexes expected by the column count and could
  // otherwise run past its end.
  ASSERT_EQ(columns.size(), std::size(expected));
  for (std::size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(columns[i].title, expected[i].title);
    EXPECT_EQ(columns[i].color, expected[i].color);
    std::vector<std::string> wire;
    for (ProcessingStatus status : columns[i].statuses) wire.emplace_back(status.toJson());
    EXPECT_EQ(wire, expected[i].statuses);
  }
  EXPECT_EQ(palette.gray, tessarel::Color(0xFF6B7280)) << "the light palette's gray";
  EXPECT_EQ(buildBoardColumns(tessarel::AppSemanticColors::dark())[2].color, tessarel::AppSemanticColors::dark().blue);
}

// EXPIRED, ITEM_EXISTED and PUBLISHED are in no column's list, so they join the issue without a
// status in Backlog. Types are checked before statuses matter: a DRAFT story is left out although
// Backlog lists DRAFT, and "sprint" in lower case is left out like the upper-case types. Issues
// keep their input order within a column.
TEST(BoardColumnsTest, IssuesFallIntoTheFirstColumnListingTheirStatusAndTheRestIntoBacklog) {
  const std::vector<BoardColumn> columns = buildBoardColumns(tessarel::AppSemanticColors::light());
  const std::vector<std::shared_ptr<tessarel::LineItem>> issues = {
      issue("expired", "EXPIRED"),
      issue("existed", "ITEM_EXISTED"),
      issue("published", "PUBLISHED"),
      issue("none", std::nullopt),
      issue("draft", "DRAFT"),
      issue("today", "TODAY_ACTIVE"),
      issue("queued", "QUEUED"),
      issue("review", "UNDER_REVIEW"),
      issue("submitted", "SUBMITTED"),
      issue("approved", "APPROVED"),
      issue("errored", "ERRORED"),
      issue("archived", "ARCHIVED"),
      issue("epic", "BACKLOG", "EPIC"),
      issue("sprint", "BACKLOG", "sprint"),
      issue("story", "DRAFT", "STORY"),
      issue("feature", "QUEUED", "FEATURE"),
      issue("milestone", "SUCCEEDED", "MILESTONE"),
      issue("odd type", "IN_PROGRESS", "WHATEVER"),
      issue("bug", "SUCCEEDED", "BUG"),
      issue("labour", "CANCELLED", "LABOUR"),
      issue("untyped", "BACKLOG", std::nullopt),
  };
  const BoardBuckets buckets = bucketBoardIssues(columns, issues);
  const std::vector<std::vector<std::string>> expected = {
      {"expired", "existed", "published", "none", "draft", "untyped"},
      {"today"},
      {"queued", "odd type"},
      {"review", "submitted"},
      {"approved", "bug"},
      {"errored", "archived", "labour"},
  };
  EXPECT_EQ(idsOf(buckets), expected) << "agile containers are left out; an unknown or missing type stays";
  // Of the 21 issues, the epic, sprint, story, feature and milestone go, which leaves 6 + 1 + 2 +
  // 2 + 2 + 3 = 16.
  EXPECT_EQ(buckets.count, 16u) << "the containers are not counted";
}

// Acceptance looks at the listed statuses, not at the column where the issue is shown. An EXPIRED
// issue sits in Backlog by fallback, yet Backlog accepts it, and the drop writes BACKLOG. A DRAFT
// issue is refused there because the list already has its status.
TEST(BoardColumnsTest, AColumnRefusesTheStatusesItListsAndTakesEveryOther) {
  const std::vector<BoardColumn> columns = buildBoardColumns(tessarel::AppSemanticColors::light());
  // Returns a copy of the column. A title that matches none gives a default BoardColumn, so a
  // mistyped title in a case shows up as failed expectations, not as a lookup error.
  const auto column = [&](const std::string& title) {
    for (const BoardColumn& each : columns) {
      if (each.title == title) return each;
    }
    return BoardColumn{};
  };
  const struct {
    const char* status;
    const char* column;
    bool accepted;
    const char* writes;
  } cases[] = {
      {"NOT_STARTED", "Backlog", false, ""},
      {"DRAFT", "Backlog", false, ""},
      {"BACKLOG", "Backlog", false, ""},
      {"EXPIRED", "Backlog", true, "BACKLOG"},
      {"", "Backlog", true, "BACKLOG"},
      {"APPROVED", "Done", false, ""},
      {"ERRORED", "Closed", false, ""},
      {"QUEUED", "Review", true, "UNDER_REVIEW"},
      {"QUEUED", "Today", true, "TODAY_ACTIVE"},
      {"QUEUED", "In Progress", false, ""},
      {"BACKLOG", "Closed", true, "CANCELLED"},
      {"BACKLOG", "Done", true, "SUCCEEDED"},
      {"SUCCEEDED", "In Progress", true, "IN_PROGRESS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " over " + c.column);
    // An empty status text in a case stands for an issue with no status at all.
    const auto dragged = issue("t", *c.status ? std::optional<std::string>(c.status) : std::nullopt);
    const BoardColumn target = column(c.column);
    EXPECT_EQ(target.accepts(*dragged), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(target.target().toJson(), c.writes);
    }
  }
}

// The noun stays plural for one item too, so a count of 1 must read "1 items".
TEST(BoardColumnsTest, TheCaptionCountsItemsWithoutASingular) {
  EXPECT_EQ(boardCaption(0), "0 items");
  EXPECT_EQ(boardCaption(1), "1 items");
  EXPECT_EQ(boardCaption(12), "12 items");
}

}  // namespace
}  // namespace cadix::board_columns_test
