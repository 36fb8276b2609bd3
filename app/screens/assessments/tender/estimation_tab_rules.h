#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/tender_action_texts.h"

namespace tessarel {

class AssessmentFile;
class LineItem;

inline constexpr const char* kNoFileSelectedTitle = "No file selected";
inline constexpr const char* kNoFileSelectedText = "Select a file from the Files tab to start estimation";
inline constexpr const char* kEstimationFilesTitle = "Files";
inline constexpr const char* kUnnamedFile = "Unnamed file";
inline constexpr const char* kAssessmentStillLoadingToast = "Assessment is still loading";
inline constexpr const char* kNoLineItemsTitle = "No line items yet";
inline constexpr const char* kNoLineItemsText = "Use the chat to generate line items from the document";
inline constexpr const char* kLineItemDetailsTitle = "Line Item Details";

// Pane weights of the wide layout: navigator, viewer, line items, with their minimums.
struct EstimationPaneWeights {
  double flex;
  double minimum;
};
inline constexpr EstimationPaneWeights kEstimationPanes[] = {{0.15, 0.05}, {0.55, 0.25}, {0.30, 0.20}};

enum class EstimationTabView : std::uint8_t { noFile, fileList, desktop, mobile };
// Without any file there is nothing to pick; with files but none selected, the list to pick from; else the three
// panes from 768 px of the tab's width, the viewer alone below.
[[nodiscard]] EstimationTabView estimationTabView(bool hasSelectedFile, std::size_t fileCount, int width);
// The floating file selector of the narrow layout, only when there is a choice.
[[nodiscard]] bool estimationShowsFileSelector(std::size_t fileCount);
[[nodiscard]] std::string estimationFileLabel(const AssessmentFile& file);
// The file the selector's value names, else the first; none without files.
[[nodiscard]] std::shared_ptr<AssessmentFile> estimationFileForSelectorValue(
    const std::vector<std::shared_ptr<AssessmentFile>>& files, const std::string& fileId);

// Files compared by what they hold, not by the records' addresses: every poll brings new records, mostly with the
// same content, and only a real change is to rebuild the tab.
struct EstimationFiles {
  std::vector<std::shared_ptr<AssessmentFile>> files;
  std::vector<std::string> contents;
  friend bool operator==(const EstimationFiles& a, const EstimationFiles& b) { return a.contents == b.contents; }
};
[[nodiscard]] EstimationFiles estimationFilesOf(std::vector<std::shared_ptr<AssessmentFile>> files);

// "Line Items (3)", counting the roots.
[[nodiscard]] std::string estimationLineItemsTitle(std::size_t rootCount);
// The item as the tree has it now, else the stored copy (the item was deleted elsewhere).
[[nodiscard]] std::shared_ptr<LineItem> estimationLiveDetailItem(const std::vector<std::shared_ptr<LineItem>>& roots,
                                                                 const std::shared_ptr<LineItem>& stored);

// The page count and sheet names of the file being viewed. The viewer reports them some time after a file was
// opened, so a report is taken only while the file it was counted for is still the selected one.
class EstimationPageTracker {
 public:
  explicit EstimationPageTracker(const std::shared_ptr<AssessmentFile>& selected);

  // Another file (or none) resets the count to its own and forgets the sheets; the same file changes nothing.
  void followSelectedFile(const std::shared_ptr<AssessmentFile>& selected);
  void reportTotalPages(std::int64_t count, const std::optional<std::string>& selectedFileId);
  // A workbook's sheets are its pages.
  void reportSheetNames(std::vector<std::string> names, const std::optional<std::string>& selectedFileId);

  [[nodiscard]] const std::optional<std::string>& trackedFileId() const { return trackedFileId_; }
  [[nodiscard]] std::int64_t totalPages() const { return totalPages_; }
  [[nodiscard]] const std::optional<std::vector<std::string>>& sheetNames() const { return sheetNames_; }

 private:
  void reset(const std::shared_ptr<AssessmentFile>& selected);

  std::optional<std::string> trackedFileId_;
  std::int64_t totalPages_ = 1;
  std::optional<std::vector<std::string>> sheetNames_;
};

}  // namespace tessarel
