/*
 * Matches an object's members to record fields by binary search over hash-sorted keys, and throws
 * the type error for required values that are absent or null.
 */
#include "platform/json/json_fields.h"

#include <algorithm>

namespace tessarel::fields_detail {

void missing(std::string_view key, std::string_view expected) {
  throw JsonTypeError(std::string(key), std::string(expected), "null");
}

void markPresentKeys(std::span<const KeyEntry> index, const Json& object, std::span<bool> present) {
  const auto* members = object.get_ptr<const Json::object_t*>();
  if (!members) return;
  for (const auto& member : *members) {
    const std::string_view key = member.first;
    const std::uint64_t hash = keyHash(key);
    auto entry = std::lower_bound(index.begin(), index.end(), hash,
                                  [](const KeyEntry& each, std::uint64_t wanted) { return each.hash < wanted; });
    // Different keys can share a hash and several fields can share a key, so the whole run of
    // equal hashes is compared by text.
    for (; entry != index.end() && entry->hash == hash; ++entry) {
      if (entry->key == key) present[entry->field] = true;
    }
  }
}

}  // namespace tessarel::fields_detail
