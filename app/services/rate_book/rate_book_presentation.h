#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/state/async_value.h"
#include "shared/src/models/product.h"
#include "shared/src/models/rate_book_supplier_summary.h"

namespace tessarel {

class UserRole;

// Who may change the rate book: a user outside a company writes their own rates; in a company only its owners and
// admins do. A role still loading or failed reads as no company role.
struct RateBookRights {
  bool hasCompanyRole = false;
  bool isCompanyAdmin = false;

  [[nodiscard]] bool canWrite() const { return !hasCompanyRole || isCompanyAdmin; }
  [[nodiscard]] static RateBookRights of(const platform::AsyncValue<std::shared_ptr<UserRole>>& role);
};

// The fields the rate book sorts by, with their labels, in the order the "Sort by" list offers them.
struct RateSortField {
  std::string_view field;
  std::string_view label;
};
[[nodiscard]] const std::vector<RateSortField>& rateSortFields();

// One entry of the supplier filter: its label and its filter (none: every rate).
struct SupplierFilterEntry {
  std::string label;
  std::optional<std::string> value;
};
// "All suppliers", each supplier with its count (" — deleted" once its contact went), then the unattributed rates
// when there are any. Empty, so no filter is shown, without a summary or when every rate is unattributed.
[[nodiscard]] std::vector<SupplierFilterEntry> supplierFilterEntries(
    const std::optional<RateBookSupplierSummary>& summary);

// "$12.00": the symbol and two decimals, "-$5.00" for a credit; "—" without a price.
[[nodiscard]] std::string ratePriceText(const std::optional<double>& price, const std::string& symbol);

// The rate's supplier name without surrounding blanks; none when that leaves nothing ("Unattributed").
[[nodiscard]] std::optional<std::string> rateSupplierLabel(const Product& rate);

// "Captured from Rate book upload · document dated 2024-03-05 · invoice-17.pdf", from what the rate records of its
// origin; none when it records nothing.
[[nodiscard]] std::optional<std::string> rateProvenanceLabel(const Product& rate);

// A moment as its local date, 2024-03-05.
[[nodiscard]] std::string rateDateText(const DateTime& moment);

// The supplier coverage card's words. "37 of 40 rates name a supplier."; "3 rates cannot be found by supplier.".
[[nodiscard]] std::string coverageHeadline(const RateBookSupplierSummary& summary);
[[nodiscard]] std::string coverageUnattributedLine(std::int64_t unattributed);
// Preferred suppliers first, by rank (none last), then the ones holding more rates.
[[nodiscard]] std::vector<SupplierRateCoverage> coverageOrder(std::vector<SupplierRateCoverage> suppliers);
// "contact deleted · preferred #1 for Timber, Paint · newest 2024-03-05"; empty when nothing applies.
[[nodiscard]] std::string coverageDetail(const SupplierRateCoverage& supplier);
// "12 rates", "1 rate", "no rates yet".
[[nodiscard]] std::string coverageCount(std::int64_t count);

}  // namespace tessarel
