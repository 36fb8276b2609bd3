#include "app/widgets/summary_html/summary_html_document.h"

#include "shared/src/utils/number_text.h"

namespace tessarel {

std::string cssColor(Color color, std::optional<double> alpha) {
  return "rgba(" + std::to_string(color.red()) + "," + std::to_string(color.green()) + "," +
         std::to_string(color.blue()) + "," + formatFixed(alpha.value_or(color.opacity()), 3) + ")";
}

}  // namespace tessarel
