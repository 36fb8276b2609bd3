/*
 * Tells whether a page record holds any annotation, and derives a changed record from an existing
 * one without touching the original.
 */
#include "app/services/measurement/pdf_page_overlay_data.h"

#include <utility>

namespace tessarel {

bool PdfPageOverlayData::hasAnnotations() const {
  return !annotations.empty() || !agentAnnotations.empty() || !indexAnnotations.empty();
}

PdfPageOverlayData PdfPageOverlayData::copyWith(AnnotationList newAgentAnnotations,
                                                AnnotationList newAnnotations) const {
  PdfPageOverlayData copy = *this;
  // Both lists arrive by value, so they are moved in rather than copied again.
  copy.agentAnnotations = std::move(newAgentAnnotations);
  copy.annotations = std::move(newAnnotations);
  return copy;
}

}  // namespace tessarel
