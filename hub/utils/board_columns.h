#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"

namespace tessarel {
class LineItem;
struct AppSemanticColors;
}  // namespace tessarel

// The board's six status columns and how a project's issues fall into them. Toolkit-free.
namespace cadix {

struct BoardColumn {
  std::string title;
  tessarel::Color color;
  // Never empty: the first is what a drop on the column or its add button writes.
  std::vector<tessarel::ProcessingStatus> statuses;

  [[nodiscard]] tessarel::ProcessingStatus target() const { return statuses.front(); }
  // Whether the column lists `status`; none is listed by no column.
  [[nodiscard]] bool lists(std::optional<tessarel::ProcessingStatus> status) const;
  // A drop of `issue` would change its status: the column does not list the one it has.
  [[nodiscard]] bool accepts(const tessarel::LineItem& issue) const;
};

// "Backlog", "Today", "In Progress", "Review", "Done", "Closed", in this order, coloured from `palette`.
[[nodiscard]] std::vector<BoardColumn> buildBoardColumns(const tessarel::AppSemanticColors& palette);

struct BoardBuckets {
  // One list per column, in the order received.
  std::vector<std::vector<std::shared_ptr<tessarel::LineItem>>> columns;
  // Every issue on the board, all columns together.
  std::size_t count = 0;
};

// Leaves out the agile containers (an unrecognised type reads as MATERIAL and stays) and puts every other issue into
// the first column that lists its status, else into the first column.
[[nodiscard]] BoardBuckets bucketBoardIssues(const std::vector<BoardColumn>& columns,
                                             const std::vector<std::shared_ptr<tessarel::LineItem>>& issues);

// "3 items", and "1 items" too: the caption has no singular.
[[nodiscard]] std::string boardCaption(std::size_t count);

}  // namespace cadix
