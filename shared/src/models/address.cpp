#include "shared/src/models/address.h"

#include <type_traits>

#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Calls visit(key, field) for every field after "id", in wire order.
template <class Self, class Visit>
void visitFields(Self& self, Visit&& visit) {
  visit("sourceId", self.sourceId);
  visit("houseNumber", self.houseNumber);
  visit("unitNumber", self.unitNumber);
  visit("houseName", self.houseName);
  visit("streetName", self.streetName);
  visit("suburb", self.suburb);
  visit("city", self.city);
  visit("state", self.state);
  visit("postcode", self.postcode);
  visit("country", self.country);
  visit("fullAddress", self.fullAddress);
  visit("displayAddress", self.displayAddress);
  visit("location", self.location);
  visit("building", self.building);
  visit("buildingLevels", self.buildingLevels);
  visit("buildingMaterial", self.buildingMaterial);
  visit("buildingColour", self.buildingColour);
  visit("buildingHeight", self.buildingHeight);
  visit("buildingMinLevel", self.buildingMinLevel);
  visit("buildingUse", self.buildingUse);
  visit("roofMaterial", self.roofMaterial);
  visit("roofShape", self.roofShape);
  visit("roofColour", self.roofColour);
  visit("levels", self.levels);
  visit("apartments", self.apartments);
  visit("constructionDate", self.constructionDate);
  visit("height", self.height);
  visit("maxLevel", self.maxLevel);
  visit("entrance", self.entrance);
  visit("buildingArchitecture", self.buildingArchitecture);
  visit("buildingFireproof", self.buildingFireproof);
  visit("buildingFlats", self.buildingFlats);
  visit("dataSource", self.dataSource);
}

std::optional<std::vector<double>> readLocation(const Json& object) {
  const Json* array = readArray(object, "location");
  if (!array) return std::nullopt;
  std::vector<double> location;
  for (const Json& element : *array) {
    if (!element.is_number()) throw JsonTypeError("location", "number", jsonTypeName(element));
    location.push_back(element.get<double>());
  }
  return location;
}

}  // namespace

Address Address::fromJson(const Json& object) {
  expectObject(object, "Address");
  Address address(requireString(object, "id"));
  visitFields(address, [&object](std::string_view key, auto& field) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::optional<std::string>>) {
      field = readString(object, key);
    } else if constexpr (std::is_same_v<Field, std::optional<std::int64_t>>) {
      field = readInt(object, key);
    } else if constexpr (std::is_same_v<Field, std::optional<double>>) {
      field = readNumberOrLooseText(object, key);
    } else if constexpr (std::is_same_v<Field, std::optional<bool>>) {
      field = readBool(object, key);
    } else {
      field = readLocation(object);
    }
  });
  return address;
}

Json Address::toJson() const {
  Json object{{"id", id}};
  visitFields(*this, [&object](std::string_view key, const auto& field) { putIfSet(object, key, field); });
  return object;
}

}  // namespace tessarel
