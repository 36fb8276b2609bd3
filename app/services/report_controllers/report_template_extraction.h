#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/report_controllers/reports_hub_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class ApiError;
class ChatDomainAdapter;

// A source file uploaded to the user's files and waiting for the extraction.
struct StagedTemplateFile {
  std::string id;
  PlatformFile file;
  std::optional<std::int64_t> length;
};

// The staging of source files for a new template and the message that starts the agent on them, without a window.
// Uploads run one batch at a time; deletes of different files may overlap. `onChanged` runs after every change of
// the staged files or of what is running. Work it starts dies with it. Main loop only; `container` outlives it.
class ReportTemplateExtraction {
 public:
  static constexpr const char* kFolder = "report-templates";
  static constexpr const char* kMessage = "Extract a report template from the staged files.";

  ReportTemplateExtraction(platform::ProviderContainer& container, std::function<void()> onChanged);

  [[nodiscard]] const std::vector<StagedTemplateFile>& pendingFiles() const { return pending_; }
  [[nodiscard]] bool uploading() const { return uploading_; }
  [[nodiscard]] bool isDeleting(const std::string& id) const { return deleting_.count(id) > 0; }
  [[nodiscard]] bool anyDeleting() const { return !deleting_.empty(); }
  // Whether the extraction may start: files staged, nothing uploading or deleting.
  [[nodiscard]] bool canExtract() const { return !pending_.empty() && !uploading_ && deleting_.empty(); }

  // Uploads each file to the folder, staging those that got an id (a repeated id keeps its place); a failed file
  // is logged and skipped. Answers the number uploaded; nothing while a batch runs.
  [[nodiscard]] platform::Future<std::size_t> uploadFiles(std::vector<PlatformFile> files);
  // Deletes the uploaded file; any 2xx is a success, which unstages it: "Deleted \"<name>\"", else
  // "Could not delete \"<name>\"". A second request for the same id while one runs answers none.
  [[nodiscard]] platform::Future<std::optional<ReportActionOutcome>> deleteFile(std::string id);
  // Sends the one message with the staged ids in `adapter`'s session and unstages them; a failure keeps them and
  // answers "Could not start extraction: " with the error.
  [[nodiscard]] platform::Future<ReportActionOutcome> extract(std::shared_ptr<const ChatDomainAdapter> adapter);

  // The second delete attempt is only for an expired token, which the client renews first.
  [[nodiscard]] static bool shouldRetryTemplateFileDelete(const ApiError& error);

 private:
  [[nodiscard]] static platform::Future<std::size_t> runUpload(ReportTemplateExtraction* self,
                                                               std::vector<PlatformFile> files,
                                                               platform::CancellationToken token);
  [[nodiscard]] static platform::Future<std::optional<ReportActionOutcome>> runDelete(
      ReportTemplateExtraction* self, std::string id, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<ReportActionOutcome> runExtract(
      ReportTemplateExtraction* self, std::shared_ptr<const ChatDomainAdapter> adapter,
      platform::CancellationToken token);
  void stage(std::string id, PlatformFile file);
  void changed() const;

  platform::ProviderContainer& container_;
  std::function<void()> onChanged_;
  std::vector<StagedTemplateFile> pending_;
  std::set<std::string> deleting_;
  bool uploading_ = false;
  platform::CancellationScope scope_;
};

// "N file(s) ready. The agent will open in chat and build the template." or "Complete step 1 to start the
// extraction."
[[nodiscard]] std::string extractionStatusLine(std::size_t staged);
// "Extract template from N file(s)" or "Extract template".
[[nodiscard]] std::string extractionButtonLabel(std::size_t staged);
[[nodiscard]] std::string extractionHint(std::size_t staged);
// A document icon for pdf, doc and docx, a spreadsheet icon for xlsx, xls and csv, else a plain file icon.
[[nodiscard]] std::string stagedFileIcon(const std::string& fileName);

}  // namespace tessarel
