/*
 * Reduces a tender's state to its files and four flags, then picks the stage from those alone, so
 * the decision can be run without a full state. The order of the tests carries meaning, since a
 * later test relies on the earlier ones having failed.
 */
#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"

#include <algorithm>

#include "app/services/providers/tender_assessment_state.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string toString(AssessmentLifecycleStage stage) {
  switch (stage) {
    case AssessmentLifecycleStage::create:
      return "AssessmentLifecycleStage.create";
    case AssessmentLifecycleStage::addInputs:
      return "AssessmentLifecycleStage.addInputs";
    case AssessmentLifecycleStage::indexing:
      return "AssessmentLifecycleStage.indexing";
    case AssessmentLifecycleStage::ready:
      return "AssessmentLifecycleStage.ready";
    case AssessmentLifecycleStage::summaryView:
      return "AssessmentLifecycleStage.summaryView";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; the switch has no
  // default, so compilers can warn about an unhandled new stage.
  return "AssessmentLifecycleStage.create";
}

AssessmentLifecycleStage deriveAssessmentLifecycleStage(const std::vector<std::shared_ptr<AssessmentFile>>& files,
                                                        bool isRunActive, bool hasLineItems, bool hasSummary,
                                                        bool isSummaryGenerating) {
  if (hasSummary || isSummaryGenerating || isRunActive || hasLineItems) return AssessmentLifecycleStage::summaryView;
  // Must come before the all_of tests: all_of is true for an empty range, so having no files would
  // otherwise count as addInputs.
  if (files.empty()) return AssessmentLifecycleStage::create;
  const auto notStarted = [](const std::shared_ptr<AssessmentFile>& file) {
    return !file->status || *file->status == ProcessingStatus::notStarted || *file->status == ProcessingStatus::queued;
  };
  if (std::all_of(files.begin(), files.end(), notStarted)) return AssessmentLifecycleStage::addInputs;
  const auto succeeded = [](const std::shared_ptr<AssessmentFile>& file) {
    return file->status && *file->status == ProcessingStatus::succeeded;
  };
  if (std::all_of(files.begin(), files.end(), succeeded)) return AssessmentLifecycleStage::ready;
  // One succeeded and one queued file land here, as do two failed files.
  return AssessmentLifecycleStage::indexing;
}

AssessmentLifecycleStage lifecycleStageOf(const TenderAssessmentState& state) {
  const bool isRunActive = state.assessment && state.assessment->status &&
                           (*state.assessment->status == ProcessingStatus::queued ||
                            *state.assessment->status == ProcessingStatus::inProgress);
  // Text of white space alone counts as no summary, so without a payload the stage is left to the
  // files and the other flags.
  const bool hasSummaryText = state.allFilesSummary && !trimText(*state.allFilesSummary).empty();
  return deriveAssessmentLifecycleStage(state.files, isRunActive, !state.lineItems.empty(),
                                        hasSummaryText || state.summaryRenderPayload.has_value(),
                                        state.isSummaryGenerating);
}

}  // namespace tessarel
