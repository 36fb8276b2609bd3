/*
 * Derives the filtered and the recent property lists from the list propertiesProvider holds. The
 * two providers fetch that list through listOf and pass it to plain functions that build a new
 * vector, so the source is not reordered or changed. The vectors share the Property objects with
 * the source. The filtered list also watches the search text and the type, while the recent one
 * depends on the properties alone.
 */
#include "app/services/providers/property_list_filters.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/services/providers/properties_notifier.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/property.h"

namespace tessarel {
namespace {

std::string lowered(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 can be in a plain char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The search must already be lowered, since just the field is lowered here. A missing field does
// not match.
bool holds(const std::optional<std::string>& field, const std::string& loweredSearch) {
  return field && lowered(*field).find(loweredSearch) != std::string::npos;
}

std::int64_t createdMicros(const Property& property) {
  // Local midnight is usually not zero: one hour ahead of UTC it is -3,600,000,000 microseconds.
  // Computed once, on first use.
  static const std::int64_t kEpochLocal = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  return property.createdAt ? property.createdAt->microsecondsSinceEpoch() : kEpochLocal;
}

const std::vector<std::shared_ptr<Property>>& listOf(platform::Ref& ref) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const std::vector<std::shared_ptr<Property>> kNone;
  const auto* list = ref.watch(propertiesProvider).value();
  return list ? *list : kNone;
}

}  // namespace

std::vector<std::shared_ptr<Property>> filteredProperties(const std::vector<std::shared_ptr<Property>>& source,
                                                          const std::string& search, const std::string& type) {
  // The unfiltered case copies the list as it is, null entries included; the loop below drops
  // those.
  if (search.empty() && type == "all") return source;
  const std::string needle = lowered(search);
  const std::string wanted = lowered(type);
  std::vector<std::shared_ptr<Property>> kept;
  for (const auto& property : source) {
    if (!property) continue;
    // One matching field is enough: "mill" keeps a property named "Old Mill" whatever its address
    // and owner say.
    if (!search.empty() && !holds(property->name, needle) && !holds(property->address, needle) &&
        !holds(property->propertyOwner, needle)) {
      continue;
    }
    if (type != "all" && lowered(std::string(property->propertyType.toJson())) != wanted) continue;
    kept.push_back(property);
  }
  return kept;
}

std::vector<std::shared_ptr<Property>> recentProperties(const std::vector<std::shared_ptr<Property>>& source) {
  std::vector<std::shared_ptr<Property>> sorted;
  for (const auto& property : source) {
    if (property) sorted.push_back(property);
  }
  // Stable, so properties with equal times, such as those without createdAt, keep their source
  // order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return createdMicros(*a) > createdMicros(*b); });
  // Without the size check, resize would pad a shorter list with null pointers.
  if (sorted.size() > 5) sorted.resize(5);
  return sorted;
}

const platform::Provider<std::vector<std::shared_ptr<Property>>> filteredPropertiesProvider =
    platform::Provider<std::vector<std::shared_ptr<Property>>>("filteredPropertiesProvider", [](platform::Ref& ref) {
      // These filter providers are defined further down, so this body must not run during static
      // initialisation. Watching them ties the result to both values.
      return filteredProperties(listOf(ref), ref.watch(propertySearchQueryProvider),
                                ref.watch(propertyTypeFilterProvider));
    }).autoDispose();

const platform::Provider<std::vector<std::shared_ptr<Property>>> recentPropertiesProvider =
    platform::Provider<std::vector<std::shared_ptr<Property>>>("recentPropertiesProvider", [](platform::Ref& ref) {
      return recentProperties(listOf(ref));
    }).autoDispose();

const platform::StateProvider<std::string> propertySearchQueryProvider =
    platform::StateProvider<std::string>("propertySearchQueryProvider", [](platform::Ref&) { return std::string(); });

const platform::StateProvider<std::string> propertyTypeFilterProvider = platform::StateProvider<std::string>(
    "propertyTypeFilterProvider", [](platform::Ref&) { return std::string("all"); });

const platform::StateProvider<std::string> propertyStatusFilterProvider = platform::StateProvider<std::string>(
    "propertyStatusFilterProvider", [](platform::Ref&) { return std::string("all"); });

}  // namespace tessarel
