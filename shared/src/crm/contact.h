#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// What a CRM contact is to the company: someone it buys from, hires or sells to.
enum class ContactCategory { supplier, subcontractor, client };

// "SUPPLIER", "SUBCONTRACTOR", "CLIENT" in any case; none for any other text.
[[nodiscard]] std::optional<ContactCategory> contactCategoryFromWire(const std::optional<std::string>& text);

// One CRM contact, as the pickers of other subsystems choose from. A plain value.
struct Contact {
  // Id from "uid", else "id"; a text key holding another JSON type is a JsonTypeError.
  [[nodiscard]] static Contact fromJson(const Json& object);

  std::string uid;
  std::string displayName;
  std::optional<std::string> email;
  std::optional<std::string> companyName;
  std::optional<std::string> legalName;
  std::optional<ContactCategory> category;
  std::vector<std::string> tags;
  std::optional<std::int64_t> supplierPreferenceRank;
  std::vector<std::string> supplierPreferenceScope;
};

// One page of the contact list.
struct ContactPage {
  // "items", empty when absent; an element that is no object is a JsonTypeError.
  [[nodiscard]] static ContactPage fromJson(const Json& object);

  std::vector<Contact> items;
};

// The contact list's filter, and the key of its cache entry.
struct ContactsFilters {
  friend bool operator==(const ContactsFilters&, const ContactsFilters&) = default;

  std::vector<std::string> tags;
  std::vector<std::string> categories;  // "SUPPLIER", "SUBCONTRACTOR", "CLIENT"
  std::optional<std::string> stage;
  std::optional<std::string> status;
  std::int64_t offset = 0;
  std::int64_t limit = 200;

  // "category" and "tags" joined by commas when there are any, "stage" and "status" when set, "offset" and
  // "limit" always; each value form-encoded.
  [[nodiscard]] std::string toQuery() const;
};

// The query text, so that members print as "contactsProvider(offset=0&limit=200)".
[[nodiscard]] std::string toString(const ContactsFilters& filters);

// A tag as people read it: "preferred_supplier" shows as "Preferred supplier".
[[nodiscard]] std::string contactTagDisplayLabel(const std::string& tag);

}  // namespace tessarel

template <>
struct std::hash<tessarel::ContactsFilters> {
  [[nodiscard]] std::size_t operator()(const tessarel::ContactsFilters& filters) const;
};
