/*
 * Reads and writes postal addresses, with their building details, through one compile-time field
 * table. A row ties a JSON key to a member and to the converter for its type, and both directions
 * use the same rows, so a key cannot be read under one name and written under another. Only "id"
 * is marked as required.
 */
#include "shared/src/models/address.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// The two heights take a number or decimal text; text that is no number reads as none.
constexpr auto kAddressFields = recordFields(
    field("id", &Address::id, text, {.required = true}), field("sourceId", &Address::sourceId, text),
    field("houseNumber", &Address::houseNumber, text), field("unitNumber", &Address::unitNumber, text),
    field("houseName", &Address::houseName, text), field("streetName", &Address::streetName, text),
    field("suburb", &Address::suburb, text), field("city", &Address::city, text), field("state", &Address::state, text),
    field("postcode", &Address::postcode, text), field("country", &Address::country, text),
    field("fullAddress", &Address::fullAddress, text), field("displayAddress", &Address::displayAddress, text),
    field("location", &Address::location, numberList), field("building", &Address::building, text),
    field("buildingLevels", &Address::buildingLevels, integer),
    field("buildingMaterial", &Address::buildingMaterial, text),
    field("buildingColour", &Address::buildingColour, text),
    field("buildingHeight", &Address::buildingHeight, numberOrLooseText),
    field("buildingMinLevel", &Address::buildingMinLevel, integer), field("buildingUse", &Address::buildingUse, text),
    field("roofMaterial", &Address::roofMaterial, text), field("roofShape", &Address::roofShape, text),
    field("roofColour", &Address::roofColour, text), field("levels", &Address::levels, integer),
    field("apartments", &Address::apartments, integer), field("constructionDate", &Address::constructionDate, text),
    field("height", &Address::height, numberOrLooseText), field("maxLevel", &Address::maxLevel, integer),
    field("entrance", &Address::entrance, text), field("buildingArchitecture", &Address::buildingArchitecture, text),
    field("buildingFireproof", &Address::buildingFireproof, flag),
    field("buildingFlats", &Address::buildingFlats, integer), field("dataSource", &Address::dataSource, text));

}  // namespace

// Starts from a default address and lets the table fill it in. A value that is no object is
// refused before any field is read, and since the address is a local, an error on the way leaves
// the caller with none at all.
Address Address::fromJson(const Json& object) {
  Address address;
  readFields<kAddressFields>(address, expectObject(object, "Address"));
  return address;
}

// Goes through the same table as fromJson, so a member without a row there is neither read nor
// written; a new member needs its row before it can travel in JSON.
Json Address::toJson() const { return writeFields<kAddressFields>(*this); }

}  // namespace tessarel
