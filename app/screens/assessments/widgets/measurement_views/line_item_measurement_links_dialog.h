#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/measurement_ref.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// Given the ref and the annotation ids of the refs shown on its page or photo.
using ShowOnDrawing = std::function<void(const MeasurementRef&, const std::set<std::string>&)>;

// "Measurements — <name or id>": the line item's measurement refs as they stand in the assessment's watched tree
// (the refs given while the tree has no data, none once the item left it), or "No measurement links". Each row shows
// the label (or annotation id), "Agent" or "Drawn", the location and value, "Show on drawing" when `onShowOnDrawing`
// is given (closes the dialog first) and "Unlink from line item", which unlinks ("Annotation unlinked", then the
// tree is reloaded; "Unlink failed: ..." on a failure) while every row's buttons are disabled. Completes when closed.
// `container` must outlive the dialog. Widget names: "line_item_measurement_links_dialog", "..._title",
// "..._empty", "..._row_<index>" with "..._row_<index>_title", "..._badge", "..._subtitle", "..._show",
// "..._unlink", and "..._close".
[[nodiscard]] platform::Future<void> showLineItemMeasurementLinksDialog(std::string assessmentId, Gtk::Widget& context,
                                                                        const LineItem& lineItem,
                                                                        ShowOnDrawing onShowOnDrawing,
                                                                        platform::ProviderContainer& container);

}  // namespace tessarel
