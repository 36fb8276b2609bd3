#include "hub/providers/pdf_preview_pager.h"

#include <algorithm>
#include <cmath>

namespace cadix {

void PdfPreviewPager::reset() {
  currentPage_ = 0;
  pageCount_ = 0;
  navigating_ = false;
  pause_.cancel();
}

std::string PdfPreviewPager::pageText() const {
  return "Page " + std::to_string(currentPage_ + 1) + " of " + std::to_string(pageCount_);
}

int PdfPreviewPager::goToPage(int index) {
  navigating_ = true;
  currentPage_ = index;
  // The timer dies with the pager, so the callback never outlives it.
  pause_ = tessarel::platform::Clock::current().timer(kNavigationPause, [this] { navigating_ = false; });
  return index + 1;
}

bool PdfPreviewPager::pageReported(std::optional<int> page) {
  if (navigating_ || !page || *page == currentPage_ + 1) return false;
  currentPage_ = *page - 1;
  return true;
}

double PdfPreviewPager::zoomInTarget() const { return std::clamp(zoom_ + kZoomStep, kMinZoom, kMaxZoom); }

double PdfPreviewPager::zoomOutTarget() const { return std::clamp(zoom_ - kZoomStep, kMinZoom, kMaxZoom); }

bool PdfPreviewPager::scaleReported(double scale) {
  if (std::abs(scale - zoom_) <= 0.01) return false;
  zoom_ = scale;
  return true;
}

std::string PdfPreviewPager::percentText() const {
  // A hair under a whole percentage from the viewer's arithmetic still reads as that percentage.
  return std::to_string(static_cast<int>(std::floor(zoom_ * 100 + 1e-9))) + "%";
}

}  // namespace cadix
