#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"
#include "shared/src/models/property_type.h"

namespace tessarel {

class Property;

// What a new property is made of; the optional values are sent only when given.
struct NewProperty {
  std::string address;
  std::optional<std::string> country;
  std::optional<std::string> name;
  std::optional<std::string> propertyOwner;
  PropertyType propertyType = PropertyType::residential;
  std::optional<double> roomHeight;
  std::optional<std::int64_t> yearBuilt;
  std::optional<double> squareMeter;
  std::optional<std::int64_t> bedrooms;
  std::optional<std::int64_t> bathrooms;
  std::optional<std::string> insurer;
  std::optional<std::string> policyNumber;
};

// The signed-in user's properties, from the user's property memberships; empty while nobody is signed in. A failed
// load is an ApiError "Failed to load properties: <text>" with the code "PROPERTY_LOAD_ERROR".
class PropertiesNotifier : public platform::AsyncNotifier<std::vector<std::shared_ptr<Property>>> {
 public:
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Property>>> build() override;

  // Creates the property and reloads the list. Signed out: ApiError "User not logged in" ("NOT_AUTHENTICATED");
  // any other failure is recorded and thrown as ApiError "Failed to add property: <text>"
  // ("PROPERTY_CREATION_ERROR").
  [[nodiscard]] platform::Future<std::shared_ptr<Property>> addProperty(NewProperty property);

 private:
  [[nodiscard]] static platform::Future<std::vector<std::shared_ptr<Property>>> load(platform::Ref ref);
  [[nodiscard]] static platform::Future<std::shared_ptr<Property>> add(platform::Ref ref, NewProperty property);
};

inline const auto propertiesProvider = platform::AsyncNotifierProvider<PropertiesNotifier>("propertiesProvider");

}  // namespace tessarel
