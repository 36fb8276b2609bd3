/*
 * Gives the position of each colour along the gradient.
 */
#include "shared/src/theme/linear_gradient.h"

namespace tessarel {

std::vector<double> LinearGradient::effectiveStops() const {
  if (stops && stops->size() == colors.size()) return *stops;
  std::vector<double> even;
  even.reserve(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    // A single colour would divide 0 by 0; three colours give 0, 0.5 and 1.
    even.push_back(colors.size() == 1 ? 0.0 : static_cast<double>(i) / static_cast<double>(colors.size() - 1));
  }
  return even;
}

}  // namespace tessarel
