#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/line_item.h"

namespace Gtk {
class Label;
class Widget;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// A managed one-line label of the measurement link dialogs and rows: left-aligned, cut with an ellipsis.
[[nodiscard]] Gtk::Label* measurementLinkLabel(const std::string& name, const std::string& markup);

// What the link dialog gives: the line item picked (`link` true) or the chip deleted (`link` false).
struct LinkAnnotationResult {
  std::string lineItemId;
  bool link = true;
};

// "Link to line item": a focused search field "Search line items...", the chips of `linkedItems` under "Currently
// linked" (when any), then every item of `allItems` in pre-order, filtered by the search; linked rows show a link
// icon and take no tap. Completes with the picked row or deleted chip, none on "Cancel" or a barrier tap. Fails as
// showOverlayDialog without an overlay. Widget names: "link_annotation_dialog", "..._search", "..._linked_caption",
// "..._chip_<index>" (its close button "..._chip_<index>_remove"), "..._row_<index>" of the shown rows, "..._cancel".
[[nodiscard]] platform::Future<std::optional<LinkAnnotationResult>> showLinkAnnotationPicker(
    Gtk::Widget& context, std::vector<std::shared_ptr<LineItem>> allItems,
    std::vector<std::shared_ptr<LineItem>> linkedItems);

// The whole exchange: loads the assessment's line-item tree (toast "Failed to load line items: ..."), shows the
// picker, links or unlinks the annotation (toasts "Annotation linked to line item" / "Annotation unlinked", or "Link
// operation failed: ..."), then reloads the tree, raises the line-items version and awaits `onChanged`. Nothing is
// sent on a cancel; nothing more is shown, reloaded or called once `context` is gone. `container` must outlive the
// call. Main loop only.
[[nodiscard]] platform::Future<void> showLinkAnnotationDialog(std::string annotationId, std::string assessmentId,
                                                              Gtk::Widget& context,
                                                              std::function<platform::Future<void>()> onChanged,
                                                              platform::ProviderContainer& container);

}  // namespace tessarel
