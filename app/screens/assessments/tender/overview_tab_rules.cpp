/*
 * Decides what the overview tab shows from plain arguments, with no widgets and no kept state, so
 * the same input gives the same answer. Layout comes from stage and width, desktop content from
 * files and summary, and the summary view's face from the text. Blank text counts as no summary,
 * by one shared test.
 */
#include "app/screens/assessments/tender/overview_tab_rules.h"

#include <algorithm>

#include "app/widgets/interactive_html/interactive_html_document.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

OverviewLayout overviewLayoutFor(AssessmentLifecycleStage stage, int tabWidth) {
  if (stage != AssessmentLifecycleStage::summaryView) return OverviewLayout::guided;
  return tabWidth >= kOverviewDesktopWidth ? OverviewLayout::desktop : OverviewLayout::mobile;
}

bool overviewHasSummary(const std::optional<std::string>& summary) { return summary && !trimText(*summary).empty(); }

bool overviewCanRegenerate(bool hasGenerateSummary, bool isSummaryGenerating, bool hasSummary) {
  return hasGenerateSummary && !isSummaryGenerating && hasSummary;
}

OverviewDesktopContent overviewDesktopContentFor(std::size_t fileCount, bool hasSummary, bool isSummaryGenerating) {
  if (fileCount > 0) return OverviewDesktopContent::split;
  return hasSummary || isSummaryGenerating ? OverviewDesktopContent::summaryAlone
                                           : OverviewDesktopContent::uploadSurface;
}

SummaryViewport summaryViewportFor(const std::optional<std::string>& summary, bool isSummaryGenerating) {
  if (summary && isStandaloneHtmlDocument(*summary)) {
    return {SummaryViewportFace::document, *summary, false, isSummaryGenerating};
  }
  // Tested after the standalone case, because this branch strips leading white space and lets the
  // view scroll, and a standalone document must get neither.
  if (overviewHasSummary(summary)) {
    return {SummaryViewportFace::document, std::string(withoutLeadingWhiteSpace(*summary)), true, isSummaryGenerating};
  }
  return {isSummaryGenerating ? SummaryViewportFace::firstRunProgress : SummaryViewportFace::generatePrompt,
          {},
          false,
          false};
}

std::string_view noSummaryExplanation(bool hasGenerateSummary) {
  return hasGenerateSummary ? "The assistant reads the files, line items and notes on this assessment and writes the "
                              "summary from them. It runs in the chat panel and takes a few minutes."
                            : "Upload and index files, then ask a manager to generate the summary.";
}

std::optional<double> filePanelFloor(int splitWidth, int dividerThickness) {
  const int available = splitWidth - dividerThickness;
  if (available <= 0) return std::nullopt;
  // A split of 806 with a divider of 6 leaves 800, so 56 / 800 gives 0.07; one of 66 leaves 60,
  // and 0.93 is capped to 0.75. Without the cast the integer division would give 0.
  return std::clamp(static_cast<double>(kFilePanelFloorWidth) / available, 0.0, kFilePanelFloorCap);
}

}  // namespace tessarel
