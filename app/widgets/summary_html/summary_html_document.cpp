#include "app/widgets/summary_html/summary_html_document.h"

#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"
#include "platform/html/html_document.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

std::string cleanSummaryFragment(std::string_view fragment) {
  platform::HtmlDocument document = platform::HtmlDocument::parseFragment(fragment);
  sanitizeSnapshotTree(document.root(), {.keepWebLinks = true});
  return document.serialize();
}

std::string cssColor(Color color, std::optional<double> alpha) {
  return "rgba(" + std::to_string(color.red()) + "," + std::to_string(color.green()) + "," +
         std::to_string(color.blue()) + "," + formatFixed(alpha.value_or(color.opacity()), 3) + ")";
}

}  // namespace tessarel
