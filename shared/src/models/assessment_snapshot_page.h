#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tessarel {

class Assessment;

// One page of an assessment's snapshots, and how many it has in all.
struct AssessmentSnapshotPage {
  std::vector<std::shared_ptr<Assessment>> snapshots;
  std::int64_t totalCount = 0;
};

}  // namespace tessarel
