#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/images/image_location_groups.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/widgets/desktop_image_drop_target.h"
#include "shared/src/widgets/frame_animation.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class Assessment;
class AssessmentImage;
class ImageGroupCardRow;
class WidgetImagePanelContext;
struct PendingImageUpload;

// What the workspace gives the image column on every build; absent callbacks offer nothing.
struct GroupedImagePanelInputs {
  std::shared_ptr<Assessment> assessment;
  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::shared_ptr<AssessmentImage> selectedImage;
  std::map<std::string, ProcessingStatus> processingStatus;
  std::function<void(const std::shared_ptr<AssessmentImage>&)> onImageSelected;
  std::function<void(const std::vector<std::shared_ptr<AssessmentImage>>&)> onImagesUploaded;
  std::function<void(const std::vector<std::shared_ptr<AssessmentImage>>&)> onImagesUpdated;
  // Deletes one image; true when it is gone. Absent, the panel offers no delete.
  std::function<platform::Future<bool>(std::shared_ptr<AssessmentImage>)> onDeleteImage;
  // Opens the image's metadata dialog. Absent, the tile menu has no "Edit Metadata".
  std::function<void(const std::shared_ptr<AssessmentImage>&)> onEditImage;
  // A read-only host (a snapshot): no "Upload", no "Add images", no location edit, and drops add nothing.
  bool readOnly = false;
};

// The assessment's image column ("grouped_image_panel"): the title "Images by Location" with "Upload"
// ("grouped_image_panel_upload", icon-only below 220 wide), the authenticity legend, the images grouped by location
// ("image_group_<name>", the header row of a card whose tiles follow in rows of their own, each with its count, "Edit
// location name" and "Add images", or below 110 wide the menu "Location actions"), each image a square tile
// ("image_tile_<id>", one column below 272 wide) with its selection control ("Select image" / "Deselect image"), menu
// ("image_tile_menu": "Edit Metadata", "Delete", "Move to Location"), checked badge, "UID: " chip, score chip on its
// band colour and "Analyzing" chip; and, while images are selected, the selection bar ("image_selection_bar": "<n>
// selected", "Clear selection", "Move selected images", "Delete selected images"); below the groups, the controller's
// uploads that have no image yet
// ("image_pending_section": "Uploading" and their count, each tile "image_pending_<id>" its preview under a veil with
// "Uploading...", "Analyzing...", a check, or "Error" and "Retry"). A tap opens an image, or toggles it while a
// selection exists; a long press toggles it. Upload and "Add images" go through the controller, or show the
// rapid-assessment limit dialog at five images. The selection drops the ids that leave the images. Destroyed, it does
// nothing more: its context shows nothing, its dialogs' answers are dropped and its picks still upload as the
// controller's work. The groups' rows are recycled: only those in and beside the view exist. Main loop only;
// `container` outlives it.
class GroupedImagePanel : public Gtk::Box, public DesktopImageDropTarget, private RecyclingRowSource {
 public:
  GroupedImagePanel(platform::ProviderContainer& container, GroupedImagePanelInputs inputs);
  ~GroupedImagePanel() override;

  void setInputs(GroupedImagePanelInputs inputs);
  [[nodiscard]] const std::vector<std::string>& selectedIds() const { return selected_; }
  void toggleSelection(const std::string& imageId);
  void clearSelection();
  // A tap on the tile of `image`: opens it, or toggles it while a selection exists.
  void tapImage(const std::shared_ptr<AssessmentImage>& image);
  // The selection's images in list order.
  [[nodiscard]] std::vector<std::shared_ptr<AssessmentImage>> selectedImages() const;
  // The selection bar's actions: the move sheet, and the delete question then the deletes.
  void moveSelectedImages();
  void deleteSelectedImages();
  // The rename dialog of a group, applied to all its images.
  void editGroupLocation(const std::string& groupName);
  // The tile menu's actions of `image`.
  void moveImageToLocation(const std::shared_ptr<AssessmentImage>& image);
  void deleteImage(const std::shared_ptr<AssessmentImage>& image);
  // A tile drag inside the panel, as its toolkit signals run it: whether the image may drag at all, its start, the
  // group under it (true when that group takes it), leaving a group, the drop (true when it moves) and the end,
  // dropped or not.
  [[nodiscard]] bool canDrag(const AssessmentImage& image) const;
  void beginImageDrag(std::shared_ptr<AssessmentImage> image);
  bool hoverGroup(const std::string& groupName);
  void leaveGroup(const std::string& groupName);
  bool dropOnGroup(const std::string& groupName);
  void endImageDrag();
  [[nodiscard]] const std::shared_ptr<AssessmentImage>& draggedImage() const { return dragged_; }
  [[nodiscard]] const std::optional<std::string>& hoveredGroup() const { return hovered_; }
  // Files from the desktop over the panel, and dropped on it.
  void setDragging(bool dragging) override;
  void handleDroppedFiles(std::vector<std::string> paths) override;
  [[nodiscard]] bool fileDragOver() const { return fileDragOver_; }
  [[nodiscard]] RecyclingRowList& rowList() { return rows_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void build();
  void buildHeader();
  void buildDropOverlay();
  void buildLegend();
  void applyTheme();
  void bindHeader(ImageGroupCardRow& row, const ImageLocationGroup& group);
  void bindTiles(ImageGroupCardRow& row, const ImageLocationGroup& group, std::size_t first, bool last);
  void paintCardRow(ImageGroupCardRow& row);
  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::string contentOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  void unbind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;
  [[nodiscard]] Gtk::Widget* buildTile(const std::shared_ptr<AssessmentImage>& image);
  void buildSelectionBar();
  void upload(const ImageLocationGroup* group);
  [[nodiscard]] bool limitReached() const;
  void resizeTiles();
  void showGroupHover(const std::string& groupName, bool hovered);
  void paintGroupHover(double progress);
  void showPending(const std::vector<PendingImageUpload>& uploads);
  void buildPendingSection();
  [[nodiscard]] int pendingEdge() const;
  [[nodiscard]] Gtk::Widget* buildPendingTile(const PendingImageUpload& upload);
  [[nodiscard]] static platform::Future<void> runMoveSelected(GroupedImagePanel* panel,
                                                              platform::CancellationToken owner);
  [[nodiscard]] static platform::Future<void> runDeleteSelected(GroupedImagePanel* panel,
                                                                platform::CancellationToken owner);
  [[nodiscard]] static platform::Future<void> runRename(GroupedImagePanel* panel, platform::CancellationToken owner,
                                                        std::string currentLocation,
                                                        std::vector<std::shared_ptr<AssessmentImage>> images);
  [[nodiscard]] static platform::Future<void> runDeleteOne(GroupedImagePanel* panel, platform::CancellationToken owner,
                                                           std::shared_ptr<AssessmentImage> image);

  platform::ProviderContainer& container_;
  GroupedImagePanelInputs inputs_;
  std::shared_ptr<WidgetImagePanelContext> context_;
  std::vector<std::string> selected_;
  std::shared_ptr<AssessmentImage> dragged_;
  std::optional<std::string> hovered_;
  // The last build's groups, by name, for the hover accent: how far each card is accented (0 to 1), and where its
  // fade began and is going.
  struct GroupView {
    double accent = 0;
    double from = 0;
    double to = 0;
  };
  std::map<std::string, GroupView> groupViews_;
  bool fileDragOver_ = false;
  Gtk::Overlay frame_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Box dropOverlay_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box legend_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label uploadLabel_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box emptyState_{Gtk::ORIENTATION_VERTICAL};
  // The rows of the groups: each group's header, then its tiles a row of `columns_` at a time.
  struct PanelRow {
    std::size_t group = 0;
    bool header = true;
    std::size_t first = 0;  // a tile row's first image in its group
  };
  std::vector<ImageLocationGroup> shownGroups_;
  std::vector<PanelRow> panelRows_;
  // Every row widget the list made, bound or pooled, for the hover accent.
  std::vector<ImageGroupCardRow*> cardRows_;
  // Count the builds and the themes: bound rows whose content names an older one are bound again.
  std::uint64_t revision_ = 0;
  std::uint64_t themeRevision_ = 0;
  Gtk::Box pendingSection_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Revealer selectionReveal_;
  Gtk::Box selectionBar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  // The pending tiles' pictures, sized again when the width changes.
  std::vector<Gtk::Widget*> pendingPictures_;
  // The uploads without an image yet, as last shown.
  std::vector<PendingImageUpload> pendingUploads_;
  int pendingColumns_ = 2;
  int columns_ = 2;
  bool compactGroups_ = false;
  int tileEdge_ = 120;
  FrameAnimation hoverFade_;
  RecyclingRowList rows_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
