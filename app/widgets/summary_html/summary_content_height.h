#pragma once

// The height a measured summary web view follows: the content heights its document reports, clamped to a bound
// above which the document scrolls itself. Pure; the body applies the outcome to its web view.

#include <optional>
#include <string_view>

namespace tessarel {

class SummaryContentHeight {
 public:
  static constexpr double kInitialHeight = 220.0;
  static constexpr double kHeightBound = 20000.0;

  struct Outcome {
    // The scrolling settings must follow the new overflow flag at once.
    bool overflowChanged = false;
    // The view takes the new height.
    bool resized = false;
  };

  // One report of the content height in CSS pixels; none when the page gave no number. Reports of 0 or less, and
  // those within a pixel of the current height without a change of overflow, change nothing.
  [[nodiscard]] Outcome report(std::optional<double> contentHeight);

  [[nodiscard]] double height() const { return height_; }
  [[nodiscard]] bool overflow() const { return overflow_; }

 private:
  double height_ = kInitialHeight;
  bool overflow_ = false;
};

// Height reports are honoured only from the summary document itself: script messages carry no frame, and the
// cleaned fragment has none, so the page's URI scheme ("about" or "data", any case) decides.
[[nodiscard]] bool isSummaryDocumentUri(std::string_view uri);

}  // namespace tessarel
