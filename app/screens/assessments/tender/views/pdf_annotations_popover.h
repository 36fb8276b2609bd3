#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/measurement/annotation_links.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

struct PdfAnnotationsPopoverInputs {
  std::string assessmentId;
  // Fixed while the popover is open.
  std::vector<PageAnnotationEntry> entries;
  std::function<void(const std::string&)> onHighlight;
  std::function<platform::Future<void>()> onLinksChanged;
  std::function<platform::Future<void>(std::shared_ptr<Annotation>)> onDelete;
  // The popover closed itself: "Close", a tap outside, or its window went.
  std::function<void()> onClose;
};

inline constexpr int kPdfAnnotationsPopoverWidth = 440;
inline constexpr int kPdfAnnotationsPopoverListHeight = 400;

// The panel's top-left corner in the overlay for a button whose bottom-right corner is at (`right`, `bottom`): its
// top-right corner 36 below that, its left edge never left of the overlay.
struct PdfAnnotationsPopoverPlacement {
  int left = 0;
  int top = 0;

  friend bool operator==(const PdfAnnotationsPopoverPlacement&, const PdfAnnotationsPopoverPlacement&) = default;
};
[[nodiscard]] PdfAnnotationsPopoverPlacement placePdfAnnotationsPopover(int right, int bottom);

// "Measurements on this page" under `button`, over a transparent barrier across the window's outermost overlay: the
// title with "Close", a divider and one AnnotationListItem per entry (at most 400 high, then scrolling) over the
// assessment's watched line-item tree, with a progress indicator while it loads with nothing to show. A tap on a row
// selects it and runs `onHighlight`. The panel follows the button and shows only while the button is mapped. A
// button without an overlay above it shows nothing. Returns the closer, which closes the popover without
// `onClose` and does nothing once it is closed. `container` must outlive the popover. Main loop only.
//
// Widget names: "pdf_annotations_popover", "..._title", "..._close", "..._list", "..._progress"; the rows'
// "annotation_list_item" names.
[[nodiscard]] std::function<void()> showPdfAnnotationsPopover(Gtk::Widget& button, PdfAnnotationsPopoverInputs inputs,
                                                              platform::ProviderContainer& container);

}  // namespace tessarel
