#include "hub/providers/files_tab_controller.h"

#include <exception>
#include <utility>
#include <variant>

#include "hub/models/project_file_entry.h"
#include "hub/models/scoped_attachments_key.h"
#include "hub/providers/attachment_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_files_notifier.h"
#include "hub/providers/scoped_attachments_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Outcome = FilesTabController::UploadOutcome;
using Files = std::vector<std::shared_ptr<tessarel::AssessmentFile>>;

std::string filesCountText(std::size_t count, const std::string& one, const std::string& many) {
  return count == 1 ? one : std::to_string(count) + many;
}

std::string filesTabItemId(const ProjectFileEntry& row) {
  return std::visit([](const auto& item) { return item ? item->id.value_or("") : std::string(); }, row.file);
}

const char* filesTabOwnerKindName(ProjectFileOwnerKind kind) {
  switch (kind) {
    case ProjectFileOwnerKind::task:
      return "task";
    case ProjectFileOwnerKind::dailyLog:
      return "dailyLog";
    case ProjectFileOwnerKind::project:
      break;
  }
  return "project";
}

Future<void> refreshingFilesTab(platform::Ref ref, std::string projectId, std::optional<std::string> scopeIssueId) {
  if (!scopeIssueId) {
    Future<void> listing = ref.container().notifier(projectFilesProvider(projectId)).refresh();
    co_await listing;
    co_return;
  }
  Future<void> issues = ref.container().notifier(issueProvider(projectId)).refresh();
  co_await issues;
  if (!ref.mounted()) co_return;
  auto collecting = ref.container().refresh(scopedAttachmentsProvider(ScopedAttachmentsKey{projectId, *scopeIssueId}));
  // Its failure is the list's to show.
  (void)co_await platform::failureOf(std::move(collecting));
}

Future<Outcome> uploadingFilesTab(platform::Ref ref, std::string projectId, std::optional<std::string> scopeIssueId,
                                  std::vector<tessarel::PlatformFile> files, std::shared_ptr<bool> busy) {
  Outcome outcome;
  for (const tessarel::PlatformFile& file : files) {
    Future<void> sending = scopeIssueId
                               ? ref.container().notifier(attachmentProvider(*scopeIssueId)).addAttachment(file)
                               : ref.container().notifier(projectFilesProvider(projectId)).addFile(file);
    if (const std::exception_ptr failure = co_await platform::failureOf(std::move(sending))) {
      tessarel::logError("Failed to upload project file " + file.name() + ": " +
                         tessarel::describeException(failure).text);
      ++outcome.failed;
    } else {
      ++outcome.uploaded;
    }
  }
  if (outcome.uploaded > 0) {
    Future<void> refreshing = refreshingFilesTab(ref, projectId, scopeIssueId);
    co_await refreshing;
  }
  *busy = false;
  co_return outcome;
}

Future<std::optional<bool>> attachingFilesTab(platform::Ref ref, std::string projectId,
                                              std::optional<std::string> scopeIssueId, Files files,
                                              std::shared_ptr<bool> busy) {
  Future<void> sending = scopeIssueId
                             ? ref.container().notifier(attachmentProvider(*scopeIssueId)).attachExistingFiles(files)
                             : ref.container().notifier(projectFilesProvider(projectId)).attachExistingFiles(files);
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  if (failure) {
    tessarel::logError("Failed to attach existing project files: " + tessarel::describeException(failure).text);
  } else if (scopeIssueId) {
    Future<void> refreshing = refreshingFilesTab(ref, projectId, scopeIssueId);
    co_await refreshing;
  }
  *busy = false;
  co_return std::optional<bool>(!failure);
}

}  // namespace

FilesTabEmptyState filesTabEmptyState(bool issueScope) {
  if (issueScope) return {.title = "No files yet", .message = "Upload files to this task and its child tasks."};
  return {.title = "No project files yet", .message = "Upload files or attach existing assessment content."};
}

std::string uploadedFilesText(std::size_t count) {
  return count == 1 ? "Uploaded 1 file." : "Uploaded " + std::to_string(count) + " files.";
}

std::string failedUploadsText(std::size_t count) {
  return filesCountText(count, "1 file failed to upload.", " files failed to upload.");
}

std::string attachedFilesText(std::size_t count) {
  return filesCountText(count, "1 file attached.", " files attached.");
}

std::set<std::string> alreadyAttachedFileIds(const std::vector<ProjectFileEntry>& rows,
                                             const std::optional<std::string>& scopeIssueId) {
  std::set<std::string> ids;
  for (const ProjectFileEntry& row : rows) {
    const bool own = scopeIssueId ? row.lineItem && row.lineItem->id == *scopeIssueId
                                  : row.ownerKind == ProjectFileOwnerKind::project;
    const auto* file = std::get_if<std::shared_ptr<tessarel::AssessmentFile>>(&row.file);
    if (own && file && *file && (*file)->id) ids.insert(*(*file)->id);
  }
  return ids;
}

std::string filesEntryKey(const ProjectFileEntry& row) {
  return std::string(filesTabOwnerKindName(row.ownerKind)) + ":" + row.ownerId.value_or(row.groupLabel) + ":" +
         filesTabItemId(row);
}

FilesTabController::FilesTabController(platform::ProviderContainer& container, std::string projectId,
                                       std::optional<std::string> scopeIssueId)
    : container_(container), projectId_(std::move(projectId)), scopeIssueId_(std::move(scopeIssueId)) {}

Future<Outcome> FilesTabController::upload(std::vector<tessarel::PlatformFile> files) {
  if (*busy_ || files.empty()) return Future<Outcome>::ready(Outcome{});
  *busy_ = true;
  return uploadingFilesTab(container_.read(platform::containerRefProvider), projectId_, scopeIssueId_, std::move(files),
                           busy_);
}

Future<std::optional<bool>> FilesTabController::attach(Files files) {
  if (*busy_ || files.empty()) return Future<std::optional<bool>>::ready(std::nullopt);
  *busy_ = true;
  return attachingFilesTab(container_.read(platform::containerRefProvider), projectId_, scopeIssueId_, std::move(files),
                           busy_);
}

Future<void> FilesTabController::refresh() {
  return refreshingFilesTab(container_.read(platform::containerRefProvider), projectId_, scopeIssueId_);
}

}  // namespace cadix
