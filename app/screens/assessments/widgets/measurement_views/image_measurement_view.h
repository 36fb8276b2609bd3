#pragma once

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/overlay.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/measurement/image_measurement_view_state.h"
#include "app/services/measurement/image_measurement_zoom.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

class AssessmentImage;
class MeasurementDrawingToolbar;
class MeasurementEntriesBar;
class PainterCanvas;
class PDFPage;

struct ImageMeasurementViewOptions {
  // The photo; its stored file gives the pixels when `imageBytes` is absent.
  std::shared_ptr<const AssessmentImage> image;
  std::shared_ptr<const std::vector<std::uint8_t>> imageBytes;
  // The page the results belong to, for a drawing page of a tender.
  std::shared_ptr<const PDFPage> pdfPage;
  std::optional<std::string> assessmentId;
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  std::string unitSystem = "metric";
  std::function<void()> onEditScale;
  // Where the results are loaded from and saved to; without it nothing is. Must outlive the view and what it
  // flushes on close.
  platform::ProviderContainer* container = nullptr;
};

// Where the user measures on one image: the image in a zoomable area with the drawing canvas over it, the labels of
// every measurement, the toolbar, and on narrow widths the strip of measurements. From 768 pixels on the toolbar
// sits above the image; below it the image, the strip (from the first measurement) and the toolbar form a column.
//
// The image area is one event target in front of its layers: each pointer event goes to the overlay's state first
// and then, for the drawing tools only, on to the canvas; the wheel zooms about the pointer and a drag with the
// move tool pans. The view belongs to the image it was made for; a creator showing another image makes a new view.
// Main loop only; the size resolution, decoding and dialogs it starts end with it.
class ImageMeasurementView : public Gtk::Box {
 public:
  explicit ImageMeasurementView(ImageMeasurementViewOptions options);
  ~ImageMeasurementView() override;

  [[nodiscard]] ImageMeasurementViewState& state() { return *state_; }
  [[nodiscard]] ImageMeasurementLayout layout() const { return layout_; }
  [[nodiscard]] Gtk::EventBox& imageArea() { return eventArea_; }
  [[nodiscard]] PainterCanvas& canvas() { return *canvas_; }
  // The toolbar and the strip as shown now; the strip is null without measurements or on the desktop.
  [[nodiscard]] MeasurementDrawingToolbar* toolbar() const { return toolbar_.get(); }
  [[nodiscard]] MeasurementEntriesBar* entriesBar() const { return entriesBar_.get(); }
  // The open measurement menu, or null.
  [[nodiscard]] Gtk::Menu* entryMenu() const { return entryMenu_.get(); }
  // Completes when the image size resolution has ended.
  [[nodiscard]] const platform::Future<void>& sizeResolution() const { return sizeResolution_; }

  [[nodiscard]] std::optional<ImageMeasurementDrawables> getCurrentDrawables() const;
  [[nodiscard]] std::optional<std::vector<std::shared_ptr<Annotation>>> getAnnotationsForChat() const;
  [[nodiscard]] platform::Future<void> refresh();

  // Opens the menu of a measurement, as a tap on its label does.
  void openEntryMenu(std::size_t entryIndex);
  // The menu of one of the agent's annotations, as a tap on it with the select tool opens it.
  void openAgentAnnotationMenu(std::size_t index);
  // The rename dialog of a measurement; the new name is taken unless the view went meanwhile.
  [[nodiscard]] platform::Future<void> showRenameDialog(std::size_t entryIndex);
  // "Links": the saved annotations of the image (a pending save sent first) in the page annotations dialog.
  [[nodiscard]] platform::Future<void> showAnnotationLinks();
  // "Measure with AI": the dialog, then the request and its toast unless the view went meanwhile.
  [[nodiscard]] platform::Future<void> measureWithAI();
  // The rename dialog of one of the agent's annotations; a failed rename is logged once as critical.
  [[nodiscard]] platform::Future<void> showAgentAnnotationRenameDialog(std::size_t index);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // At the pointer of the event that opened it, else at the image area.
  void popUpEntryMenu();
  void buildImageArea();
  void arrange();
  void stateChanged();
  void refreshChrome();
  [[nodiscard]] std::unique_ptr<MeasurementDrawingToolbar> makeToolbar(bool isMobile);
  bool onAreaEvent(GdkEvent* event);
  void forwardToCanvas(GdkEvent* event);
  bool drawImage(const Cairo::RefPtr<Cairo::Context>& cr);
  bool drawLabels(const Cairo::RefPtr<Cairo::Context>& cr);
  void drawAgentLayer(const Cairo::RefPtr<Cairo::Context>& cr, Size2D area);
  [[nodiscard]] platform::Future<Size2D> readImageSize();
  [[nodiscard]] platform::Future<void> loadDisplayImage(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
  [[nodiscard]] platform::Future<std::shared_ptr<const std::vector<std::uint8_t>>> imageBytes();

  ImageMeasurementViewOptions options_;
  std::unique_ptr<ImageMeasurementViewState> state_;
  ImageMeasurementLayout layout_ = ImageMeasurementLayout::desktop;
  std::optional<ImageMeasurementLayout> arranged_;

  // Filled by layout: the desktop toolbar above the divider, the mobile strip and toolbar below the image.
  Gtk::Box topSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box barSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box bottomSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::EventBox eventArea_;
  Gtk::Overlay stack_;
  Gtk::DrawingArea imageLayer_;
  Gtk::Label placeholder_;
  Gtk::DrawingArea labelLayer_;
  std::unique_ptr<PainterCanvas> canvas_;
  std::unique_ptr<MeasurementDrawingToolbar> toolbar_;
  std::unique_ptr<Gtk::Widget> divider_;
  std::unique_ptr<MeasurementEntriesBar> entriesBar_;
  std::unique_ptr<Gtk::Menu> entryMenu_;

  Glib::RefPtr<Gdk::Pixbuf> picture_;
  bool pictureFailed_ = false;
  std::optional<Point2D> panFrom_;
  bool chromePending_ = false;
  // What the toolbar and the strip were built from, so a redraw rebuilds them only when that changed.
  std::string toolbarKey_;
  std::vector<MeasurementEntry> barEntries_;
  std::optional<std::size_t> barSelection_;
  bool chromeBuilt_ = false;

  platform::Future<void> sizeResolution_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
