#pragma once

#include <gtkmm/drawingarea.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/async/stream.h"
#include "platform/pdf/pdf_page_layout.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/theme/color.h"

namespace tessarel {

namespace platform {
class PdfPageView;
}

class PdfMeasurementEditorController;

struct PdfMeasurementEditOverlayOptions {
  // The view that shows the page; without it the wheel and panning do nothing.
  platform::PdfPageView* viewer = nullptr;
  double minZoom = platform::PdfViewTransform::kMinZoom;
  double maxZoom = platform::PdfViewTransform::kMaxZoom;
  std::optional<std::string> unitSystem;
  Color areaColor;
  Color distanceColor;
  Color selectionColor;
  bool showLabels = true;
  // Whether pointer input is taken now (a usable scale and no detection under way); none: always.
  std::function<bool()> pointerEnabled;
};

// The input layer over the PDF page being measured, sized to the page as the view shows it: drags draw lines and
// rectangles (8 pixels or more), clicks place polygon vertices (one within 14 of the first closes a polygon of
// three or more), the select tool picks the topmost annotation, moves it or drags a handle of the selected one and
// pans the view from empty page; Escape, Delete, Backspace and Enter edit; the wheel pans the view and zooms it with
// Control. It paints the editor through PdfEditOverlayPainter and repaints on each of its notifications. The
// editor and the view outlive it. Main loop only.
class PdfMeasurementEditOverlay : public Gtk::DrawingArea {
 public:
  // How far a press may travel and still be a click; a drag of this length or more draws.
  static constexpr double kDragThreshold = 8;

  PdfMeasurementEditOverlay(PdfMeasurementEditorController& editor, PdfMeasurementEditOverlayOptions options);
  ~PdfMeasurementEditOverlay() override;

  [[nodiscard]] bool isPanning() const { return panning_; }
  [[nodiscard]] const std::optional<int>& hoveredHandle() const { return hoveredHandle_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  [[nodiscard]] Size2D size() const;
  [[nodiscard]] Point2D pagePoint(Point2D viewPoint) const;
  [[nodiscard]] bool takesPointer() const;
  [[nodiscard]] bool viewerReady() const;
  void hover(Point2D point);
  void cancelGesture();
  // Ends a pan, a resize or a move; false when none was under way.
  bool endSelectGesture();
  void updateCursor();

  PdfMeasurementEditorController& editor_;
  PdfMeasurementEditOverlayOptions options_;
  platform::Subscription subscription_;
  std::optional<Point2D> pressPosition_;
  std::optional<Point2D> moveAnchor_;
  // Of the pan drag, in screen coordinates: the overlay moves with the page.
  Point2D lastRootPosition_;
  bool moving_ = false;
  std::optional<int> activeHandle_;
  std::optional<int> hoveredHandle_;
  bool panning_ = false;
  const char* cursorName_ = nullptr;
};

}  // namespace tessarel
