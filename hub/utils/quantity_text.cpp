/*
 * Writes a quantity for reading, testing for a whole number before rounding, so 2.999 with two
 * decimals gives "3.00", not "3".
 */
#include "hub/utils/quantity_text.h"

#include <cmath>

#include "shared/src/utils/number_text.h"

namespace cadix {

std::string formatQuantity(double quantity, int decimals) {
  if (quantity == std::round(quantity)) return tessarel::formatFixed(quantity, 0);
  return tessarel::formatFixed(quantity, decimals);
}

}  // namespace cadix
