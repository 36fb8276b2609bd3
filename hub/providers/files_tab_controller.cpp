/*
 * Runs the uploads and attachments of a files tab that covers either a whole project or one issue.
 * The constructor settles the scope, and scopeIssueId_ then decides whether work goes to the
 * issue's attachments or to the project's file list. upload() and attachExisting() share busy_, so
 * one refuses to start while the other runs; each starts a coroutine that shares ownership of the
 * controller. That coroutine awaits the sending, reloads lists where needed, lowers busy_, posts
 * notices and notifies once. A failed send is logged and becomes a notice and part of the result,
 * not an exception.
 */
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

// `many` brings its own leading space: 3 with " files attached." gives "3 files attached.", and 0
// takes the plural too.
std::string filesCountText(std::size_t count, const std::string& one, const std::string& many) {
  return count == 1 ? one : std::to_string(count) + many;
}

std::string filesTabItemId(const ProjectFileEntry& row) {
  // One generic lambda serves every type the variant can hold, so each needs an optional `id`. A
  // null item or one without an id gives an empty text.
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

// A project's tab reloads one list. An issue's tab awaits the issue list first and only then
// collects the attachments again, so the collecting does not start beside a reload that is still
// running.
Future<void> refreshingFilesTab(platform::Ref ref, std::string projectId, std::optional<std::string> scopeIssueId) {
  if (!scopeIssueId) {
    Future<void> listing = ref.container().notifier(projectFilesProvider(projectId)).refresh();
    co_await listing;
    co_return;
  }
  Future<void> issues = ref.container().notifier(issueProvider(projectId)).refresh();
  co_await issues;
  // The provider behind `ref` may go while the issues load; its container is then not asked for
  // anything more.
  if (!ref.mounted()) co_return;
  auto collecting = ref.container().refresh(scopedAttachmentsProvider(ScopedAttachmentsKey{projectId, *scopeIssueId}));
  // Its failure is the list's to show.
  (void)co_await platform::failureOf(std::move(collecting));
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
    // Only files held directly by the scope count. In an issue's tab a child task's file is left
    // out, and in a project's tab so are those of tasks and daily logs; they can still be attached
    // to the scope itself.
    const bool own = scopeIssueId ? row.lineItem && row.lineItem->id == *scopeIssueId
                                  : row.ownerKind == ProjectFileOwnerKind::project;
    // get_if gives null when the row holds another type, and the shared pointer inside may itself
    // be null, hence the two tests before the id is read.
    const auto* file = std::get_if<std::shared_ptr<tessarel::AssessmentFile>>(&row.file);
    if (own && file && *file && (*file)->id) ids.insert(*(*file)->id);
  }
  return ids;
}

// The owner is part of the key because one file can be listed under several: "task:t1:f9" and
// "dailyLog:d2:f9" stay distinct. Without an owner id the group's label takes its place.
std::string filesEntryKey(const ProjectFileEntry& row) {
  return std::string(filesTabOwnerKindName(row.ownerKind)) + ":" + row.ownerId.value_or(row.groupLabel) + ":" +
         filesTabItemId(row);
}

const platform::NotifierProviderFamily<FilesTabController, ProjectIssueKey> filesTabControllerProvider(
    "filesTabControllerProvider");

FilesTabController::FilesTabController(ProjectIssueKey key) : projectId_(std::move(key.projectId)) {
  // An empty issue id means the whole project. It is turned into an unset optional once, here, so
  // the rest of the class tests only whether a scope is set.
  if (!key.issueId.empty()) scopeIssueId_ = std::move(key.issueId);
}

Future<Outcome> FilesTabController::uploading(std::shared_ptr<FilesTabController> self,
                                              std::vector<tessarel::PlatformFile> files) {
  Outcome outcome;
  // Files are sent one at a time, and a failure does not stop the rest. If the second of three
  // fails, the outcome is 2 uploaded and 1 failed, and both notices are posted.
  for (const tessarel::PlatformFile& file : files) {
    platform::ProviderContainer& container = self->container();
    Future<void> sending = self->scopeIssueId_
                               ? container.notifier(attachmentProvider(*self->scopeIssueId_)).addAttachment(file)
                               : container.notifier(projectFilesProvider(self->projectId_)).addFile(file);
    if (const std::exception_ptr failure = co_await platform::failureOf(std::move(sending))) {
      tessarel::logError("Failed to upload project file " + file.name() + ": " +
                         tessarel::describeException(failure).text);
      ++outcome.failed;
    } else {
      ++outcome.uploaded;
    }
  }
  // With nothing uploaded the lists have nothing new to show, so the reload is skipped.
  if (outcome.uploaded > 0) {
    Future<void> refreshing = refreshingFilesTab(self->ref(), self->projectId_, self->scopeIssueId_);
    co_await refreshing;
  }
  // Lowered only after the reload, so no new upload or attachment can start while the lists are
  // still being fetched.
  self->busy_ = false;
  if (outcome.uploaded > 0) {
    self->notices_.post(
        {.severity = tessarel::UserNotificationSeverity::success, .text = uploadedFilesText(outcome.uploaded)});
  }
  if (outcome.failed > 0) {
    self->notices_.post(
        {.severity = tessarel::UserNotificationSeverity::error, .text = failedUploadsText(outcome.failed)});
  }
  self->changed();
  co_return outcome;
}

Future<std::optional<bool>> FilesTabController::attaching(std::shared_ptr<FilesTabController> self, Files files) {
  const std::size_t count = files.size();
  platform::ProviderContainer& container = self->container();
  Future<void> sending = self->scopeIssueId_
                             ? container.notifier(attachmentProvider(*self->scopeIssueId_)).attachExistingFiles(files)
                             : container.notifier(projectFilesProvider(self->projectId_)).attachExistingFiles(files);
  // The files go in one call, so they count as attached or failed together, with no count for each
  // result as in uploading.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(sending));
  if (failure) {
    tessarel::logError("Failed to attach existing project files: " + tessarel::describeException(failure).text);
  } else if (self->scopeIssueId_) {
    // Only an issue's tab reloads at this point; a project's tab goes straight on to the notice.
    Future<void> refreshing = refreshingFilesTab(self->ref(), self->projectId_, self->scopeIssueId_);
    co_await refreshing;
  }
  self->busy_ = false;
  if (failure) {
    // The user sees a fixed text; the error's own description goes only to the log.
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::error, .text = kAttachFilesFailedText});
  } else {
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::success, .text = attachedFilesText(count)});
  }
  self->changed();
  co_return std::optional<bool>(!failure);
}

Future<Outcome> FilesTabController::upload(std::vector<tessarel::PlatformFile> files) {
  if (busy_ || files.empty()) return Future<Outcome>::ready(Outcome{});
  busy_ = true;
  changed();
  Future<Outcome> work = uploading(self<FilesTabController>(), std::move(files));
  hold(work);
  return work;
}

Future<std::optional<bool>> FilesTabController::attachExisting(Files files) {
  // None says that nothing was started, which a caller can tell from false, an attempt that
  // failed.
  if (busy_ || files.empty()) return Future<std::optional<bool>>::ready(std::nullopt);
  busy_ = true;
  changed();
  Future<std::optional<bool>> work = attaching(self<FilesTabController>(), std::move(files));
  hold(work);
  return work;
}

// Neither reads nor raises busy_, so it can run beside an upload. A failed reload of the project's
// files or of the issues reaches the caller; a failed collecting of attachments does not.
Future<void> FilesTabController::refresh() { return refreshingFilesTab(ref(), projectId_, scopeIssueId_); }

}  // namespace cadix
