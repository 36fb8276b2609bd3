#pragma once

#include <string>

namespace cadix {

// A whole quantity without decimals ("3"), any other with exactly two ("2.50"): how the module's purchase lines and
// material rows write an amount to buy.
[[nodiscard]] std::string formatQuantity(double quantity);

}  // namespace cadix
