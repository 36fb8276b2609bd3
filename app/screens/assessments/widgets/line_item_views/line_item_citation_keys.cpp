/*
 * Works out from one citation, without keeping state, whether its chip can be tapped, which key
 * identifies it and what its tooltip says. The key trusts the citation's own id first and
 * otherwise hashes the most specific anchor present.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_citation_keys.h"

#include <glib.h>

#include "app/services/line_items/line_item_citations.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

bool lineItemCitationHasTarget(const LineItemCitation& citation) {
  return citation.hasDocumentTarget() || citation.hasImageTarget() || citation.hasAnnotationTarget() ||
         citation.hasExternalTarget() || citation.hasLineItemTarget();
}

std::string keyForLineItemCitation(const LineItemCitation& citation) {
  if (!citation.id.empty()) return "line_item_citation_" + citation.id;
  std::string anchor;
  bool anchored = false;
  for (const auto* field : {&citation.fileId, &citation.pageId, &citation.imageId, &citation.annotationId}) {
    if (!isBlankText(*field)) {
      anchor = **field;
      anchored = true;
      break;
    }
  }
  // An address that is present but trims to nothing still counts as the anchor, so the label is
  // then not consulted.
  if (!anchored && citation.sourceUrl) {
    anchor = std::string(trimText(*citation.sourceUrl));
    anchored = true;
  }
  if (!anchored) anchor = labelForLineItemCitation(citation);
  // Citations without an id share a key when type, anchor and page all match, so the key alone
  // cannot tell such duplicates apart.
  return "line_item_citation_" + citation.type.value_or("source") + "_" + std::to_string(g_str_hash(anchor.c_str())) +
         "_" + std::to_string(citation.pageNumber.value_or(0));
}

std::string tooltipForLineItemCitation(const LineItemCitation& citation, const std::string& label) {
  std::string tooltip = label;
  for (const std::string& part : detailPartsForLineItemCitation(citation, label)) tooltip += "\n" + part;
  return tooltip;
}

}  // namespace tessarel
