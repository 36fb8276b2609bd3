#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// One result of the backend's address search: the postal parts, display texts, coordinates and building facts.
class Address {
 public:
  Address() = default;
  explicit Address(std::string id) : id(std::move(id)) {}

  // "id" must be text; texts take text, the integer facts JSON integers, "location" an array of numbers, the two
  // heights a number or decimal text (other text gives none). Throws JsonTypeError and makes no address.
  [[nodiscard]] static Address fromJson(const Json& object);
  // "id", then each field that is set, in declaration order.
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::optional<std::string> sourceId;
  std::optional<std::string> houseNumber;
  std::optional<std::string> unitNumber;
  std::optional<std::string> houseName;
  std::optional<std::string> streetName;
  std::optional<std::string> suburb;
  std::optional<std::string> city;
  std::optional<std::string> state;
  std::optional<std::string> postcode;
  std::optional<std::string> country;
  std::optional<std::string> fullAddress;
  std::optional<std::string> displayAddress;
  std::optional<std::vector<double>> location;  // latitude, then longitude
  std::optional<std::string> building;
  std::optional<std::int64_t> buildingLevels;
  std::optional<std::string> buildingMaterial;
  std::optional<std::string> buildingColour;
  std::optional<double> buildingHeight;
  std::optional<std::int64_t> buildingMinLevel;
  std::optional<std::string> buildingUse;
  std::optional<std::string> roofMaterial;
  std::optional<std::string> roofShape;
  std::optional<std::string> roofColour;
  std::optional<std::int64_t> levels;
  std::optional<std::int64_t> apartments;
  std::optional<std::string> constructionDate;  // as received
  std::optional<double> height;
  std::optional<std::int64_t> maxLevel;
  std::optional<std::string> entrance;
  std::optional<std::string> buildingArchitecture;
  std::optional<bool> buildingFireproof;
  std::optional<std::int64_t> buildingFlats;
  std::optional<std::string> dataSource;
};

}  // namespace tessarel
