/*
 * Shows an assessment's images and files in a shared FilesView and carries out what the user does
 * there: upload, drop, attach, remove, delete, open and share. The view reports through callbacks
 * set in the constructor, and the work they start runs as coroutines tied to scope_. Each of these
 * takes a token beforehand and checks it after a wait before it touches the widget again. Data
 * comes back through the provider, whose changes request an update that reads the state anew and
 * refills the view. A busy flag is raised during uploads and attaching.
 */
#include "app/widgets/files/assessment_files_content.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/core/record_permissions.h"
#include "app/core/route_paths.h"
#include "app/services/chat/assessment_chat_upload.h"
#include "app/services/chat/assessment_files_flows.h"
#include "app/services/providers/assessment_files_provider.h"
#include "app/widgets/files/existing_file_source_actions.h"
#include "app/widgets/files/file_share_dialog.h"
#include "app/widgets/files/file_source_buttons.h"
#include "app/widgets/files/persisted_pdf_thumbnail.h"
#include "app/widgets/files/supported_file_intake.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

// A null assessment is accepted and gives an empty id. assessmentId_ reads the member assessment_,
// as the parameter has been moved from by then, so assessment_ must be initialised first.
AssessmentFilesContent::AssessmentFilesContent(platform::ProviderContainer& container,
                                               std::shared_ptr<Assessment> assessment, bool readOnly)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessment_(std::move(assessment)),
      assessmentId_(assessment_ ? assessment_->id.value_or("") : ""),
      readOnly_(readOnly) {
  set_name("assessment_files_content");
  FilesViewOptions options{.capabilities = {.canUpload = !readOnly_,
                                            .canDelete = !readOnly_,
                                            .canShare = true,
                                            .canSearch = true,
                                            .canToggleViewMode = true,
                                            .canSort = true,
                                            .showInspector = true,
                                            .showStats = true},
                           .emptyState = {.title = "No files or images",
                                          .message = "Uploaded images and files will appear here.",
                                          .uploadLabel = "Upload files",
                                          .dropHint = "Drag and drop files here, or click to browse"},
                           .thumbnailBuilder = tessarelPersistingPdfThumbnailBuilder};
  // Asked once, while the view is built: the source actions do not appear or vanish later if the
  // permission changes.
  if (canEdit()) {
    // The files already here are read when a picker opens, so that one added meanwhile is not offered again.
    const auto onPicked = [this](PickableFiles files) { attach(std::move(files)); };
    // Built with no held ids, as this list serves for what the actions look like; the loop then
    // replaces what they do.
    std::vector<FilesSourceAction> actions = existingFileSourceActions({}, onPicked, container_, scope_);
    for (std::size_t index = 0; index < actions.size(); ++index) {
      // Builds the actions again at the moment of the click, with the ids held by then, and runs
      // the one at the same index. This relies on existingFileSourceActions returning the same
      // actions in the same order whatever ids it gets.
      actions[index].onSelected = [this, index, onPicked](Gtk::Widget& context) {
        existingFileSourceActions(heldFileIds(), onPicked, container_, scope_)[index].onSelected(context);
      };
    }
    options.sourceActions = std::move(actions);
    options.sourceViews = fileSourceViews();
  }
  FilesCallbacks& callbacks = options.callbacks;
  callbacks.onUpload = [this](Gtk::Widget&) { return pickAndUpload(); };
  callbacks.onFilesDropped = [this](std::vector<std::string> paths) { uploadDropped(std::move(paths)); };
  // An entry holds one of several kinds of item, and get_if gives null for the wrong kind. The
  // second test skips an entry whose pointer is empty, so removeFile() and deleteImage() can rely
  // on getting an object.
  callbacks.onDeleteEntry = [this](Gtk::Widget&, const FilesEntry& entry) {
    if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item); file && *file) {
      removeFile(*file);
    } else if (const auto* image = std::get_if<std::shared_ptr<AssessmentImage>>(&entry.item); image && *image) {
      deleteImage(*image);
    }
  };
  callbacks.onOpenEntry = [this](Gtk::Widget& context, const FilesEntry& entry) {
    std::shared_ptr<FileViewerItem> item;
    if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item); file && *file) {
      item = std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentFile(*file));
    } else if (const auto* image = std::get_if<std::shared_ptr<AssessmentImage>>(&entry.item); image && *image) {
      item = std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentImage(**image));
    }
    // Entries that are neither a file nor an image, or that hold an empty pointer, open nothing.
    if (!item) return;
    platform::Navigator::of(context).push(kFilePreviewLocation,
                                          platform::RoutePayloadMap{{"item", item}, {"assessmentId", assessmentId_}});
  };
  // The dialogs open over the view, not over the tile that asked: tiles are rebuilt when the files reload.
  callbacks.onShareFile = [this](Gtk::Widget&, std::shared_ptr<AssessmentFile> file) {
    if (!file) return;
    // Whoever may edit the assessment may manage its files; otherwise the permission on the single
    // file decides.
    const bool canManage = canEdit() || canManageAssessmentFile(*file, container_.read(platform::containerRefProvider));
    platform::spawn(scope_, showFileShareDialog(*this, container_, canManage, std::move(file), filesChanged()));
  };
  // Shares the files of a selection and passes over images and folders: three files and two images
  // make a batch of three. A selection with no file in it ends with a warning.
  callbacks.onShareSelection = [this](const std::vector<FilesEntry>& entries, const std::vector<FolderItem>&) {
    SharedFiles files;
    for (const FilesEntry& entry : entries) {
      if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item); file && *file) {
        files.push_back(*file);
      }
    }
    if (files.empty()) {
      (void)showToast(*this, "Select at least one file to share.", {.severity = UserNotificationSeverity::warning});
      return;
    }
    bool canManage = canEdit();
    if (!canManage) {
      const platform::Ref& ref = container_.read(platform::containerRefProvider);
      // Starts true and is lowered by the first file the user may not manage, so two manageable
      // files out of three give false. The batch is not empty here, so true rests on at least one
      // file checked.
      canManage = true;
      for (const auto& file : files) canManage = canManage && canManageAssessmentFile(*file, ref);
    }
    platform::spawn(scope_, showFileBatchShareDialog(*this, container_, canManage, std::move(files), filesChanged()));
  };
  callbacks.onRefresh = [this] {
    return reloadAssessmentFiles(container_.read(platform::containerRefProvider), assessmentId_);
  };
  callbacks.onMessage = [this](const std::string& text, bool isError) { say(text, isError); };
  // Holds the assessment's id, so the views of two assessments have different keys.
  options.key = "assessment_files:" + assessmentId_;
  view_ = Gtk::make_managed<FilesView>(container_, std::move(options));
  pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
  // Every writer's change of the files is read again there (the change hub).
  platform::bindProvider(*view_, container_, assessmentFilesProvider(assessmentId_),
                         [this](const auto&) { updateLater_.request(); });
  // The binding above merely requests a later update, so the first state is put into the view
  // here, before it is shown.
  update();
  view_->show_all();
}

AssessmentFilesContent::~AssessmentFilesContent() = default;

// Read-only mode and a missing assessment both answer no before the user's permission is asked.
// The permission is read again on each call.
bool AssessmentFilesContent::canEdit() const {
  return !readOnly_ && assessment_ && canEditAssessment(*assessment_, container_.read(platform::containerRefProvider));
}

// The ids of stored files, used to keep a picker from offering them again. Images are left out.
// The set is empty while the provider has no data, for instance before the first load, and nothing
// is then excluded.
std::set<std::string> AssessmentFilesContent::heldFileIds() const {
  std::set<std::string> ids;
  if (const AssessmentFilesData* data = container_.read(assessmentFilesProvider(assessmentId_)).value()) {
    for (const auto& file : data->files) {
      if (file && file->id) ids.insert(*file->id);
    }
  }
  return ids;
}

// Builds the callback that the share dialogs run after a change, so the files are announced as
// changed and read again.
std::function<void()> AssessmentFilesContent::filesChanged() {
  // A dialog may outlive the view: once it went, its scope is cancelled and nothing is read again through it.
  return [this, alive = scope_.token()] {
    if (!alive.isCancelled()) assessmentFilesChanged(container_.read(platform::containerRefProvider), assessmentId_);
  };
}

void AssessmentFilesContent::say(const std::string& text, bool isError) {
  (void)showToast(*this, text,
                  {.severity = isError ? UserNotificationSeverity::error : UserNotificationSeverity::success});
}

// The flag is kept as well as passed on, because update() needs it when new data arrives in the
// middle of an upload.
void AssessmentFilesContent::setBusy(bool busy) {
  busy_ = busy;
  view_->setBusy(busy_);
}

// Reads the provider's current state instead of being given one, so several requests can end in a
// single call. showRead() gets the error, loading and busy state first, and the sections are
// filled when it returns true.
void AssessmentFilesContent::update() {
  const auto& files = container_.read(assessmentFilesProvider(assessmentId_));
  // The re-fetches while a file is indexed keep the listed files usable.
  if (!view_->showRead(files.error(), files.isLoading(), files.value() != nullptr, busy_)) return;
  const AssessmentFilesData* data = files.value();
  // showRead() may allow the update while there is still no data, so the pointer is tested before
  // use.
  if (!data) return;
  FilesSection images{.title = "Images"};
  for (const auto& image : data->images) {
    if (image) images.entries.push_back({.item = image});
  }
  FilesSection stored{.title = "Files"};
  for (const auto& file : data->files) {
    if (file) stored.entries.push_back({.item = file});
  }
  // Both sections are passed even if one has no entries, images first. Empty pointers were dropped
  // above, so the view gets entries that hold an object.
  view_->setData({.sections = {std::move(images), std::move(stored)}});
}

// Returns its future to the view instead of being spawned in scope_, so the token is what tells it
// that this object has gone.
platform::Future<void> AssessmentFilesContent::pickAndUpload() {
  const platform::CancellationToken alive = scope_.token();
  platform::Future<std::vector<PlatformFile>> picking = pickSupportedFiles(*this, alive);
  std::vector<PlatformFile> picked = co_await picking;
  // The token is checked first, since no member may be read after the view went. An empty pick
  // ends here without raising the busy flag.
  if (alive.isCancelled() || picked.empty()) co_return;
  platform::Future<void> uploading = upload(std::move(picked), kAssessmentFilesUploadFailedLog);
  co_await uploading;
}

// The lambda captures nothing and takes self, token and paths as parameters. A coroutine copies
// its parameters into its own frame, whereas captures would live in the lambda object, which is
// gone at the end of this statement while the coroutine is still waiting. attach(), removeFile()
// and deleteImage() are built the same way.
void AssessmentFilesContent::uploadDropped(std::vector<std::string> paths) {
  platform::spawn(scope_,
                  [](AssessmentFilesContent* self, platform::CancellationToken alive,
                     std::vector<std::string> paths) -> platform::Future<void> {
                    platform::Future<std::vector<PlatformFile>> accepting =
                        acceptDroppedFiles(*self, alive, std::move(paths));
                    std::vector<PlatformFile> files = co_await accepting;
                    if (alive.isCancelled() || files.empty()) co_return;
                    platform::Future<void> uploading = self->upload(std::move(files), kAssessmentFilesDropFailedLog);
                    co_await uploading;
                  }(this, scope_.token(), std::move(paths)));
}

// Shared by the file picker and by drops, which differ in the log text they pass. Busy is raised
// before the request and lowered after it on success and on failure alike; if the view has gone
// meanwhile, the flag went with it.
platform::Future<void> AssessmentFilesContent::upload(std::vector<PlatformFile> files, std::string failureLog) {
  const platform::CancellationToken alive = scope_.token();
  setBusy(true);
  platform::Future<AssessmentFilesUploads> uploading = uploadFilesToAssessment(
      container_.read(platform::containerRefProvider), assessmentId_, std::move(files), alive, std::move(failureLog));
  // Waits for the end and returns the exception instead of throwing it, so the code after it runs
  // in both cases. The future is passed without moving it, because its result is read further
  // down.
  const std::exception_ptr failure = co_await platform::failureOf(uploading, platform::Cancellation::returned);
  if (alive.isCancelled()) co_return;
  setBusy(false);
  // A failure of the whole call is put into the same structure as a partial one, so one loop makes
  // the toasts for both.
  AssessmentFilesUploads uploads;
  if (failure) {
    uploads.lastError = describeException(failure).text;
  } else {
    // Read when no failure was found, as taking the result of a failed future would throw.
    uploads = uploading.get();
  }
  // One upload can give several toasts, for instance one for what arrived and one for an error.
  // Levels other than error are shown as success.
  for (const auto& [level, message] : assessmentChatUploadToasts(uploads.uploaded, uploads.lastError)) {
    say(message, level == ChatNotifyLevel::error);
  }
}

// Links files that already exist in the user's library to this assessment by their ids; nothing is
// uploaded. An empty pick returns before any work starts, so there is no busy state and no toast.
void AssessmentFilesContent::attach(std::vector<std::shared_ptr<AssessmentFile>> files) {
  if (files.empty()) return;
  platform::spawn(scope_,
                  [](AssessmentFilesContent* self, platform::CancellationToken alive,
                     std::vector<std::shared_ptr<AssessmentFile>> files) -> platform::Future<void> {
                    self->setBusy(true);
                    std::vector<std::string> ids;
                    for (const auto& file : files) {
                      if (file && file->id) ids.push_back(*file->id);
                    }
                    platform::Future<void> attaching = attachFilesToAssessment(
                        self->container_.read(platform::containerRefProvider), self->assessmentId_, std::move(ids));
                    // The future is moved in here, unlike in upload(), because attaching has no
                    // result to read afterwards.
                    const std::exception_ptr failure = co_await platform::failureOf(std::move(attaching));
                    if (alive.isCancelled()) co_return;
                    self->setBusy(false);
                    if (failure) {
                      // The same text goes to the log and to the user, so a reported toast can be
                      // found in the log.
                      const std::string text =
                          "Failed to add existing files to this assessment: " + describeException(failure).text;
                      logError(text);
                      self->say(text, true);
                      co_return;
                    }
                    // One file reads "1 file added", three read "3 files added".
                    self->say(files.size() == 1 ? "1 file added" : std::to_string(files.size()) + " files added",
                              false);
                  }(this, scope_.token(), std::move(files)));
}

// Asks first, then unlinks the file. It must not be given a null file, as the name is read for the
// question; the delete callback has checked that. The coroutine holds the shared pointer, so the
// file stays valid if the list reloads while the question is open.
void AssessmentFilesContent::removeFile(std::shared_ptr<AssessmentFile> file) {
  platform::spawn(scope_,
                  [](AssessmentFilesContent* self, platform::CancellationToken alive,
                     std::shared_ptr<AssessmentFile> file) -> platform::Future<void> {
                    platform::Future<bool> asking =
                        confirm(*self, {.title = "Remove File",
                                        .message = "Remove \"" + file->name.value_or("") +
                                                   "\" from this assessment? The file will stay in your Files library.",
                                        .confirmLabel = "Remove",
                                        .name = "assessment_files_remove_file"});
                    const bool confirmed = co_await asking;
                    // Checked again after the question, which can stay open for as long as the
                    // user likes while the view behind it is closed.
                    if (alive.isCancelled() || !confirmed) co_return;
                    platform::Future<void> removing =
                        removeFileFromAssessment(self->container_.read(platform::containerRefProvider),
                                                 self->assessmentId_, file->id.value_or(""));
                    const std::exception_ptr failure = co_await platform::failureOf(std::move(removing));
                    if (alive.isCancelled()) co_return;
                    if (failure) {
                      self->say("Failed to remove file: " + describeException(failure).text, true);
                    } else {
                      self->say("File removed from assessment.", false);
                    }
                  }(this, scope_.token(), std::move(file)));
}

// Deletes in up to two steps. The first call passes false and either deletes the image or returns
// a question. With a question, the user is asked and a second call passes true. Without one, and
// without a failure, the image is already gone and the success toast follows directly, with no
// dialog.
void AssessmentFilesContent::deleteImage(std::shared_ptr<AssessmentImage> image) {
  platform::spawn(scope_,
                  [](AssessmentFilesContent* self, platform::CancellationToken alive,
                     std::string imageId) -> platform::Future<void> {
                    // Copied before the first wait and used for both calls, so the second does not
                    // read the container again.
                    const platform::Ref ref = self->container_.read(platform::containerRefProvider);
                    const std::optional<std::string> symbol =
                        self->assessment_ ? self->assessment_->currencySymbol : std::optional<std::string>();
                    std::optional<std::string> question;
                    // Runs the first call in a coroutine of its own, again with parameters in
                    // place of captures, so its outcome can be awaited through failureOf() and its
                    // value read afterwards.
                    platform::Future<std::optional<std::string>> attempt =
                        [](AssessmentFilesContent* self, std::string imageId, platform::Ref ref,
                           std::optional<std::string> symbol) -> platform::Future<std::optional<std::string>> {
                      platform::Future<std::optional<std::string>> deleting =
                          deleteAssessmentImage(ref, self->assessmentId_, imageId, false, symbol);
                      co_return co_await deleting;
                    }(self, imageId, ref, symbol);
                    std::exception_ptr failure =
                        co_await platform::failureOf(attempt, platform::Cancellation::returned);
                    // After a failure the question stays empty, which skips the dialog and leads
                    // straight to the error toast below.
                    if (!failure) question = attempt.get();
                    if (alive.isCancelled()) co_return;
                    if (question) {
                      platform::Future<bool> asking = confirm(*self, {.title = "Delete Image",
                                                                      .message = *question,
                                                                      .confirmLabel = "Delete",
                                                                      .filledConfirm = true,
                                                                      .name = "assessment_files_delete_image"});
                      const bool confirmed = co_await asking;
                      if (alive.isCancelled() || !confirmed) co_return;
                      platform::Future<std::optional<std::string>> deleting =
                          deleteAssessmentImage(ref, self->assessmentId_, imageId, true, symbol);
                      // Overwrites the first call's outcome, which was a success if the code got
                      // here, so the toasts below report on the confirmed deletion.
                      failure = co_await platform::failureOf(deleting, platform::Cancellation::returned);
                      if (alive.isCancelled()) co_return;
                    }
                    if (failure) {
                      self->say("Failed to delete image: " + describeException(failure).text, true);
                    } else {
                      self->say("Image deleted.", false);
                    }
                  }(this, scope_.token(), image->id.value_or("")));
}

}  // namespace tessarel
