#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessarel {

class AssessmentFile;
struct TenderAssessmentState;

// How far a tender has come; the guided start shows every stage before summaryView. In this order.
enum class AssessmentLifecycleStage : std::uint8_t { create, addInputs, indexing, ready, summaryView };

// "AssessmentLifecycleStage.addInputs".
[[nodiscard]] std::string toString(AssessmentLifecycleStage stage);

// The first rule that holds: a summary (or one being written), a queued or running run or line items give
// summaryView; no files create; files all absent, NOT_STARTED or QUEUED addInputs; all SUCCEEDED ready; any other
// mix (one still running, one that failed) indexing. No side effects.
[[nodiscard]] AssessmentLifecycleStage deriveAssessmentLifecycleStage(
    const std::vector<std::shared_ptr<AssessmentFile>>& files, bool isRunActive, bool hasLineItems, bool hasSummary,
    bool isSummaryGenerating);

// The stage of the tender the state holds: a run is active while the assessment is QUEUED or IN_PROGRESS, and a
// render payload counts as a summary even when the summary text is blank.
[[nodiscard]] AssessmentLifecycleStage lifecycleStageOf(const TenderAssessmentState& state);

}  // namespace tessarel
