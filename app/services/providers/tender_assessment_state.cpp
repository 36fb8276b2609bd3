/*
 * Answers questions about a tender assessment's state and names its enum values as text. The two
 * state queries scan the files' statuses on each call and store nothing, so they follow whatever
 * files the state holds.
 */
#include "app/services/providers/tender_assessment_state.h"

#include <algorithm>

#include "shared/src/models/assessment_file.h"

namespace tessarel {

std::string toString(AssessmentNavTarget target) {
  return target == AssessmentNavTarget::measure ? "AssessmentNavTarget.measure" : "AssessmentNavTarget.lineItems";
}

// Statuses not listed, finished and failed ones among them, fall to false, so a newly added
// working status must be listed here to count as processing.
bool isTenderFileProcessingStatus(ProcessingStatus status) {
  switch (status) {
    case ProcessingStatus::queued:
    case ProcessingStatus::inProgress:
    case ProcessingStatus::inPreProcessing:
    case ProcessingStatus::indexing:
    case ProcessingStatus::summarizing:
      return true;
    default:
      return false;
  }
}

bool TenderAssessmentState::hasProcessingFiles() const {
  // A file without a status does not count as processing, and an empty list gives false.
  return std::any_of(files.begin(), files.end(),
                     [](const auto& file) { return file->status && isTenderFileProcessingStatus(*file->status); });
}

bool TenderAssessmentState::hasIndexedFilesWithoutScope() const {
  // One succeeded file is enough, even while others are still being processed.
  const bool anyIndexed = std::any_of(files.begin(), files.end(), [](const auto& file) {
    return file->status && *file->status == ProcessingStatus::succeeded;
  });
  return anyIndexed && lineItems.empty();
}

std::string toString(CitationJumpResult result) {
  switch (result) {
    case CitationJumpResult::documentFile:
      return "CitationJumpResult.documentFile";
    case CitationJumpResult::documentPage:
      return "CitationJumpResult.documentPage";
    case CitationJumpResult::highlightedMeasurement:
      return "CitationJumpResult.highlightedMeasurement";
    case CitationJumpResult::unsupportedImage:
      return "CitationJumpResult.unsupportedImage";
    case CitationJumpResult::missingFile:
      return "CitationJumpResult.missingFile";
    case CitationJumpResult::missingTarget:
      return "CitationJumpResult.missingTarget";
    // Covers lineItem, and would also name a value added later until it gets its own case.
    default:
      return "CitationJumpResult.lineItem";
  }
}

}  // namespace tessarel
