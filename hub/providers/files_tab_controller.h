#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/providers/controller_notices.h"
#include "hub/providers/project_issue_key.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class AssessmentFile;
class PlatformFile;
}  // namespace tessarel

namespace cadix {

struct ProjectFileEntry;

// What the files tab's browser shows while there are no files: the project's or the issue subtree's texts.
struct FilesTabEmptyState {
  std::string title;
  std::string message;
  std::string uploadLabel = "Upload files";
  std::string dropHint = "Drag and drop files here, or click to browse";
  int maxWidth = 720;
};
[[nodiscard]] FilesTabEmptyState filesTabEmptyState(bool issueScope);

// "Uploaded 1 file.", "Uploaded 2 files."; "1 file failed to upload."; "1 file attached.", "2 files attached.".
[[nodiscard]] std::string uploadedFilesText(std::size_t count);
[[nodiscard]] std::string failedUploadsText(std::size_t count);
[[nodiscard]] std::string attachedFilesText(std::size_t count);
inline constexpr const char* kAttachFilesFailedText = "Could not attach the selected files.";

// The ids of the documents the target itself holds (the project's own rows, or the scope issue's own attachments),
// which the existing-file pickers leave out; images never count, nor a child's attachments.
[[nodiscard]] std::set<std::string> alreadyAttachedFileIds(const std::vector<ProjectFileEntry>& rows,
                                                           const std::optional<std::string>& scopeIssueId);
// The row's browser key: owner kind, ":", the owner id (the source label without one), ":", the item's id.
[[nodiscard]] std::string filesEntryKey(const ProjectFileEntry& row);

// The writes of a project's files tab, or of one container issue's (the key's issue id; empty for the project's own):
// uploads one file after another to the project or as attachments of the scope issue, attaches existing files, and
// refreshes the list it shows. One operation at a time: another asked while one runs does nothing. Failures are
// logged here; the outcome of each batch is one notice for the tab shown when it ends ("Uploaded 2 files.", "1 file
// failed to upload.", "1 file attached.", "Could not attach the selected files."). Held while an operation runs; work
// that started runs to its end when every tab went. Main loop only.
class FilesTabController final : public tessarel::platform::ControllerNotifier {
 public:
  struct UploadOutcome {
    std::size_t uploaded = 0;
    std::size_t failed = 0;
  };

  explicit FilesTabController(ProjectIssueKey key);

  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] bool issueScope() const { return scopeIssueId_.has_value(); }
  // The outcomes to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // Each file in turn; a failed one is logged ("Failed to upload project file <name>: <error>") and counted, the
  // rest go on; the list refreshes once when one went through. Nothing (a zero outcome) while busy or for none.
  [[nodiscard]] tessarel::platform::Future<UploadOutcome> upload(std::vector<tessarel::PlatformFile> files);
  // All ids in one request, then the list refreshes; true on success, false on a failure (logged as "Failed to
  // attach existing project files: " and the error). None while busy or for an empty choice: nothing happens.
  [[nodiscard]] tessarel::platform::Future<std::optional<bool>> attachExisting(
      std::vector<std::shared_ptr<tessarel::AssessmentFile>> files);
  // The project's file list again, or the project's issues and then the scope's attachments. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> refresh();

 private:
  static tessarel::platform::Future<UploadOutcome> uploading(std::shared_ptr<FilesTabController> self,
                                                             std::vector<tessarel::PlatformFile> files);
  static tessarel::platform::Future<std::optional<bool>> attaching(
      std::shared_ptr<FilesTabController> self, std::vector<std::shared_ptr<tessarel::AssessmentFile>> files);

  std::string projectId_;
  std::optional<std::string> scopeIssueId_;
  bool busy_ = false;
  ControllerNotices<> notices_;
};

// The files tab controller of a project (an empty issue id) or of one container issue in it; auto-disposed once no
// tab binds it and no operation of it runs.
extern const tessarel::platform::NotifierProviderFamily<FilesTabController, ProjectIssueKey> filesTabControllerProvider;

}  // namespace cadix
