#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/services/providers/property_edit_changes.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/property_type.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Address;
class Property;

// The property's facts that its details tab edits one row at a time, decided without a window.

inline constexpr const char* kAddressPickSavedMessage = "Address selected and property fields updated automatically";
inline constexpr const char* kAddressPickFailedPrefix = "Failed to update property from address: ";

// In the order the rows are declared.
enum class EditableFieldType : std::uint8_t {
  name,
  address,
  propertyType,
  yearBuilt,
  squareMeter,
  roomHeight,
  constructionType,
  roofType,
  description,
};

// The body key, "yearBuilt".
[[nodiscard]] const char* editableFieldKey(EditableFieldType field);
// What the row reads while not editing: "Not specified" for a missing value, "120.0" for areas, "2.7 m" for heights
// (2.4 m without one), "Residential" for types, a longer sentence for a missing description.
[[nodiscard]] std::string editableFieldShownText(const Property& property, EditableFieldType field);
// What the editor starts with: the value in the same form without a unit, empty for a missing value, "2.4" for a
// missing height.
[[nodiscard]] std::string editableFieldEditText(const Property& property, EditableFieldType field);
// What an edit typed into the editor keeps: a year only its digits, at most four; an area or height the leading
// digits with at most one point; every other text as typed.
[[nodiscard]] std::string editableFieldInput(EditableFieldType field, std::string_view typed);
// The value an ended edit hands over: the trimmed text; for a year a whole number, for an area or height a number,
// null when the text is not one; the picked type's wire value for the type row.
[[nodiscard]] Json editedFieldValue(EditableFieldType field, std::string_view text, PropertyType picked);

// The one-key body a save sends: the value, or null for a missing or blank one; none for a blank value of a key that
// cannot be cleared.
[[nodiscard]] std::optional<Json> propertyFieldChanges(std::string_view key, const Json& value);
// The year from a construction date: the first word-standing 1900..2099, else the whole text, read as a whole
// number; none for an empty or unreadable text.
[[nodiscard]] std::optional<std::int64_t> constructionYear(const std::optional<std::string>& date);
// What a picked address fills in: its address text, country, a height other than 2.4, a readable year and, for an
// unnamed property, the building's name. Empty when it yields none.
[[nodiscard]] Json addressPickChanges(const Property& property, const Address& address);
// Takes a body that the backend accepted into the record, so its rows show what was saved.
void applyPropertyChanges(Property& property, const Json& changes);

// Saves one row's value through the properties notifier and takes it into `property`: "Successfully updated
// yearbuilt" (the key in lower case), or "Failed to update yearbuilt: <error>". Nothing sent, and no message, when the
// value cannot be sent. Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> savePropertyDetail(platform::ProviderContainer& container,
                                                                        std::shared_ptr<Property> property,
                                                                        std::string key, Json value);
// Sends what a picked address fills in, as one update, and takes it into `property`. Nothing sent, and no message,
// when it yields nothing. Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> saveAddressPick(platform::ProviderContainer& container,
                                                                     std::shared_ptr<Property> property,
                                                                     const Address& address);

}  // namespace tessarel
