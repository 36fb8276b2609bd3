#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// How many rates of the rate book came from one origin ("manual", "rate_book_upload", ...).
struct RateSourceCount {
  // "source" defaults to "", "count" (any number, truncated) to 0.
  [[nodiscard]] static RateSourceCount fromJson(const Json& object);
  // What the user reads for the source: "Rate book upload" for "rate_book_upload", "Not recorded" for none, and an
  // unknown code with its underscores as spaces.
  [[nodiscard]] std::string displayLabel() const;

  std::string source;
  std::int64_t count = 0;

  bool operator==(const RateSourceCount&) const = default;
};

// One supplier's share of the rate book.
struct SupplierRateCoverage {
  // Texts default to "", numbers are truncated; "preferenceScope" entries that are not texts are taken in their
  // JSON text form; an unreadable "lastObservedAt" is none.
  [[nodiscard]] static SupplierRateCoverage fromJson(const Json& object);

  std::string supplierId;
  std::string supplierName;
  std::int64_t count = 0;
  // False once the supplier's contact was deleted.
  bool contactExists = true;
  bool preferred = false;
  std::optional<std::int64_t> preferenceRank;
  std::vector<std::string> preferenceScope;
  std::optional<DateTime> lastObservedAt;

  bool operator==(const SupplierRateCoverage&) const = default;
};

// How much of the user's rate book is attributed to suppliers. Only read from the backend, never written.
struct RateBookSupplierSummary {
  // "total" and "unattributed": any number, truncated, 0 when absent; "suppliers" and "sources": lists (absent: empty)
  // whose non-object elements are skipped. JsonTypeError for a wrongly typed value.
  [[nodiscard]] static RateBookSupplierSummary fromJson(const Json& object);

  std::int64_t total = 0;
  // Rates that name no supplier.
  std::int64_t unattributed = 0;
  std::vector<SupplierRateCoverage> suppliers;
  std::vector<RateSourceCount> sources;

  bool operator==(const RateBookSupplierSummary&) const = default;
};

}  // namespace tessarel
