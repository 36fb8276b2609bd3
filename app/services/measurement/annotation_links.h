#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/models/annotation.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/measurement_ref.h"

namespace tessarel {

// The rules behind the links between measurements and line items and the lists of a page's annotations. Walks over
// the line-item tree skip a child that leads back to one of its ancestors. Pure.

// Every item of the tree, each before its children, siblings in order.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> flatLineItems(const std::vector<std::shared_ptr<LineItem>>& roots);
// The items at any depth holding a measurement ref of `annotationId`, in the same order; a match's children are
// still searched.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> linkedLineItemsForAnnotation(
    const std::string& annotationId, const std::vector<std::shared_ptr<LineItem>>& roots);
// The items whose lower-cased name holds the lower-cased `query`, as typed; all for an empty query, and items
// without a name only then.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> lineItemsMatching(
    const std::vector<std::shared_ptr<LineItem>>& items, std::string_view query);
// The item's name, or its id without one.
[[nodiscard]] std::string lineItemNameOrId(const LineItem& item);

// The annotation ids of the refs on the same page as `ref` (by page id when it has a file), else on the same photo,
// else of the same annotation.
[[nodiscard]] std::set<std::string> annotationIdsOnSamePage(const MeasurementRef& ref,
                                                            const std::vector<MeasurementRef>& refs);
// "Page 3", else "Photo" with an image, else "Drawing".
[[nodiscard]] std::string measurementRefLocation(const MeasurementRef& ref);
// The location, then " — " and the value ("12.0 m", or "12.0" without a unit) when there is one.
[[nodiscard]] std::string measurementRefSubtitle(const MeasurementRef& ref);
[[nodiscard]] bool isAgentSource(const std::optional<std::string>& source);

// A backend id ("0x...") rather than one of a drawing not yet saved.
[[nodiscard]] bool isSavedAnnotationId(const std::optional<std::string>& id);

// One row of a page's annotations list.
struct PageAnnotationEntry {
  std::shared_ptr<Annotation> annotation;
  bool isAgent = false;
};
// The newest agent result's annotations, then the newest drawing result's, each in stored order.
[[nodiscard]] std::vector<PageAnnotationEntry> pageAnnotationEntries(
    const std::vector<std::shared_ptr<ImageMeasurementResult>>& results);
// The row's title: the label when not empty, else the type ("Oval", "Arrow").
[[nodiscard]] std::string annotationListTitle(const Annotation& annotation);
// "Not linked", or "Linked: " and the linked items' names joined by ", ".
[[nodiscard]] std::string annotationLinksText(const std::vector<std::shared_ptr<LineItem>>& linked);

}  // namespace tessarel
