#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"

namespace tessarel {
class Assessment;
}

// The order pool's figures and texts, toolkit-free. Amounts are integer cents.
namespace cadix {

// More than one project id, duplicates counted as sent.
[[nodiscard]] bool isConsolidatable(const CadixOrderPoolGroup& group);

struct OrderPoolSummary {
  std::int64_t poolTotal = 0;
  std::size_t lines = 0;
  // Distinct project ids of every group.
  std::size_t projects = 0;
  std::int64_t consolidatableTotal = 0;
  std::size_t consolidatableGroups = 0;

  // "3 items · 2 projects" and "1 material groups": never singular.
  [[nodiscard]] std::string itemsCaption() const;
  [[nodiscard]] std::string groupsCaption() const;
};
[[nodiscard]] OrderPoolSummary orderPoolSummary(const CadixOrderPool& pool);

// The trimmed material name, else the group key.
[[nodiscard]] std::string materialGroupTitle(const CadixOrderPoolGroup& group);
// "2 PROJECTS".
[[nodiscard]] std::string materialGroupProjectsChip(const CadixOrderPoolGroup& group);
// "2 lines · combined 5.5": every line's quantity summed, whatever its unit.
[[nodiscard]] std::string materialGroupLinesSummary(const CadixOrderPoolGroup& group);

// The trimmed name of the listed project with that id ("Untitled project" when blank); the id itself when none is
// listed or the list has not loaded.
[[nodiscard]] std::string poolLineProjectLabel(const std::string& projectId,
                                               const std::vector<std::shared_ptr<tessarel::Assessment>>* projects);
// The line's name, or "Material line" when blank.
[[nodiscard]] std::string poolLineName(const CadixOrderPoolLine& line);
// "3 sheet", or "3" without a unit.
[[nodiscard]] std::string poolLineQuantity(const CadixOrderPoolLine& line);
[[nodiscard]] std::int64_t poolLineAmount(const CadixOrderPoolLine& line);

// The supplier totals, largest first, equal amounts in the order received.
[[nodiscard]] std::vector<std::pair<std::string, std::int64_t>> sortedSupplierTotals(const CadixOrderPool& pool);
// The name as received, or "Unattributed supplier" when blank.
[[nodiscard]] std::string supplierLabel(const std::string& name);

}  // namespace cadix
