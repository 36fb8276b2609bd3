/*
 * Decides what the tab shows from plain values and keeps the page count of the file on view. The
 * free functions hold no state. The tracker remembers one file id, set in reset, and measures
 * later reports against it, so followSelectedFile has to run after a selection change before
 * reports for the new file are taken.
 */
#include "app/screens/assessments/tender/estimation_tab_rules.h"

#include <algorithm>
#include <utility>

#include "app/services/line_items/line_items_components.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

constexpr int kWideFrom = 768;

std::optional<std::string> idOf(const std::shared_ptr<AssessmentFile>& file) { return file ? file->id : std::nullopt; }

}  // namespace

EstimationTabView estimationTabView(bool hasSelectedFile, std::size_t fileCount, int width) {
  // The width counts only once a file is selected: then 767 gives mobile and 768 desktop.
  if (!hasSelectedFile) return fileCount == 0 ? EstimationTabView::noFile : EstimationTabView::fileList;
  return width >= kWideFrom ? EstimationTabView::desktop : EstimationTabView::mobile;
}

EstimationFiles estimationFilesOf(std::vector<std::shared_ptr<AssessmentFile>> files) {
  EstimationFiles held;
  // A null file adds an empty string, which keeps both vectors the same length. The loop must come
  // before the move below, which takes the files away.
  for (const auto& file : files) held.contents.push_back(file ? file->toJson().dump() : std::string());
  held.files = std::move(files);
  return held;
}

bool estimationShowsFileSelector(std::size_t fileCount) { return fileCount > 1; }

std::string estimationFileLabel(const AssessmentFile& file) {
  return file.name && !file.name->empty() ? *file.name : kUnnamedFile;
}

std::shared_ptr<AssessmentFile> estimationFileForSelectorValue(
    const std::vector<std::shared_ptr<AssessmentFile>>& files, const std::string& fileId) {
  const auto found = std::ranges::find_if(files, [&](const auto& file) { return file && file->id == fileId; });
  if (found != files.end()) return *found;
  return files.empty() ? nullptr : files.front();
}

std::string estimationLineItemsTitle(std::size_t rootCount) { return "Line Items (" + std::to_string(rootCount) + ")"; }

std::shared_ptr<LineItem> estimationLiveDetailItem(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                   const std::shared_ptr<LineItem>& stored) {
  // Without an id there is nothing to look up, so the stored item, or null, goes back unchanged.
  if (!stored || !stored->id) return stored;
  auto live = LineItemsComponents::findLineItemByUid(roots, *stored->id);
  return live ? live : stored;
}

EstimationPageTracker::EstimationPageTracker(const std::shared_ptr<AssessmentFile>& selected) { reset(selected); }

void EstimationPageTracker::followSelectedFile(const std::shared_ptr<AssessmentFile>& selected) {
  if (idOf(selected) == trackedFileId_) return;
  reset(selected);
}

void EstimationPageTracker::reportTotalPages(std::int64_t count, const std::optional<std::string>& selectedFileId) {
  // A count for "a" that arrives when "b" is tracked is dropped.
  if (trackedFileId_ != selectedFileId) return;
  totalPages_ = count;
}

void EstimationPageTracker::reportSheetNames(std::vector<std::string> names,
                                             const std::optional<std::string>& selectedFileId) {
  if (trackedFileId_ != selectedFileId) return;
  // The size is read before the names are moved out.
  totalPages_ = static_cast<std::int64_t>(names.size());
  sheetNames_ = std::move(names);
}

void EstimationPageTracker::reset(const std::shared_ptr<AssessmentFile>& selected) {
  trackedFileId_ = idOf(selected);
  // Until a report arrives, a file without a count of its own has one page.
  totalPages_ = selected && selected->totalPages ? *selected->totalPages : 1;
  sheetNames_.reset();
}

}  // namespace tessarel
