#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/models/annotation.h"

namespace tessarel {

// The document viewer's record of one page's saved measurements: the page's backend record, its saved scale and
// the annotations of its measurement results by where they come from. Never changed once made: the viewer's
// overlay cache holds it by pointer to const and replaces it whole when the page's annotations change.
struct PdfPageOverlayData {
  using AnnotationList = std::vector<std::shared_ptr<Annotation>>;

  std::string pdfPageId;
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  // The newest "drawing_tool" result's, or the editor's list after a save.
  AnnotationList annotations;
  std::optional<std::string> resultId;
  // The newest "ai_agent" result's.
  AnnotationList agentAnnotations;
  std::optional<std::string> agentResultId;
  // Those of every result of another source, in the page's order of results.
  AnnotationList indexAnnotations;
  // The ids among them that results of a "cad-" method gave.
  std::set<std::string> cadAnnotationIds;

  // Whether any of the three lists holds something: the viewer offers the page's measurements by it.
  [[nodiscard]] bool hasAnnotations() const;
  // The same page with both lists replaced; ids, scale, index annotations and CAD ids stay.
  [[nodiscard]] PdfPageOverlayData copyWith(AnnotationList newAgentAnnotations, AnnotationList newAnnotations) const;
};

}  // namespace tessarel
