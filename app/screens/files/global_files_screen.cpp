#include "app/screens/files/global_files_screen.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/record_permissions.h"
#include "app/services/providers/files_folder_providers.h"
#include "app/widgets/files/file_share_dialog.h"
#include "app/widgets/files/persisted_pdf_thumbnail.h"
#include "platform/router/navigator.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/utils/files/file_viewer_item.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

// The library's root: files of no assessment and no folder path.
bool isRootUserFile(const AssessmentFile& file) {
  return (!file.assessmentId || file.assessmentId->empty()) && (!file.path || file.path->empty());
}

FilesData rootFilesData(const AssessmentFileList& files) {
  FilesData data;
  data.folders = deriveUserFolders(files);
  AssessmentFileList root;
  for (const auto& file : files) {
    if (file && isRootUserFile(*file)) root.push_back(file);
  }
  data.sections.push_back(FilesSection{.entries = userFileEntries(root)});
  data.allEntries = userFileEntries(files);
  return data;
}

// The stored files of a selection: its file entries, then each selected folder's files, each file once by id.
SharedFiles selectedFiles(const std::vector<FilesEntry>& entries, const std::vector<FolderItem>& folders) {
  SharedFiles files;
  std::set<std::string> seen;
  const auto add = [&](const std::shared_ptr<AssessmentFile>& file) {
    if (file && (!file->id || seen.insert(*file->id).second)) files.push_back(file);
  };
  for (const auto& entry : entries) {
    if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item)) add(*file);
  }
  for (const auto& folder : folders) {
    for (const auto& file : folder.files) add(file);
  }
  return files;
}

}  // namespace

GlobalFilesScreen::GlobalFilesScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("global_files_screen");
  FilesViewOptions options{.capabilities = {.canShare = true,
                                            .showFolders = true,
                                            .canSearch = true,
                                            .canToggleViewMode = true,
                                            .canSort = true,
                                            .showInspector = true,
                                            .showStats = true},
                           .emptyState = {.title = "No files yet",
                                          .message = "Files you upload, and the files of your assessments, show here."},
                           .thumbnailBuilder = tessarelPersistingPdfThumbnailBuilder};
  options.callbacks.onOpenEntry = [](Gtk::Widget& context, const FilesEntry& entry) {
    std::shared_ptr<FileViewerItem> item;
    if (const auto* file = std::get_if<std::shared_ptr<AssessmentFile>>(&entry.item)) {
      item = std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentFile(*file));
    } else if (const AssessmentImage* image = entry.image()) {
      item = std::make_shared<FileViewerItem>(FileViewerItem::fromAssessmentImage(*image));
    }
    if (!item) return;
    std::string assessmentId;
    if (const AssessmentFile* file = entry.file(); file && file->assessmentId) assessmentId = *file->assessmentId;
    platform::Navigator::of(context).push("/file-preview",
                                          platform::RoutePayloadMap{{"item", item}, {"assessmentId", assessmentId}});
  };
  options.callbacks.onRefresh = [this] { return container_.notifier(userFilesProvider).refresh(); };
  // The dialogs open over the screen, not over the panel or tile that asked: those are rebuilt when the files reload.
  options.callbacks.onShareFile = [this](Gtk::Widget&, std::shared_ptr<AssessmentFile> file) {
    if (!file) return;
    const bool canManage = canManageAssessmentFile(*file, container_.read(platform::containerRefProvider));
    platform::spawn(scope_, showFileShareDialog(*this, container_, canManage, std::move(file), filesChanged()));
  };
  options.callbacks.onShareSelection = [this](const std::vector<FilesEntry>& entries,
                                              const std::vector<FolderItem>& folders) {
    SharedFiles files = selectedFiles(entries, folders);
    if (files.empty()) {
      (void)showToast(*this, "Select at least one file or folder to share.",
                      {.severity = UserNotificationSeverity::warning, .name = "files_toast"});
      return;
    }
    const platform::Ref& ref = container_.read(platform::containerRefProvider);
    bool canManage = true;
    for (const auto& file : files) canManage = canManage && canManageAssessmentFile(*file, ref);
    platform::spawn(scope_, showFileBatchShareDialog(*this, container_, canManage, std::move(files), filesChanged()));
  };
  view_ = Gtk::make_managed<FilesView>(std::move(options));
  pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
  platform::bindProvider(*view_, container_, userFilesProvider, [this](const auto&) { updateLater_.request(); });
  update();
  show_all();
}

GlobalFilesScreen::~GlobalFilesScreen() = default;

std::function<void()> GlobalFilesScreen::filesChanged() {
  // A dialog may outlive the screen: once the screen went, its scope is cancelled and nothing reloads through it.
  return [this, alive = scope_.token()] {
    if (!alive.isCancelled()) platform::spawn(scope_, container_.notifier(userFilesProvider).refresh());
  };
}

void GlobalFilesScreen::update() {
  const auto& files = container_.read(userFilesProvider);
  if (const auto* error = files.error(); error && !files.value()) {
    view_->setBusy(false);
    view_->setError(error->message());
    return;
  }
  view_->setError(std::nullopt);
  view_->setBusy(files.isLoading());
  if (const AssessmentFileList* list = files.value()) view_->setData(rootFilesData(*list));
}

}  // namespace tessarel
