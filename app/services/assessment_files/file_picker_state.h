#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessarel {

class AssessmentFile;

// What the file picker hands back for each chosen file.
struct PickedFile {
  std::string id;
  std::string name;         // "Unnamed file" for a file without one
  std::string contentType;  // "" without a stored object or content type
  std::int64_t size = 0;    // 0 without a stored object or size
  bool operator==(const PickedFile&) const = default;
};

// Where the file picker is and what is ticked: the root list, a path folder, the "Assessments" container or one
// of its per-assessment sub-folders. Every move clears the selection, so a selection never spans two folders.
// Holds no files: the view passes the open list's current value at confirmation.
class FilePickerState {
 public:
  static constexpr const char* kAssessmentsFolder = "Assessments";

  // A row of the root list: the container opens its sub-folders, any other folder its files.
  void openFolder(std::string name, bool isAssessmentsContainer);
  // A row of the container's list.
  void openAssessmentSubFolder(std::string name);
  // Sub-folder to container, container to root, folder to root.
  void goBack();
  void toggle(const std::string& fileId);

  [[nodiscard]] const std::optional<std::string>& openFolderName() const { return folder_; }
  [[nodiscard]] bool assessmentsOpen() const { return assessmentsOpen_; }
  [[nodiscard]] const std::optional<std::string>& openSubFolderName() const { return subFolder_; }
  [[nodiscard]] const std::set<std::string>& selection() const { return selection_; }
  [[nodiscard]] bool isSelected(const std::string& fileId) const { return selection_.contains(fileId); }

  [[nodiscard]] bool isInFolder() const { return folder_ || assessmentsOpen_ || subFolder_; }
  // A file list shows (rather than a folder list) when a folder or a sub-folder is open.
  [[nodiscard]] bool showsFiles() const { return folder_ || subFolder_; }
  // "Assessments / <sub-folder>", "Assessments", the folder's name, or none at the root.
  [[nodiscard]] std::optional<std::string> locationName() const;
  // "Select (n)", or "Select" with nothing ticked.
  [[nodiscard]] std::string confirmLabel() const;
  [[nodiscard]] bool canConfirm() const { return !selection_.empty() && showsFiles(); }
  // The ticked files of `currentFiles` (the open list as last loaded), in its order: a ticked file refreshed away
  // is not returned.
  [[nodiscard]] std::vector<PickedFile> confirm(const std::vector<std::shared_ptr<AssessmentFile>>& currentFiles) const;

  [[nodiscard]] static PickedFile pickedFileOf(const AssessmentFile& file);
  // "1 file", "n files".
  [[nodiscard]] static std::string fileCountText(std::int64_t count);
  // The size and the creation time ("MMM d, yyyy HH:mm", local time) joined by "  ·  ", either alone, or "".
  [[nodiscard]] static std::string subtitle(const AssessmentFile& file);

 private:
  std::optional<std::string> folder_;
  bool assessmentsOpen_ = false;
  std::optional<std::string> subFolder_;
  std::set<std::string> selection_;
};

}  // namespace tessarel
