#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class Assessment;
class AssessmentImage;
class WidgetImagePanelContext;
struct ImageLocationGroup;

// What the workspace gives the image column on every build; absent callbacks offer nothing.
struct GroupedImagePanelInputs {
  std::shared_ptr<Assessment> assessment;
  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::shared_ptr<AssessmentImage> selectedImage;
  std::map<std::string, ProcessingStatus> processingStatus;
  std::function<void(const std::shared_ptr<AssessmentImage>&)> onImageSelected;
  std::function<void(const std::vector<std::shared_ptr<AssessmentImage>>&)> onImagesUploaded;
  std::function<void(const std::vector<std::shared_ptr<AssessmentImage>>&)> onImagesUpdated;
};

// The assessment's image column ("grouped_image_panel"): the title "Images by Location" with "Upload"
// ("grouped_image_panel_upload", icon-only below 220 wide), the authenticity legend, the images grouped by location
// ("image_group_<name>", each with its count and "Add images"), each image a tile ("image_tile_<id>") with its
// selection control ("Select image" / "Deselect image"), checked badge, "UID: " chip, score chip on its band colour
// and "Analyzing" chip; and, while images are selected, the selection bar ("image_selection_bar": "<n> selected",
// "Clear selection"). A tap opens an image, or toggles it while a selection exists; a long press toggles it. Upload
// and "Add images" go through the controller, or show the rapid-assessment limit dialog at five images. The
// selection drops the ids that leave the images. Destroyed, it does nothing more: its context shows nothing and its
// picks still upload as the controller's work. Main loop only; `container` outlives it.
class GroupedImagePanel : public Gtk::Box {
 public:
  GroupedImagePanel(platform::ProviderContainer& container, GroupedImagePanelInputs inputs);
  ~GroupedImagePanel() override;

  void setInputs(GroupedImagePanelInputs inputs);
  [[nodiscard]] const std::vector<std::string>& selectedIds() const { return selected_; }
  void toggleSelection(const std::string& imageId);
  void clearSelection();
  // A tap on the tile of `image`: opens it, or toggles it while a selection exists.
  void tapImage(const std::shared_ptr<AssessmentImage>& image);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void build();
  void buildHeader();
  [[nodiscard]] Gtk::Widget* buildGroup(const ImageLocationGroup& group);
  [[nodiscard]] Gtk::Widget* buildTile(const std::shared_ptr<AssessmentImage>& image);
  void buildSelectionBar();
  void upload(const ImageLocationGroup* group);
  [[nodiscard]] bool limitReached() const;

  platform::ProviderContainer& container_;
  GroupedImagePanelInputs inputs_;
  std::shared_ptr<WidgetImagePanelContext> context_;
  std::vector<std::string> selected_;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label uploadLabel_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box selectionBar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  int columns_ = 2;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
