#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/services/dashboard/dashboard_list_state.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class Assessment;

// The filter's passes over one assessment: type, status group (no status counts as NOT_STARTED) and search over
// the display name, the display type and the id.
[[nodiscard]] bool dashboardFilterAdmits(const DashboardListFilter& filter, const Assessment& assessment);
// The assessments that pass, in their given order.
[[nodiscard]] std::vector<std::shared_ptr<Assessment>> filterDashboardAssessments(
    std::span<const std::shared_ptr<Assessment>> assessments, const DashboardListFilter& filter);

// A list made ready for filtering on every keystroke: what the filter compares is lowered once, when the list is
// loaded, so that a keystroke costs one search per assessment. Filters exactly as dashboardFilterAdmits.
class DashboardSearchIndex {
 public:
  DashboardSearchIndex() = default;
  explicit DashboardSearchIndex(std::span<const std::shared_ptr<Assessment>> assessments);

  [[nodiscard]] std::vector<std::shared_ptr<Assessment>> filter(const DashboardListFilter& filter) const;
  [[nodiscard]] bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::shared_ptr<Assessment> assessment;
    std::string category;  // upper-cased
    ProcessingStatus status = ProcessingStatus::notStarted;
    // The lowered display name, display type and id, apart by a NUL, which no search text holds.
    std::string searchText;
  };
  std::vector<Entry> entries_;
};

}  // namespace tessarel
