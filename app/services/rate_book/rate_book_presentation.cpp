/*
 * Turns a user's role, the rates and the supplier summary into the rights, labels and ordered
 * lists that the rate book shows. The functions keep no changing state, so they can be called in
 * any order. Several texts share helpers: the provenance and coverage lines both take their dates
 * from rateDateText, and the coverage sentences take their counted noun from rates, so a change in
 * either shows in more than one place. Missing values come out as none, an empty text or a dash
 * instead of an error.
 */
#include "app/services/rate_book/rate_book_presentation.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>

#include "shared/src/models/role.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

RateBookRights RateBookRights::of(const platform::AsyncValue<std::shared_ptr<UserRole>>& role) {
  RateBookRights rights;
  const std::shared_ptr<UserRole>* value = role.value();
  // The first test is on the pointer value() returned, the second on the shared pointer behind it;
  // the double dereference below relies on both. A UserRole whose own role is unset still counts
  // as a company role but not as an admin, so canWrite() is false for it.
  rights.hasCompanyRole = value && *value;
  rights.isCompanyAdmin =
      rights.hasCompanyRole && (*value)->role && (*(*value)->role == Role::owner || *(*value)->role == Role::admin);
  return rights;
}

const std::vector<RateSortField>& rateSortFields() {
  static const std::vector<RateSortField> fields{
      {"name", "Name"}, {"category", "Category"}, {"price", "Price"},           {"brand", "Brand"},
      {"unit", "Unit"}, {"country", "Country"},   {"created_at", "Date added"}, {"observed_at", "Document date"},
  };
  return fields;
}

std::vector<SupplierFilterEntry> supplierFilterEntries(const std::optional<RateBookSupplierSummary>& summary) {
  // Both conditions are needed for no suppliers to hide the filter: with none listed, 3
  // unattributed out of 5 still gives "All suppliers" and "Unattributed (3)", while 5 out of 5, or
  // an empty book with 0 of 0, gives no entries.
  if (!summary || (summary->suppliers.empty() && summary->unattributed == summary->total)) return {};
  std::vector<SupplierFilterEntry> entries{{"All suppliers", std::nullopt}};
  for (const SupplierRateCoverage& supplier : summary->suppliers) {
    std::string label = supplier.supplierName + " (" + std::to_string(supplier.count) + ")";
    if (!supplier.contactExists) label += " \u2014 deleted";
    entries.push_back({std::move(label), supplier.supplierId});
  }
  if (summary->unattributed > 0) {
    // "none" is a real filter value here, unlike the std::nullopt of "All suppliers", which
    // filters nothing.
    entries.push_back({"Unattributed (" + std::to_string(summary->unattributed) + ")", std::string("none")});
  }
  return entries;
}

std::string ratePriceText(const std::optional<double>& price, const std::string& symbol) {
  if (!price) return "\u2014";
  // A credit reads "-$5.00": the sign goes before the symbol.
  const std::string amount = formatFixed(*price, 2);
  return amount.starts_with('-') ? "-" + symbol + amount.substr(1) : symbol + amount;
}

std::optional<std::string> rateSupplierLabel(const Product& rate) {
  if (!rate.supplierName) return std::nullopt;
  const std::string_view name = trimText(*rate.supplierName);
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

std::optional<std::string> rateProvenanceLabel(const Product& rate) {
  std::vector<std::string> parts;
  if (rate.source && !trimText(*rate.source).empty()) {
    // The RateSourceCount exists only to borrow its displayLabel(), so the source's wording is
    // kept in one place.
    parts.push_back(RateSourceCount{.source = std::string(trimText(*rate.source))}.displayLabel());
  }
  if (rate.observedAt) parts.push_back("document dated " + rateDateText(*rate.observedAt));
  if (rate.sourceRef && !trimText(*rate.sourceRef).empty()) parts.emplace_back(trimText(*rate.sourceRef));
  if (parts.empty()) return std::nullopt;
  std::string line = "Captured from ";
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? " \u00b7 " : "") + parts[i];
  return line;
}

std::string rateDateText(const DateTime& moment) {
  // The rounding below turns -1 microsecond into second -1, as (1 + 999999) / 1000000 is 1; plain
  // division would truncate to second 0, which in UTC is already the next day.
  const std::int64_t micros = moment.microsecondsSinceEpoch();
  // Floored, so a moment just before 1970 keeps its own day.
  const std::int64_t seconds = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
  // GLib returns null for a moment outside the years it can represent, and the caller then gets an
  // empty text. The date and its formatted text are both owned here and must be released.
  GDateTime* local = g_date_time_new_from_unix_local(seconds);
  if (!local) return {};
  gchar* text = g_date_time_format(local, "%Y-%m-%d");
  std::string result = text ? text : "";
  g_free(text);
  g_date_time_unref(local);
  return result;
}

namespace {
std::string rates(std::int64_t count) { return std::to_string(count) + (count == 1 ? " rate" : " rates"); }
}  // namespace

std::string coverageHeadline(const RateBookSupplierSummary& summary) {
  return std::to_string(summary.total - summary.unattributed) + " of " + rates(summary.total) + " name a supplier.";
}

std::string coverageUnattributedLine(std::int64_t unattributed) {
  return rates(unattributed) + " cannot be found by supplier.";
}

std::vector<SupplierRateCoverage> coverageOrder(std::vector<SupplierRateCoverage> suppliers) {
  static constexpr std::int64_t kNoRank = std::int64_t{1} << 30;
  // The sort is stable, so suppliers equal in every respect compared keep their incoming order.
  // Preferred suppliers with the same rank, or both without one, are decided by count; a rank on a
  // supplier that is not preferred is ignored.
  std::stable_sort(suppliers.begin(), suppliers.end(),
                   [](const SupplierRateCoverage& a, const SupplierRateCoverage& b) {
                     if (a.preferred != b.preferred) return a.preferred;
                     if (a.preferred) {
                       const std::int64_t rankA = a.preferenceRank.value_or(kNoRank);
                       const std::int64_t rankB = b.preferenceRank.value_or(kNoRank);
                       if (rankA != rankB) return rankA < rankB;
                     }
                     return a.count > b.count;
                   });
  return suppliers;
}

std::string coverageDetail(const SupplierRateCoverage& supplier) {
  std::vector<std::string> parts;
  if (!supplier.contactExists) parts.emplace_back("contact deleted");
  if (supplier.preferred) {
    std::string scope;
    for (const std::string& entry : supplier.preferenceScope) scope += (scope.empty() ? "" : ", ") + entry;
    // Without a rank the supplier is still preferred, only not ranked.
    parts.push_back((supplier.preferenceRank ? "preferred #" + std::to_string(*supplier.preferenceRank) : "preferred") +
                    " for " + (scope.empty() ? "all categories" : scope));
  }
  if (supplier.lastObservedAt) parts.push_back("newest " + rateDateText(*supplier.lastObservedAt));
  std::string line;
  // No part is ever empty, so an empty line means that the first part is being added and needs no
  // separator.
  for (const std::string& part : parts) line += (line.empty() ? "" : " \u00b7 ") + part;
  return line;
}

std::string coverageCount(std::int64_t count) { return count == 0 ? "no rates yet" : rates(count); }

}  // namespace tessarel
