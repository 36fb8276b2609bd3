/*
 * Reads a summary of rate counts by supplier and by source, and turns source codes into labels for
 * display. The top record reads its two lists through the readers of the element records, so each
 * level has its own field table. Scope lists get a special rule that turns every entry into text.
 * Labels are not stored: they are worked out from the source code on each call.
 */
#include "shared/src/models/rate_book_supplier_summary.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "shared/src/models/record_fields.h"

namespace tessarel {
namespace {

// The texts of a list as they are, its other entries in their JSON text form. Only read.
struct ScopeEntriesRule {
  using Type = std::vector<std::string>;
  // When readArray finds no list the result is none, which differs from a list that is present but
  // empty. Entries keep their order and duplicates stay.
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* entries = readArray(object, key);
    if (!entries) return std::nullopt;
    Type scope;
    for (const Json& entry : *entries) {
      // Strings are copied directly because dump() would put quotes round them. Other entries are
      // kept as text instead of being dropped, so the result has as many entries as the list.
      scope.push_back(entry.is_string() ? entry.get<std::string>() : shallowValue(entry, key).dump());
    }
    return scope;
  }
};

constexpr auto kSourceFields = recordFields(field("source", &RateSourceCount::source, text),
                                            field("count", &RateSourceCount::count, truncatedInteger));

// A missing "contactExists" counts as true, so a supplier is treated as lacking a contact only
// when the data says so.
constexpr auto kCoverageFields =
    recordFields(field("preferenceScope", &SupplierRateCoverage::preferenceScope, ScopeEntriesRule{}),
                 field("supplierId", &SupplierRateCoverage::supplierId, text),
                 field("supplierName", &SupplierRateCoverage::supplierName, text),
                 field("count", &SupplierRateCoverage::count, truncatedInteger),
                 field("contactExists", &SupplierRateCoverage::contactExists, flag.orElse(true)),
                 field("preferred", &SupplierRateCoverage::preferred, flag),
                 field("preferenceRank", &SupplierRateCoverage::preferenceRank, truncatedInteger),
                 field("lastObservedAt", &SupplierRateCoverage::lastObservedAt, lenientDateOfAnyValue));

// List elements that are no objects are skipped.
constexpr auto kRateBookSupplierSummarySummaryFields =
    recordFields(field("total", &RateBookSupplierSummary::total, truncatedInteger),
                 field("unattributed", &RateBookSupplierSummary::unattributed, truncatedInteger),
                 field("suppliers", &RateBookSupplierSummary::suppliers, objectEntries<SupplierRateCoverage>),
                 field("sources", &RateBookSupplierSummary::sources, objectEntries<RateSourceCount>));

}  // namespace

RateSourceCount RateSourceCount::fromJson(const Json& object) {
  RateSourceCount count;
  readFields<kSourceFields>(count, expectObject(object, "RateSourceCount"));
  return count;
}

// The match is exact and case-sensitive: "quote" gives "Quotes", but "Quote" matches no row and is
// returned as it is.
std::string RateSourceCount::displayLabel() const {
  static const std::pair<std::string_view, std::string_view> kLabels[] = {
      {"", "Not recorded"},
      {"manual", "Added manually"},
      {"rate_book_upload", "Rate book upload"},
      {"agent_extraction", "Extracted by AI"},
      {"supplier_invoice", "Supplier invoices"},
      {"quote", "Quotes"},
  };
  for (const auto& [code, label] : kLabels) {
    if (source == code) return std::string(label);
  }
  // A code without a row still gets a readable label: "site_visit" becomes "site visit". The
  // replacement works on a copy, so the stored source keeps its underscores.
  std::string label = source;
  std::replace(label.begin(), label.end(), '_', ' ');
  return label;
}

SupplierRateCoverage SupplierRateCoverage::fromJson(const Json& object) {
  SupplierRateCoverage coverage;
  readFields<kCoverageFields>(coverage, expectObject(object, "SupplierRateCoverage"));
  return coverage;
}

RateBookSupplierSummary RateBookSupplierSummary::fromJson(const Json& object) {
  RateBookSupplierSummary summary;
  // The nested lists are read within this call, so an error thrown by an element's reader also
  // ends the whole summary.
  readFields<kRateBookSupplierSummarySummaryFields>(summary, expectObject(object, "RateBookSupplierSummary"));
  return summary;
}

}  // namespace tessarel
