#pragma once

#include <string>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/measurement_ref.h"

namespace tessarel {

// The one merged list of an item's sources that every view shows: its citations in order, then one citation per
// measurement reference whose annotation is not cited yet (the first reference to an annotation wins;
// references without an annotation are left out).
[[nodiscard]] std::vector<LineItemCitation> lineItemCitationsForDisplay(const LineItem& item);

// The citation of type "measurement" that stands for the reference: id "measurement_" + annotation id, its
// label (else "Measurement" and the quantity), the excerpt "Measured quantity: " and the quantity, and the
// reference's file, page, image and annotation.
[[nodiscard]] LineItemCitation lineItemCitationFromMeasurementRef(const MeasurementRef& ref);

// The citation's name, never empty: its label, else its file name (with " p." and the page), else "Page " and
// the page, else "Source" for a web address, "Photo" for an image, else "Citation".
[[nodiscard]] std::string labelForLineItemCitation(const LineItemCitation& citation);

// What a tooltip or the sources column adds to the label: the file name unless it is the label, the page unless
// the label names one ("p."), and the excerpt; blank parts are left out.
[[nodiscard]] std::vector<std::string> detailPartsForLineItemCitation(const LineItemCitation& citation,
                                                                      const std::string& label);

// The hover text of an item's ruler: one line per measurement reference, its label (else its annotation id), then,
// when it has a value, " - ", the value, a space and its unit.
[[nodiscard]] std::string lineItemMeasurementRefsTooltip(const LineItem& item);

}  // namespace tessarel
