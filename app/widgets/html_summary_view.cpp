#include "app/widgets/html_summary_view.h"

#include "app/widgets/interactive_html/interactive_html_document.h"

#include <algorithm>

namespace tessarel {

HtmlSummaryForm htmlSummaryFormFor(std::string_view text, bool hasPayload) {
  if (hasPayload) return HtmlSummaryForm::Renderer;
  if (isStandaloneHtmlDocument(text)) return HtmlSummaryForm::Interactive;
  if (withoutLeadingWhiteSpace(text).starts_with('<')) return HtmlSummaryForm::Body;
  return HtmlSummaryForm::Markdown;
}

double boundedSummaryHeight(double windowHeight) { return std::clamp(windowHeight * 0.75, 320.0, 1200.0); }

}  // namespace tessarel
