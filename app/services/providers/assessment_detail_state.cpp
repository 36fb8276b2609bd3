/*
 * Answers whether image analysis is still running by testing each recorded status with one shared
 * rule.
 */
#include "app/services/providers/assessment_detail_state.h"

#include <algorithm>

namespace tessarel {

bool isActiveProcessingStatus(ProcessingStatus status) {
  return status == ProcessingStatus::queued || status == ProcessingStatus::inProgress ||
         status == ProcessingStatus::inPreProcessing;
}

bool AssessmentDetailState::hasActiveProcessing() const {
  // With no status recorded the answer is false.
  return std::any_of(processingStatus.begin(), processingStatus.end(),
                     [](const auto& entry) { return isActiveProcessingStatus(entry.second); });
}

}  // namespace tessarel
