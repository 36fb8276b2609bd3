#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class Assessment;
class AssessmentFile;
class LineItem;

// Where a jump sends the tender workspace: the documents' measure or preview view, or the line-item view.
enum class AssessmentNavTarget : std::uint8_t { measure, lineItems };

// "AssessmentNavTarget.measure".
[[nodiscard]] std::string toString(AssessmentNavTarget target);

// A request to switch views. Readers act on a sequence they have not seen yet, so two jumps to the same target both
// take effect.
struct AssessmentNavRequest {
  AssessmentNavTarget target = AssessmentNavTarget::measure;
  std::int64_t sequence = 0;

  bool operator==(const AssessmentNavRequest&) const = default;
};

// What the tender workspace shows of one open tender assessment. A value: every change is a changed copy published
// whole; the records it holds are shared with the copies before it.
struct TenderAssessmentState {
  // Some file is QUEUED, IN_PROGRESS, IN_PREPROCESSING, INDEXING or SUMMARIZING.
  [[nodiscard]] bool hasProcessingFiles() const;
  // Files, at least one of them SUCCEEDED, and no line items yet.
  [[nodiscard]] bool hasIndexedFilesWithoutScope() const;

  std::shared_ptr<Assessment> assessment;
  std::vector<std::shared_ptr<AssessmentFile>> files;
  // The file in the document viewer, and its page counted from 0.
  std::shared_ptr<AssessmentFile> selectedFile;
  std::int64_t selectedPage = 0;
  // The roots of the assessment's line-item tree, with their children: the tree's own records, which its edits change
  // in place; rewritten only when the tree holds other records (a fetch).
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::optional<std::string> allFilesSummary;
  std::optional<SummaryHtmlRenderPayload> summaryRenderPayload;
  // A load, upload or attach is running.
  bool isLoading = false;
  // A summary run was started and its result has not arrived.
  bool isSummaryGenerating = false;
  // The text of the last failed load, upload or attach.
  std::optional<std::string> error;
  std::int64_t currentTabIndex = 0;
  std::shared_ptr<AssessmentFile> measurementFile;
  std::optional<std::int64_t> measurementPage;
  std::set<std::string> highlightedAnnotationIds;
  std::set<std::string> highlightedLineItemIds;
  // Bumped by every jump to a line item; views scroll when it changes.
  std::int64_t lineItemScrollToken = 0;
  std::optional<AssessmentNavRequest> navigationRequest;
};

// A status under which the backend is still working on a file.
[[nodiscard]] bool isTenderFileProcessingStatus(ProcessingStatus status);

// How a jump from a citation or a line-item id came out.
enum class CitationJumpResult : std::uint8_t {
  // The cited file is selected, at its first page (no page was cited) or at the cited page.
  documentFile,
  documentPage,
  // No document could be opened, but annotations were highlighted.
  highlightedMeasurement,
  // The citation points to an image and has no annotation to highlight.
  unsupportedImage,
  // The cited file is not among the loaded files.
  missingFile,
  // No usable target, or the cited line item is not loaded.
  missingTarget,
  // The cited line item is highlighted and the line-item view requested.
  lineItem,
};

// "CitationJumpResult.documentPage".
[[nodiscard]] std::string toString(CitationJumpResult result);

}  // namespace tessarel
