#pragma once

#include <string>

namespace cadix {

// A whole quantity without decimals ("3"), any other rounded to exactly `decimals` ("2.50" with two): how the
// module's purchase lines and material rows write an amount to buy (two), and the order pool (one: 2.26 reads "2.3").
[[nodiscard]] std::string formatQuantity(double quantity, int decimals = 2);

}  // namespace cadix
