#include "shared/src/models/rate_book_supplier_summary.h"

#include "platform/json/format_error.h"
#include "platform/json/json_bounds.h"

namespace tessarel {
namespace {

// The object elements of the list under `key`, each decoded by T::fromJson; other elements are skipped.
template <class T>
std::vector<T> readObjectElements(const Json& object, std::string_view key) {
  std::vector<T> list;
  const Json* array = readArray(object, key);
  if (!array) return list;
  for (const Json& element : *array) {
    if (element.is_object()) list.push_back(T::fromJson(element));
  }
  return list;
}

std::optional<DateTime> readLenientDate(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  try {
    return DateTime::parse(value->get_ref<const std::string&>());
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace

RateSourceCount RateSourceCount::fromJson(const Json& object) {
  expectObject(object, "RateSourceCount");
  return RateSourceCount{readString(object, "source").value_or(""), readTruncatedInt(object, "count").value_or(0)};
}

SupplierRateCoverage SupplierRateCoverage::fromJson(const Json& object) {
  expectObject(object, "SupplierRateCoverage");
  std::vector<std::string> scope;
  if (const Json* entries = readArray(object, "preferenceScope")) {
    for (const Json& entry : *entries) {
      scope.push_back(entry.is_string() ? entry.get<std::string>() : shallowValue(entry, "preferenceScope").dump());
    }
  }
  return SupplierRateCoverage{
      .supplierId = readString(object, "supplierId").value_or(""),
      .supplierName = readString(object, "supplierName").value_or(""),
      .count = readTruncatedInt(object, "count").value_or(0),
      .contactExists = readBool(object, "contactExists").value_or(true),
      .preferred = readBool(object, "preferred").value_or(false),
      .preferenceRank = readTruncatedInt(object, "preferenceRank"),
      .preferenceScope = std::move(scope),
      .lastObservedAt = readLenientDate(object, "lastObservedAt"),
  };
}

RateBookSupplierSummary RateBookSupplierSummary::fromJson(const Json& object) {
  expectObject(object, "RateBookSupplierSummary");
  return RateBookSupplierSummary{
      .total = readTruncatedInt(object, "total").value_or(0),
      .unattributed = readTruncatedInt(object, "unattributed").value_or(0),
      .suppliers = readObjectElements<SupplierRateCoverage>(object, "suppliers"),
      .sources = readObjectElements<RateSourceCount>(object, "sources"),
  };
}

}  // namespace tessarel
