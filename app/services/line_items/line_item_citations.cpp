/*
 * Turns an item's stored citations and measurement references into one list of sources, and builds
 * the texts shown for them. Measurement references are converted to ordinary citations, so the
 * label and detail functions handle both kinds alike. The detail function takes the label as an
 * argument because it leaves out what the label already says. Nothing is cached and the item is
 * only read, so each call reflects its current data.
 */
#include "app/services/line_items/line_item_citations.h"

#include <unordered_set>

#include "shared/src/models/model_text.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

std::string trimmedOrEmpty(const std::optional<std::string>& text) {
  return text ? std::string(trimText(*text)) : std::string();
}

}  // namespace

std::vector<LineItemCitation> lineItemCitationsForDisplay(const LineItem& item) {
  std::vector<LineItemCitation> citations = item.citations;
  std::unordered_set<std::string> cited;
  for (const LineItemCitation& citation : citations) {
    // Citations without an annotation id stay in the list but claim nothing here.
    if (citation.annotationId && !citation.annotationId->empty()) cited.insert(*citation.annotationId);
  }
  for (const MeasurementRef& ref : item.measurementRefs) {
    // The insert both tests and records the id: with a1 cited and references a1, a2, a2, only the
    // first a2 is appended.
    if (ref.annotationId.empty() || !cited.insert(ref.annotationId).second) continue;
    citations.push_back(lineItemCitationFromMeasurementRef(ref));
  }
  return citations;
}

LineItemCitation lineItemCitationFromMeasurementRef(const MeasurementRef& ref) {
  std::optional<std::string> quantity;
  // A unit without a value is ignored, and the excerpt then stays unset.
  if (ref.value) {
    quantity = formatDouble(*ref.value);
    if (const std::string unit = trimmedOrEmpty(ref.unit); !unit.empty()) *quantity += " " + unit;
  }
  LineItemCitation citation;
  citation.id = "measurement_" + ref.annotationId;
  citation.type = "measurement";
  citation.label = !isBlankText(ref.label) ? *ref.label : quantity ? "Measurement " + *quantity : "Measurement";
  if (quantity) citation.excerpt = "Measured quantity: " + *quantity;
  citation.fileId = ref.fileId;
  citation.pageId = ref.pageId;
  citation.pageNumber = ref.pageNumber;
  citation.imageId = ref.imageId;
  citation.annotationId = ref.annotationId;
  return citation;
}

std::string labelForLineItemCitation(const LineItemCitation& citation) {
  if (std::string label = trimmedOrEmpty(citation.label); !label.empty()) return label;
  // Page 3 of plan.pdf gives "plan.pdf p.3".
  if (std::string fileName = trimmedOrEmpty(citation.fileName); !fileName.empty()) {
    return citation.pageNumber ? fileName + " p." + std::to_string(*citation.pageNumber) : fileName;
  }
  if (citation.pageNumber) return "Page " + std::to_string(*citation.pageNumber);
  if (citation.sourceUrl && !citation.sourceUrl->empty()) return "Source";
  if (citation.imageId && !citation.imageId->empty()) return "Photo";
  return "Citation";
}

std::vector<std::string> detailPartsForLineItemCitation(const LineItemCitation& citation, const std::string& label) {
  std::vector<std::string> parts;
  if (std::string fileName = trimmedOrEmpty(citation.fileName); !fileName.empty() && fileName != label) {
    parts.push_back(std::move(fileName));
  }
  // A label such as "plan.pdf p.3" contains "p.", so the page is not repeated.
  if (citation.pageNumber && label.find("p.") == std::string::npos) {
    parts.push_back("Page " + std::to_string(*citation.pageNumber));
  }
  if (std::string excerpt = trimmedOrEmpty(citation.excerpt); !excerpt.empty()) parts.push_back(std::move(excerpt));
  return parts;
}

std::string lineItemMeasurementRefsTooltip(const LineItem& item) {
  std::string text;
  for (const MeasurementRef& ref : item.measurementRefs) {
    // The break precedes later entries, so the text never ends with an empty line.
    if (!text.empty()) text += '\n';
    text += ref.label.value_or(ref.annotationId);
    if (ref.value) text += " - " + formatDouble(*ref.value) + " " + ref.unit.value_or("");
  }
  return text;
}

}  // namespace tessarel
