/*
 * Builds one files view per navigation level and replaces it whenever the user moves. buildLevel()
 * wires the view's callbacks from the current navigation state and binds it to the user files
 * provider; a provider change requests update(), which passes the latest read to the view.
 * Navigation callbacks change navigation_ first and have the view rebuilt later. Uploads and
 * deletions run as coroutines that may still be waiting when the screen goes, so they check a
 * token of scope_ after a wait before they touch the screen again.
 */
#include "hub/screens/user_files_screen.h"

#include <gtkmm/label.h>

#include <utility>
#include <variant>

#include "hub/shared/cadix/cadix_attachment_picker.h"
#include "hub/shared/cadix/cadix_file_preview_route.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/files/error_text.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace cadix {

namespace platform = tessarel::platform;
using tessarel::AssessmentFile;
using tessarel::FilesEntry;
using tessarel::FolderItem;

UserFilesScreen::UserFilesScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container) {
  set_name("user_files_screen");
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("user_files_title");
  title->set_markup("<span size=\"x-large\" weight=\"bold\">Files</span>");
  title->set_xalign(0);
  title->set_margin_start(16);
  title->set_margin_top(12);
  title->set_margin_bottom(4);
  pack_start(*title, false, false);
  buildLevel();
  show_all();
}

UserFilesScreen::~UserFilesScreen() = default;

// Without an auth seam there is no user to ask about, so the answer is no. The signed-in user's id
// is read again on each call, not kept from the time the view was built.
bool UserFilesScreen::canDelete(const AssessmentFile& file) const {
  if (!tessarel::hasAuthControllerSeam()) return false;
  const platform::Ref& ref = container_.read(platform::containerRefProvider);
  return tessarel::userCanManageFile(file, tessarel::authControllerSeam().readSignedInUserId(ref));
}

// Runs once from the constructor and again after each navigation. The old view is discarded first,
// and the rest is derived from navigation_, which must already hold the new place.
void UserFilesScreen::buildLevel() {
  if (view_) tessarel::discardChild(*this, *view_);
  const UserFilesLevel level = navigation_.level();
  tessarel::FilesViewOptions options{.capabilities = userFilesCapabilities(level),
                                     .emptyState = {.title = "No files or images",
                                                    .message = "Uploaded images and files will appear here.",
                                                    .uploadLabel = "Upload files",
                                                    .dropHint = "Drag and drop files here, or click to browse",
                                                    .maxWidth = 720}};
  tessarel::FilesCallbacks& callbacks = options.callbacks;
  callbacks.onOpenEntry = openCadixFilePreview;
  callbacks.onRefresh = [this] { return container_.notifier(tessarel::userFilesProvider).refresh(); };
  callbacks.onMessage = [this](const std::string& text, bool isError) { say(text, isError); };
  if (options.capabilities.canUpload) {
    // The folder is worked out when the upload starts and handed over by value, so moving
    // elsewhere while the picker is open does not change the destination.
    callbacks.onUpload = [this](Gtk::Widget&) {
      return upload(this, scope_.token(), userFilesUploadFolder(navigation_));
    };
  }
  if (options.capabilities.canDelete) {
    // The capability covers the whole level; this narrows it entry by entry. An entry without a
    // file, for which file() is null, is refused before canDelete() needs one.
    options.capabilities.canDeleteEntry = [this](const FilesEntry& entry) {
      const AssessmentFile* file = entry.file();
      return file && canDelete(*file);
    };
    callbacks.onDeleteEntry = [this](Gtk::Widget&, const FilesEntry& entry) {
      // deleteFile() needs shared ownership, because the record must survive both the question and
      // the request, so the shared pointer is taken from the variant instead of the raw one that
      // file() gives.
      if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item); file && *file) {
        deleteFile(*file);
      }
    };
  }
  // The root has nothing above it, so it gets no back or breadcrumb callback. Below it only the
  // projects level opens folders, and it does so through openProjectFolder() rather than
  // openFolder().
  if (level == UserFilesLevel::root) {
    callbacks.onOpenFolder = [this](const FolderItem& folder) {
      navigation_.openFolder(folder);
      navigated();
    };
  } else {
    if (level == UserFilesLevel::projects) {
      callbacks.onOpenFolder = [this](const FolderItem& folder) {
        navigation_.openProjectFolder(folder);
        navigated();
      };
    }
    callbacks.onBack = [this] {
      navigation_.goBack();
      navigated();
    };
    callbacks.onBreadcrumb = [this](int index) {
      navigation_.navigateToBreadcrumb(index);
      navigated();
    };
  }
  // The key changes with the level and the folder names. A folder that is not set adds an empty
  // piece, so the two separators stay in place: a path folder "Plans" with no project folder ends
  // in ":Plans:".
  options.key = "cadix_user_files:" + std::to_string(static_cast<int>(navigation_.level())) + ":" +
                (navigation_.pathFolder() ? navigation_.pathFolder()->name : std::string()) + ":" +
                (navigation_.projectFolder() ? navigation_.projectFolder()->name : std::string());
  view_ = Gtk::make_managed<tessarel::FilesView>(container_, std::move(options));
  pack_start(*view_, true, true);
  // Bound once view_ points at the new view, since the update it requests writes through view_.
  // The direct update() below fills the view from what the provider already holds, without waiting
  // for a change.
  platform::bindProvider(*view_, container_, tessarel::userFilesProvider,
                         [this](const auto&) { updateLater_.request(); });
  update();
  view_->show_all();
}

void UserFilesScreen::navigated() {
  // Off the view's own signal: the view that called goes with the rebuild.
  platform::runLater(scope_, [this] { buildLevel(); });
}

// showRead() takes the error, loading, has-value and uploading states together; when it answers
// false, setData() is not reached. A null list sets no data either.
void UserFilesScreen::update() {
  const auto& files = container_.read(tessarel::userFilesProvider);
  if (!view_->showRead(files.error(), files.isLoading(), files.value() != nullptr, uploading_)) return;
  if (const tessarel::AssessmentFileList* list = files.value()) view_->setData(userFilesData(navigation_, *list));
}

void UserFilesScreen::say(const std::string& text, bool isError) {
  if (isError) {
    showErrorToast(*this, text);
  } else {
    showInfoToast(*this, text);
  }
}

// Static with an explicit self because the coroutine may resume after the screen is destroyed;
// alive tells whether self may still be used. The inner coroutine lambda captures nothing and
// takes its values as parameters, which live in its frame. Captures would die with the temporary
// lambda at the end of the statement, while the coroutine is still waiting.
platform::Future<void> UserFilesScreen::upload(UserFilesScreen* self, platform::CancellationToken alive,
                                               std::optional<std::string> folder) {
  platform::Future<void> steps = [](UserFilesScreen* self, platform::CancellationToken alive,
                                    std::optional<std::string> folder) -> platform::Future<void> {
    platform::Future<std::vector<tessarel::PlatformFile>> picking = pickAttachmentFiles(*self);
    std::vector<tessarel::PlatformFile> files = co_await picking;
    if (alive.isCancelled() || files.empty()) co_return;
    // Counted before the vector is moved into the request, because the closing message needs the
    // number chosen next to the number uploaded.
    const int chosen = static_cast<int>(files.size());
    self->uploading_ = true;
    self->update();
    platform::Future<tessarel::UserFilesNotifier::Uploads> uploading =
        self->container_.notifier(tessarel::userFilesProvider).uploadFiles(std::move(files), std::move(folder));
    const tessarel::UserFilesNotifier::Uploads uploads = co_await uploading;
    if (alive.isCancelled()) co_return;
    self->uploading_ = false;
    self->update();
    self->say(uploadedFilesText(uploads.uploaded, chosen), false);
  }(self, alive, std::move(folder));
  // The failure comes back as a value, so a finished run, an early exit and an error all continue
  // here.
  const std::exception_ptr failure = co_await platform::failureOf(steps, platform::Cancellation::returned);
  if (!failure || platform::isCancellation(failure)) co_return;
  const std::string error = tessarel::errorText(failure);
  // Logged even when the screen has gone; only the flag and the toast need it alive.
  tessarel::logError("Failed to upload user files: " + error);
  if (alive.isCancelled()) co_return;
  // Without this the view would go on being told that an upload is in progress after a failure.
  self->uploading_ = false;
  self->update();
  self->say("Upload failed: " + error, false);
}

void UserFilesScreen::deleteFile(std::shared_ptr<AssessmentFile> file) {
  // The file pointer is a coroutine parameter, so the frame shares ownership of the record while
  // it waits. The list is not edited here: it follows when the provider reports a change.
  platform::spawn(scope_,
                  [](UserFilesScreen* self, platform::CancellationToken alive,
                     std::shared_ptr<AssessmentFile> file) -> platform::Future<void> {
                    try {
                      platform::Future<bool> asking =
                          tessarel::confirm(*self, {.title = "Delete file",
                                                    .message = deleteUserFileQuestion(file->name.value_or("")),
                                                    .confirmLabel = "Delete",
                                                    .name = "user_files_delete"});
                      const bool confirmed = co_await asking;
                      if (alive.isCancelled() || !confirmed) co_return;
                      platform::Future<void> deleting =
                          self->container_.notifier(tessarel::userFilesProvider).deleteFile(file);
                      co_await deleting;
                      if (alive.isCancelled()) co_return;
                      self->say("File deleted", false);
                    } catch (const platform::CancelledError&) {
                      co_return;
                    } catch (...) {
                      const std::string error = tessarel::errorText(std::current_exception());
                      tessarel::logError("Failed to delete user file: " + error);
                      if (alive.isCancelled()) co_return;
                      self->say("Delete failed: " + error, false);
                    }
                  }(this, scope_.token(), std::move(file)));
}

}  // namespace cadix
