#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/desktop_image_drop_target.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class Assessment;
class WidgetImagePanelContext;
struct PendingImageUpload;

// What the workspace shows while the assessment has no images ("empty_state_upload_widget"): a card with the title
// "No images uploaded yet", the invitation for a rapid or another assessment, the drop zone
// ("image_upload_drop_zone": "Drag & drop images here", "Drop images here" while files hover, "or click to browse";
// a click picks photos through the assessment's controller), the footnote, and the uploads under way
// ("pending_uploads_list", "Uploading 2 images..."). Files dropped on the zone go to processDroppedImageFiles.
// Follows the controller's pending uploads. Destroyed, it does nothing more: its context shows no toast or dialog
// and a drop under way still queues its uploads with the controller. Main loop only; `container` outlives it.
class EmptyStateUploadWidget : public Gtk::Box, public DesktopImageDropTarget {
 public:
  EmptyStateUploadWidget(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment);
  ~EmptyStateUploadWidget() override;

  // Desktop drags over the zone: files entering, leaving, and dropped with their paths.
  void setDragging(bool dragging) override;
  void handleDroppedFiles(std::vector<std::string> paths) override;
  [[nodiscard]] bool dragging() const { return dragging_; }

 private:
  void pick();
  void showPending(const std::vector<PendingImageUpload>& uploads);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::shared_ptr<WidgetImagePanelContext> context_;
  Gtk::Label title_;
  Gtk::Box pending_{Gtk::ORIENTATION_VERTICAL, 8};
  bool dragging_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
