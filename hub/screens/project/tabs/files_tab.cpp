/*
 * Shows one file list in a shared browser widget and sends uploads and attaches to a controller
 * held by the container. Two bindings drive it: the controller's changes and the file list's, both
 * ending in `update()`, which reads the list again. `update()` replaces the browser when the set
 * of attached file ids changes, and otherwise feeds new rows to the one in place. Async work
 * started here runs under `scope_`.
 */
#include "hub/screens/project/tabs/files_tab.h"

#include <utility>

#include "app/widgets/files/existing_file_source_actions.h"
#include "hub/models/project_file_entry.h"
#include "hub/models/scoped_attachments_key.h"
#include "hub/providers/files_tab_controller.h"
#include "hub/providers/project_files_notifier.h"
#include "hub/providers/scoped_attachments_notifier.h"
#include "hub/shared/cadix/cadix_attachment_picker.h"
#include "hub/shared/cadix/cadix_file_preview_route.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/files/files_view.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Rows = std::vector<ProjectFileEntry>;

// All rows go into one section in the order they came. A row with a line item is marked as owned
// by a child; `customId` comes from filesEntryKey, not from the file itself.
tessarel::FilesData filesTabData(const Rows& rows) {
  tessarel::FilesSection section;
  for (const ProjectFileEntry& row : rows) {
    section.entries.push_back(tessarel::FilesEntry{.item = row.file,
                                                   .ownerLabel = row.groupLabel,
                                                   .ownerIsChild = row.lineItem != nullptr,
                                                   .customId = filesEntryKey(row)});
  }
  tessarel::FilesData data;
  data.sections.push_back(std::move(section));
  return data;
}

}  // namespace

FilesTab::FilesTab(platform::ProviderContainer& container, std::string projectId,
                   std::optional<std::string> scopeIssueId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      projectId_(std::move(projectId)),
      scopeIssueId_(std::move(scopeIssueId)) {
  set_name("FilesTab");
  // `controller_` is still null if the callback runs while binding is under way, hence the null
  // check before `update()`, which dereferences it. Notices need no controller member, so they are
  // shown even then.
  controller_ = &platform::bindController(
      *this, container_, filesTabControllerProvider(ProjectIssueKey{projectId_, scopeIssueId_.value_or("")}),
      [this](FilesTabController& files) {
        for (const ControllerNotice& notice : files.takeNotices()) {
          if (notice.severity == tessarel::UserNotificationSeverity::success) {
            showSuccessToast(*this, notice.text);
          } else {
            showErrorToast(*this, notice.text);
          }
        }
        // The first show is the list's binding below.
        if (controller_) update();
      });
  // Exactly one list is bound, chosen by the scope; `update()` must make the same choice, or it
  // would read a list whose changes it isn't told of.
  if (scopeIssueId_) {
    platform::bindProvider(*this, container_,
                           scopedAttachmentsProvider(ScopedAttachmentsKey{projectId_, *scopeIssueId_}),
                           [this](const auto&) { update(); });
  } else {
    platform::bindProvider(*this, container_, projectFilesProvider(projectId_), [this](const auto&) { update(); });
  }
}

FilesTab::~FilesTab() = default;

void FilesTab::update() {
  const platform::AsyncValue<Rows>& rows =
      scopeIssueId_ ? container_.read(scopedAttachmentsProvider(ScopedAttachmentsKey{projectId_, *scopeIssueId_}))
                    : container_.read(projectFilesProvider(projectId_));
  const Rows* held = rows.value();
  // With no rows held yet the set is worked out from an empty list, so the first view can be built
  // before anything has loaded.
  std::set<std::string> attached = alreadyAttachedFileIds(held ? *held : Rows{}, scopeIssueId_);
  // The pickers get their exclusions when the view is built, so a changed set needs a new view.
  // Going from {a} to {a, b} rebuilds; a change that leaves the ids at {a} keeps the widget and
  // only passes data on.
  if (!view_ || attached != attached_) buildView(std::move(attached));
  // Rows are set only if `showRead` returns true and there are some; its result alone would not
  // rule out a null `held`.
  if (view_->showRead(rows.error(), rows.isLoading(), held != nullptr, controller_->busy()) && held) {
    view_->setData(filesTabData(*held));
  }
}

// `attached` is copied into `attached_` for the next comparison and later moved into the pickers,
// so it must not be read after that. The old view is discarded before the new one is packed.
void FilesTab::buildView(std::set<std::string> attached) {
  attached_ = attached;
  if (view_) {
    tessarel::discardChild(*this, *view_);
    view_ = nullptr;
  }
  const FilesTabEmptyState empty = filesTabEmptyState(scopeIssueId_.has_value());
  tessarel::FilesViewOptions options{.capabilities = {.canUpload = true,
                                                      .canReindex = true,
                                                      .canSearch = true,
                                                      .canToggleViewMode = true,
                                                      .canSort = true,
                                                      .showInspector = true,
                                                      .showStats = true},
                                     .emptyState = {.title = empty.title,
                                                    .message = empty.message,
                                                    .uploadLabel = empty.uploadLabel,
                                                    .dropHint = empty.dropHint,
                                                    .maxWidth = empty.maxWidth}};
  tessarel::FilesCallbacks& callbacks = options.callbacks;
  callbacks.onUpload = [this](Gtk::Widget&) {
    // The coroutine is a lambda without captures: its parameters are copied into the coroutine
    // frame, whereas captures would die with the temporary lambda at the first suspension. After
    // the wait the token is checked before `self` is used again; an empty pick ends there too.
    return [](FilesTab* self, platform::CancellationToken alive) -> platform::Future<void> {
      platform::Future<std::vector<tessarel::PlatformFile>> picking = pickAttachmentFiles(*self);
      std::vector<tessarel::PlatformFile> files = co_await picking;
      if (alive.isCancelled() || files.empty()) co_return;
      self->upload(std::move(files));
    }(this, scope_.token());
  };
  callbacks.onFilesDropped = [this](std::vector<std::string> paths) { uploadDropped(std::move(paths)); };
  callbacks.onOpenEntry = openCadixFilePreview;
  callbacks.onRefresh = [this] { return controller_->refresh(); };
  callbacks.onMessage = [this](const std::string& text, bool isError) {
    if (isError) {
      showErrorToast(*this, text);
    } else {
      showSuccessToast(*this, text);
    }
  };
  options.sourceActions = tessarel::existingFileSourceActions(
      std::move(attached),
      [this](tessarel::PickableFiles files) { platform::spawn(scope_, controller_->attachExisting(std::move(files))); },
      container_, scope_);
  // Made of the project and scope alone, so a view rebuilt for the same target carries the same
  // key.
  options.key = "project_files:" + projectId_ + ":" + scopeIssueId_.value_or("");
  view_ = Gtk::make_managed<tessarel::FilesView>(container_, std::move(options));
  pack_start(*view_, true, true);
  view_->show_all();
}

// Ignored without a message while the controller is busy. A mixed drop is split: of three files
// with one refused, the warning appears and the other two are uploaded; if all are refused, only
// the warning appears.
void FilesTab::uploadDropped(std::vector<std::string> paths) {
  if (controller_->busy() || paths.empty()) return;
  std::vector<tessarel::PlatformFile> files;
  for (std::string& path : paths) files.emplace_back(std::move(path));
  tessarel::UploadFileFilterResult<tessarel::PlatformFile> filtered =
      tessarel::SupportedFilePicker::filterPlatformFiles(std::move(files));
  if (!filtered.rejected.empty()) showWarningToast(*this, filtered.rejectionMessage());
  if (!filtered.accepted.empty()) upload(std::move(filtered.accepted));
}

void FilesTab::upload(std::vector<tessarel::PlatformFile> files) {
  platform::spawn(scope_, controller_->upload(std::move(files)));
}

}  // namespace cadix
