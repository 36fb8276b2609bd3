#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/cost_type.h"

// A project's back-cost detail as the back-cost section reads it: each cost type closed against its quote with the
// supplier invoices coded to it. Lenient throughout, so a malformed payload degrades instead of failing: numbers
// are cut to their integer part (the back-cost chart's records round instead), a value of another kind reads as 0
// or "", lists that are no arrays read as empty and elements that are no objects are skipped.
namespace cadix {

struct BackCostInvoice {
  std::string id;
  // As sent, blanks included.
  std::string invoiceNumber;
  // Negative for a credit.
  std::int64_t amount = 0;

  [[nodiscard]] static BackCostInvoice fromJson(const tessarel::Json& json);
};

struct BackCostLine {
  // None is the unallocated cost: a missing, blank or unknown "costType".
  std::optional<tessarel::CostType> costType;
  std::int64_t budget = 0;
  std::int64_t actual = 0;
  std::vector<BackCostInvoice> invoices;

  // "variance" is not kept: the section works it out from budget and actual.
  [[nodiscard]] static BackCostLine fromJson(const tessarel::Json& json);
};

struct BackCostDetail {
  static constexpr std::int64_t kDefaultDisplayScale = 100;

  std::vector<BackCostLine> costTypes;
  // Cents per currency unit; 100 when absent or no number (an unusable 0 stays, for the section to replace).
  std::int64_t displayScale = kDefaultDisplayScale;

  // A value that is no object is the empty detail.
  [[nodiscard]] static BackCostDetail fromJson(const tessarel::Json& json);
};

}  // namespace cadix
