#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/crm/contact.h"

namespace tessarel {

// One page of the contact list. Every element of "items" must be an object; the three counts must be JSON integers
// (the reply check reads "5" as 5, this record does not).
struct ContactPage {
  [[nodiscard]] static ContactPage fromJson(const Json& object);

  std::vector<Contact> items;
  std::optional<std::int64_t> total;
  std::optional<std::int64_t> offset;
  std::optional<std::int64_t> limit;
};

// The tag vocabulary of the signed-in owner: the text form of each element of "tags", those blank once trimmed left
// out and the others kept untrimmed.
struct OwnerContactTags {
  [[nodiscard]] static OwnerContactTags fromJson(const Json& object);

  std::vector<std::string> tags;
  std::optional<std::string> scope;
};

}  // namespace tessarel
