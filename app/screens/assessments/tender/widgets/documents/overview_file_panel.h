#pragma once

#include <gtkmm/box.h>
#include <gtkmm/menu.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/assessment_files/overview_file_panel_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/files/state/files_source_action.h"

namespace tessarel {

class AssessmentFile;
class S3Object;

// What the owner hands the panel. Absent callbacks are what the user may not do.
struct OverviewFilePanelInputs {
  using FileAction = std::function<void(std::shared_ptr<AssessmentFile>)>;

  std::vector<std::shared_ptr<AssessmentFile>> files;
  FileAction onFileTap;
  FileAction onDelete;
  OverviewFilePanelRules::CanManage canManage;
  // Absent: the gallery saves the file's bytes itself where the user chooses.
  FileAction onDownload;
  FileAction onRetryIndex;
  std::function<void()> onUpload;
  std::function<void(std::vector<std::string> paths)> onDropFiles;
  std::vector<FilesSourceAction> extraActions;
  bool busy = false;
};

// A column of files beside an overview or a workspace: from 120 pixels of width a titled gallery of tiles with
// first-page thumbnails, upload, extra add actions, drops and per-file actions, below that a rail of square tiles
// with an upload button. The layout is switched after the frame that measured the column. Holds nothing but its
// inputs and the thumbnails rendered for them (kept by source across rebuilds). Main loop only; work still running
// when the panel goes shows and logs nothing.
//
// Widget names: "overview_file_panel"; the gallery "overview_file_panel_gallery" with "..._title", "..._upload",
// "..._source_<i>", "..._busy", "..._tile_<i>" (its "..._tile_<i>_name", "..._tile_<i>_thumbnail",
// "..._tile_<i>_actions"), the empty state "..._empty" ("..._empty_title", "..._empty_message",
// "..._empty_upload", "..._empty_hint"); the rail "overview_file_panel_rail" with "..._rail_tile_<i>" and
// "..._rail_upload".
class OverviewFilePanel : public Gtk::Box {
 public:
  using Bytes = std::vector<std::uint8_t>;

  explicit OverviewFilePanel(OverviewFilePanelInputs inputs);
  ~OverviewFilePanel() override;

  void update(OverviewFilePanelInputs inputs);

  // Whether the gallery shows; false before the first measure, when neither face shows.
  [[nodiscard]] bool showsGallery() const { return measured_ && gallery_; }
  // The actions menu of gallery tile `index` ("..._action_download", "..._action_retry", "..._action_delete").
  [[nodiscard]] Gtk::Menu* actionsMenu(std::size_t index) const;
  // Whether a thumbnail of `file` is shown (the gallery's or the rail's tile).
  [[nodiscard]] bool hasThumbnail(const AssessmentFile& file) const;
  // The own download of a file with stored content: its bytes, then the save dialog under the key's last segment.
  // Completes when saved, refused or failed (a failure is logged and shown as a toast).
  [[nodiscard]] platform::Future<void> download(std::shared_ptr<AssessmentFile> file);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  class DropArea;

  void rebuild();
  [[nodiscard]] Gtk::Widget* buildGallery();
  [[nodiscard]] Gtk::Widget* buildEmptyState();
  [[nodiscard]] Gtk::Widget* buildGalleryTile(std::size_t index, const std::shared_ptr<AssessmentFile>& file);
  [[nodiscard]] Gtk::Widget* buildRail(double width);
  // The tile's picture: the thumbnail when rendered, else the type icon, with a render started for a PDF.
  [[nodiscard]] Gtk::Widget* buildPicture(const std::shared_ptr<AssessmentFile>& file, int width, int height,
                                          int iconSize, const std::string& name);
  void showThumbnail(const std::string& source);
  [[nodiscard]] static platform::Future<void> renderThumbnail(platform::CancellationToken token,
                                                              OverviewFilePanel* self, std::string source,
                                                              std::shared_ptr<S3Object> object);
  [[nodiscard]] static platform::Future<void> saving(platform::CancellationToken token, OverviewFilePanel* self,
                                                     std::shared_ptr<AssessmentFile> file);
  // The object's bytes; cancelled when the panel went meanwhile.
  [[nodiscard]] static platform::Future<std::vector<std::uint8_t>> storedBytes(std::shared_ptr<S3Object> object,
                                                                               platform::CancellationToken token);

  struct PictureSlot {
    Gtk::Box* box = nullptr;
    int width = 0;
    int height = 0;
  };

  OverviewFilePanelInputs inputs_;
  bool measured_ = false;
  bool gallery_ = true;
  double width_ = 0;
  std::optional<double> pendingWidth_;
  std::unique_ptr<Gtk::Widget> body_;
  std::map<std::size_t, std::unique_ptr<Gtk::Menu>> menus_;
  // Rendered first pages by source name; null for a source that gave none.
  std::map<std::string, std::shared_ptr<const Bytes>> thumbnails_;
  std::set<std::string> rendering_;
  std::multimap<std::string, PictureSlot> slots_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
