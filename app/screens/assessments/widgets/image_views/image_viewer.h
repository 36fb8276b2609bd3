#pragma once

#include <gtkmm/aspectframe.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/screens/assessments/widgets/image_views/bounding_box_overlay.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

class AssessmentImage;
class CachedS3Image;
class DamageItem;
class DecoratedBox;

// What the workspace gives the viewer of its selected image.
struct ImageViewerInputs {
  // The summary's two values of an image: its score (95 without one) and its checked flag.
  [[nodiscard]] static ImageViewerInputs forImage(std::shared_ptr<AssessmentImage> image);

  std::shared_ptr<AssessmentImage> image;
  // Percent; the workspace puts 95 there for an image without a score.
  double authenticity = 95;
  bool isChecked = false;
  std::vector<std::shared_ptr<DamageItem>> damageItems;
  // None when the selected item does not belong to this image.
  std::shared_ptr<DamageItem> selectedDamageItem;
  bool isBoxCreationMode = false;
  std::function<void()> onVerify;
  std::function<void(const std::shared_ptr<DamageItem>&)> onBoxUpdated;
  std::function<void(const std::vector<double>&)> onBoxCreated;
};

// The selected image ("image_viewer") fitted whole into its space with the damage box layer exactly over it,
// the "Box Creation Mode" badge ("image_viewer_box_mode_badge") while box mode is on, and at the top the
// authenticity button ("image_viewer_authenticity", "Authenticity 95%" on the score's band colour) and the
// verification button ("image_viewer_verify", "Verified" on green or "Verify" on the primary colour), both running
// onVerify. Without a stored file the placeholder ("image_viewer_placeholder") stands in the image's place and the
// boxes are still drawn. Box mode reaches the layer one frame after it changes (the badge at once). Destroyed, it
// does nothing more: its pending mode change and image load are dropped. Main loop only.
class ImageViewer : public Gtk::Overlay {
 public:
  explicit ImageViewer(ImageViewerInputs inputs);
  ~ImageViewer() override;

  void setInputs(ImageViewerInputs inputs);
  [[nodiscard]] const ImageViewerInputs& inputs() const { return inputs_; }
  [[nodiscard]] BoundingBoxOverlayState& boxState() { return boxes_.state(); }

 private:
  void buildImage();
  void buildChrome();
  void fitToPicture();
  void scheduleModeSync();

  ImageViewerInputs inputs_;
  Gtk::AspectFrame frame_;
  Gtk::Overlay stack_;
  CachedS3Image* picture_ = nullptr;
  Gtk::Widget* placeholder_ = nullptr;
  BoundingBoxOverlay boxes_;
  Gtk::Box buttons_{Gtk::ORIENTATION_HORIZONTAL, 8};
  DecoratedBox* badge_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
