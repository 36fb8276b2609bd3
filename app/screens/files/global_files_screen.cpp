#include "app/screens/files/global_files_screen.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/services/providers/files_folder_providers.h"
#include "app/widgets/files/persisted_pdf_thumbnail.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/storage/user_files_notifier.h"
#include "shared/src/utils/files/file_viewer_item.h"
#include "shared/src/widgets/files/files_view.h"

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

}  // namespace

GlobalFilesScreen::GlobalFilesScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("global_files_screen");
  FilesViewOptions options{.capabilities = {.showFolders = true,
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
  view_ = Gtk::make_managed<FilesView>(std::move(options));
  pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
  platform::bindProvider(*view_, container_, userFilesProvider, [this](const auto&) { updateLater_.request(); });
  update();
  show_all();
}

GlobalFilesScreen::~GlobalFilesScreen() = default;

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
