#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <memory>
#include <optional>
#include <string>

#include "app/services/measurement/image_measurement_content_controller.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

class AssessmentFile;
class ImageMeasurementView;

namespace platform {
class ProviderContainer;
}

struct ImageMeasurementContentOptions {
  std::string assessmentId;
  std::shared_ptr<AssessmentFile> file;
  std::string unitSystem = "metric";
  // Gives the signed-in client for the page record and the scale, and is given on to the canvas: where its
  // measurements are loaded from and saved to. Must outlive the content.
  platform::ProviderContainer* container = nullptr;
};

// Measure mode for an image of a tender: "Loading image...", the error view with "Retry", "Preparing..." while the
// page record is made sure of, then the measurement view under the "Scale is required for measurements" bar while
// no scale is set. Without a saved scale the scale dialog opens by itself after the first frame, and only Apply
// leaves it. Needs a Gtk::Overlay above it for the dialog. Main loop only; the loads and the dialog's answer are the
// file's controller's, which a content built again binds.
//
// Widget names: "image_measurement_content_loading" (its label "..._loading_text"), "..._error" (its label
// "..._error_text" and the button "..._retry"), "..._scale_bar" (its button "..._set_scale"), "..._view".
class ImageMeasurementContent : public Gtk::Box {
 public:
  explicit ImageMeasurementContent(ImageMeasurementContentOptions options);
  ~ImageMeasurementContent() override;

  [[nodiscard]] ImageMeasurementContentController& controller() { return *controller_; }
  // The canvas once ready, else null; the host reaches the measurement state through it.
  [[nodiscard]] ImageMeasurementView* measurementView() const { return view_.get(); }
  // Opens the scale dialog unless one is open; also the canvas's scale editing.
  void showEditScaleDialog();
  [[nodiscard]] bool scaleDialogOpen() const { return controller_->askingScale(); }

 private:
  void rebuild();
  [[nodiscard]] std::unique_ptr<Gtk::Widget> buildLoadingView(const std::string& message);
  [[nodiscard]] std::unique_ptr<Gtk::Widget> buildErrorView();
  [[nodiscard]] std::unique_ptr<Gtk::Widget> buildScaleRequiredBar();

  ImageMeasurementContentOptions options_;
  // The file's controller (imageMeasurementContentControllerProvider), bound for the content's life.
  ImageMeasurementContentController* controller_ = nullptr;
  // What the shown widgets were built for: the phase, and once ready the scale given to the canvas.
  std::optional<ImageMeasurementContentPhase> shownPhase_;
  std::optional<std::string> shownKey_;
  std::unique_ptr<Gtk::Widget> body_;
  std::unique_ptr<Gtk::Widget> scaleBar_;
  std::unique_ptr<ImageMeasurementView> view_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
