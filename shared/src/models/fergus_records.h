#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The Fergus customers, sites and jobs the export options pick from, and one page of each as the backend relays
// them. Immutable values; a value of the wrong type, or a required key that is missing, throws JsonTypeError, and a
// job date that is no ISO-8601 text DateFormatError.

class FergusJob {
 public:
  static constexpr std::string_view kListKey = "jobs";

  // "id", "customerId" and "siteId" are numbers truncated to integers.
  [[nodiscard]] static FergusJob fromJson(const Json& object);
  // All ten keys, null included; the dates in their own zone.
  [[nodiscard]] Json toJson() const;
  // "<jobNumber> - <title> (<status>)".
  [[nodiscard]] std::string displayName() const;

  friend bool operator==(const FergusJob&, const FergusJob&) = default;

  std::int64_t id = 0;
  std::string jobNumber;
  std::string title;
  std::optional<std::string> description;
  std::string jobType;
  std::string status;
  std::int64_t customerId = 0;
  std::optional<std::int64_t> siteId;
  DateTime createdAt = DateTime::utc(1970, 1, 1);
  DateTime updatedAt = DateTime::utc(1970, 1, 1);
};

class FergusSite {
 public:
  static constexpr std::string_view kListKey = "sites";

  // The dates are kept as the text received.
  [[nodiscard]] static FergusSite fromJson(const Json& object);
  // All nine keys, null included.
  [[nodiscard]] Json toJson() const;

  friend bool operator==(const FergusSite&, const FergusSite&) = default;

  std::int64_t id = 0;
  std::string name;
  std::optional<std::string> address;
  std::optional<std::string> contactName;
  std::optional<std::int64_t> customerId;
  std::optional<std::int64_t> companyId;
  std::optional<std::string> createdAt;
  std::optional<bool> isArchived;
  std::optional<std::string> deletedAt;
};

class FergusCustomer {
 public:
  static constexpr std::string_view kListKey = "customers";

  [[nodiscard]] static FergusCustomer fromJson(const Json& object);
  // All four keys, null included.
  [[nodiscard]] Json toJson() const;

  friend bool operator==(const FergusCustomer&, const FergusCustomer&) = default;

  std::int64_t id = 0;
  std::string customerFullName;
  std::optional<std::string> email;
  std::optional<std::string> phone;
};

// One page of Fergus items under the item's list key, with the total and whether more pages follow. Pages compare
// their item lists by identity, not element by element.
template <class Item>
class FergusListResponse {
 public:
  // The list key may be absent or null (no items); "total" (a number, truncated) and "hasMore" are required.
  [[nodiscard]] static FergusListResponse fromJson(const Json& object) {
    expectObject(object, "FergusListResponse");
    auto items = std::make_shared<std::vector<Item>>();
    if (const Json* list = readArray(object, Item::kListKey)) {
      for (const Json& element : *list) items->push_back(Item::fromJson(expectObject(element, Item::kListKey)));
    }
    const auto total = readTruncatedInt(object, "total");
    if (!total) throw JsonTypeError("total", "number", "null");
    const auto hasMore = readBool(object, "hasMore");
    if (!hasMore) throw JsonTypeError("hasMore", "boolean", "null");
    return FergusListResponse(std::move(items), *total, *hasMore);
  }

  [[nodiscard]] Json toJson() const {
    Json list = Json::array();
    for (const Item& item : *items) list.push_back(item.toJson());
    return Json{{Item::kListKey, std::move(list)}, {"total", total}, {"hasMore", hasMore}};
  }

  friend bool operator==(const FergusListResponse&, const FergusListResponse&) = default;

  std::shared_ptr<const std::vector<Item>> items;
  std::int64_t total = 0;
  bool hasMore = false;

 private:
  FergusListResponse(std::shared_ptr<const std::vector<Item>> items, std::int64_t total, bool hasMore)
      : items(std::move(items)), total(total), hasMore(hasMore) {}
};

using FergusJobListResponse = FergusListResponse<FergusJob>;
using FergusSiteListResponse = FergusListResponse<FergusSite>;
using FergusCustomerListResponse = FergusListResponse<FergusCustomer>;

}  // namespace tessarel
