#pragma once

#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"

namespace cadix {

// The page bar and zoom of the module's PDF preview, without a window. The viewer reports pages and scales; the
// buttons ask for pages and zooms. For kNavigationPause after a jump the viewer's page reports are ignored, so that
// the pages it scrolls past do not override the one just chosen. Main loop only; the pause runs on the Clock.
class PdfPreviewPager {
 public:
  static constexpr tessarel::platform::Clock::Duration kNavigationPause{500};
  static constexpr double kMinZoom = 0.5;
  static constexpr double kMaxZoom = 4.0;
  static constexpr double kZoomStep = 0.25;

  // Back to the first page, no pages known, no pause.
  void reset();
  void setPageCount(int count) { pageCount_ = count; }

  [[nodiscard]] int currentPage() const { return currentPage_; }
  [[nodiscard]] int pageCount() const { return pageCount_; }
  [[nodiscard]] bool navigating() const { return navigating_; }
  [[nodiscard]] bool canGoBack() const { return currentPage_ >= 1; }
  [[nodiscard]] bool canGoForward() const { return currentPage_ < pageCount_ - 1; }
  // "Page 2 of 3".
  [[nodiscard]] std::string pageText() const;

  // A jump to the 0-based `index`: the page becomes current and the reports pause. Answers the 1-based page the
  // viewer is asked to show.
  [[nodiscard]] int goToPage(int index);
  // The viewer shows the 1-based `page` (none when it cannot tell): true when that changed the current page.
  [[nodiscard]] bool pageReported(std::optional<int> page);

  [[nodiscard]] double zoom() const { return zoom_; }
  // The stored zoom plus or minus a step, within the range; the stored zoom follows only what the viewer reports.
  [[nodiscard]] double zoomInTarget() const;
  [[nodiscard]] double zoomOutTarget() const;
  // The viewer's current scale: true when it moved the stored zoom (by more than 0.01).
  [[nodiscard]] bool scaleReported(double scale);
  // The stored zoom whatever it was, as when the viewer's size changed.
  void setZoom(double scale) { zoom_ = scale; }
  // "100%": the zoom times 100, truncated.
  [[nodiscard]] std::string percentText() const;

 private:
  int currentPage_ = 0;
  int pageCount_ = 0;
  double zoom_ = 1.0;
  bool navigating_ = false;
  tessarel::platform::Timer pause_;
};

}  // namespace cadix
