#pragma once

#include <string>

#include "shared/src/models/line_item_citation.h"

namespace tessarel {

// Whether a tap on the citation's chip can open something: a document, image, annotation, external (http or https)
// or line-item target.
[[nodiscard]] bool lineItemCitationHasTarget(const LineItemCitation& citation);

// The chip's view key: "line_item_citation_" and the id; without an id "line_item_citation_", the type (or
// "source"), "_", the decimal g_str_hash (djb2) of the anchor (the first non-blank of file, page, image and annotation
// id, else the trimmed source address when there is one, else the label), "_" and the page number (or "0").
[[nodiscard]] std::string keyForLineItemCitation(const LineItemCitation& citation);

// The label, then its detail parts, one per line.
[[nodiscard]] std::string tooltipForLineItemCitation(const LineItemCitation& citation, const std::string& label);

}  // namespace tessarel
