#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/url_encoding.h"

namespace tessarel {

// The key of a contact-list query. Equal when every field is equal, the lists element by element in order.
struct ContactsFilters {
  friend bool operator==(const ContactsFilters&, const ContactsFilters&) = default;

  // The query parameters in this order: "stage" and "status" canonical (trimmed, upper-cased) unless blank, "tags"
  // trimmed without blanks and "category" canonical without blanks, each joined by "," and left out when empty,
  // then "offset" and "limit" always. A stage, status or category that is no wire value once canonical throws
  // platform::ArgumentError named "stage", "status" or "categories", before anything is sent.
  [[nodiscard]] platform::FormFields toQueryParams() const;

  std::optional<std::string> stage;
  std::optional<std::string> status;
  std::vector<std::string> tags;
  std::vector<std::string> categories;
  std::int64_t offset = 0;
  std::int64_t limit = 100;
};

// "ContactsFilters(stage: LEAD, status: -, tags: [roofing], categories: [], offset: 0, limit: 100)": what a
// member of the contact-list family prints inside its name.
[[nodiscard]] std::string toString(const ContactsFilters& filters);

// The canonical form of a stage, status or category of a filter or a write: trimmed, upper-cased; none for blank
// text; a text that is no wire value of its enumeration throws platform::ArgumentError named `argumentName`, with
// `value` untrimmed as the invalid value.
[[nodiscard]] std::optional<std::string> canonicalContactStage(const std::string& value,
                                                               const std::string& argumentName);
[[nodiscard]] std::optional<std::string> canonicalContactStatus(const std::string& value,
                                                                const std::string& argumentName);
[[nodiscard]] std::optional<std::string> canonicalContactCategory(const std::string& value,
                                                                  const std::string& argumentName);

}  // namespace tessarel

template <>
struct std::hash<tessarel::ContactsFilters> {
  [[nodiscard]] std::size_t operator()(const tessarel::ContactsFilters& filters) const;
};
