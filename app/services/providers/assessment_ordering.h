#pragma once

#include <memory>
#include <vector>

namespace tessarel {

class Assessment;

// The client-side orders of the assessment lists. A missing date sorts as the current time; equal instants keep
// their order.

// Newest createdAt first.
void sortNewestCreatedFirst(std::vector<std::shared_ptr<Assessment>>& assessments);
// Earliest dateInspected first.
void sortEarliestInspectedFirst(std::vector<std::shared_ptr<Assessment>>& assessments);

}  // namespace tessarel
