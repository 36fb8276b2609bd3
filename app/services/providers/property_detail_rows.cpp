/*
 * Turns an edited row or a picked address into a JSON body of changes, sends it through the
 * properties notifier and then copies the accepted values into the shared Property. A row's text
 * passes editableFieldInput while typed and editedFieldValue when the edit ends;
 * savePropertyDetail wraps that value into a one-key body. An address pick builds a body of
 * several keys instead, and both paths meet in sendingChanges. The record is written only after
 * the update has completed, so a failed save leaves its fields as they were here.
 */
#include "app/services/providers/property_detail_rows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <regex>

#include "app/services/providers/properties_notifier.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/address.h"
#include "shared/src/models/property.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr const char* kNotSpecified = "Not specified";
// Stands in for a missing height in both the shown and the edited text; addressPickChanges also
// treats a picked height equal to it as nothing to send.
constexpr double kDefaultRoomHeight = 2.4;

// The keys a blank value clears; any other key sends nothing for one.
constexpr std::array<std::string_view, 8> kClearableKeys = {
    "name", "address", "constructionType", "roofType", "description", "yearBuilt", "squareMeter", "roomHeight"};

// Points into `property`, so the result is good only while that object lives. It is null for the
// type, year, area and height, and the default branches that call it dereference without a check:
// a new field needs a case here or its own case in both callers.
const std::optional<std::string>* textField(const Property& property, EditableFieldType field) {
  switch (field) {
    case EditableFieldType::name:
      return &property.name;
    case EditableFieldType::address:
      return &property.address;
    case EditableFieldType::constructionType:
      return &property.constructionType;
    case EditableFieldType::roofType:
      return &property.roofType;
    case EditableFieldType::description:
      return &property.description;
    default:
      return nullptr;
  }
}

// A number is never blank, so 0 is sent as a value and not as a clearing null.
bool isBlank(const Json& value) {
  return value.is_null() || (value.is_string() && trimText(value.get_ref<const std::string&>()).empty());
}

}  // namespace

const char* editableFieldKey(EditableFieldType field) {
  // Indexed by the enum's numeric value, so the order must match the declaration of
  // EditableFieldType. Reordering one without the other would save values under the wrong key.
  static constexpr std::array<const char*, 9> keys = {"name",        "address",    "propertyType",     "yearBuilt",
                                                      "squareMeter", "roomHeight", "constructionType", "roofType",
                                                      "description"};
  return keys[static_cast<std::size_t>(field)];
}

std::string editableFieldShownText(const Property& property, EditableFieldType field) {
  switch (field) {
    case EditableFieldType::propertyType:
      switch (property.propertyType) {
        case PropertyType::commercial:
          return "Commercial";
        case PropertyType::industrial:
          return "Industrial";
        case PropertyType::residential:
          break;
      }
      // Reached by residential and by any type the inner switch does not name.
      return "Residential";
    case EditableFieldType::yearBuilt:
      return property.yearBuilt ? std::to_string(*property.yearBuilt) : kNotSpecified;
    case EditableFieldType::squareMeter:
      return property.squareMeter ? formatFixed(*property.squareMeter, 1) : kNotSpecified;
    case EditableFieldType::roomHeight:
      return formatFixed(property.roomHeight.value_or(kDefaultRoomHeight), 1) + " m";
    case EditableFieldType::description:
      return property.description.value_or("No description available for this property.");
    default:
      return textField(property, field)->value_or(kNotSpecified);
  }
}

std::string editableFieldEditText(const Property& property, EditableFieldType field) {
  switch (field) {
    case EditableFieldType::propertyType:
      // The type row has no text to edit; its value comes from the pick, and editedFieldValue
      // ignores the text for it.
      return "";
    case EditableFieldType::yearBuilt:
      return property.yearBuilt ? std::to_string(*property.yearBuilt) : "";
    case EditableFieldType::squareMeter:
      return property.squareMeter ? formatFixed(*property.squareMeter, 1) : "";
    case EditableFieldType::roomHeight:
      return formatFixed(property.roomHeight.value_or(kDefaultRoomHeight), 1);
    default:
      return textField(property, field)->value_or("");
  }
}

std::string editableFieldInput(EditableFieldType field, std::string_view typed) {
  std::string kept;
  if (field == EditableFieldType::yearBuilt) {
    for (const char c : typed) {
      // Other characters are skipped rather than ending the scan, so "20a25" becomes "2025", and
      // digits after the fourth are dropped. The cast matters because isdigit is undefined for
      // negative char values.
      if (std::isdigit(static_cast<unsigned char>(c)) && kept.size() < 4) kept.push_back(c);
    }
    return kept;
  }
  if (field != EditableFieldType::squareMeter && field != EditableFieldType::roomHeight) return std::string(typed);
  bool point = false;
  for (const char c : typed) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      kept.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      kept.push_back(c);
    } else {
      // Unlike the year, a number ends at the first character that does not fit: "12.5.3" keeps
      // "12.5", and "-5" keeps nothing.
      break;
    }
  }
  return kept;
}

Json editedFieldValue(EditableFieldType field, std::string_view text, PropertyType picked) {
  const std::string_view trimmed = trimText(text);
  switch (field) {
    case EditableFieldType::propertyType:
      return Json(picked.toJson());
    case EditableFieldType::yearBuilt: {
      // Empty text becomes null without reaching the parser. That null later counts as blank, so
      // emptying the year row ends as {"yearBuilt": null}, which clears the year.
      const std::optional<std::int64_t> year = trimmed.empty() ? std::nullopt : parseDecimalInt(trimmed);
      return year ? Json(*year) : Json(nullptr);
    }
    case EditableFieldType::squareMeter:
    case EditableFieldType::roomHeight: {
      const std::optional<double> number = trimmed.empty() ? std::nullopt : parseDecimalDouble(trimmed);
      return number ? Json(*number) : Json(nullptr);
    }
    default:
      // Emptied text stays an empty string here; propertyFieldChanges is what turns it into null.
      return Json(std::string(trimmed));
  }
}

std::optional<Json> propertyFieldChanges(std::string_view key, const Json& value) {
  Json changes = Json::object();
  if (!isBlank(value)) {
    changes[std::string(key)] = value;
    return changes;
  }
  // propertyType is the one row key missing from the list, so a blank type yields no body and
  // savePropertyDetail sends nothing.
  if (std::find(kClearableKeys.begin(), kClearableKeys.end(), key) == kClearableKeys.end()) return std::nullopt;
  changes[std::string(key)] = nullptr;
  return changes;
}

std::optional<std::int64_t> constructionYear(const std::optional<std::string>& date) {
  if (!date || date->empty()) return std::nullopt;
  // Static, so the pattern is compiled once. The word boundaries keep it from taking four digits
  // out of a longer run of digits.
  static const std::regex year(R"(\b(19|20)\d{2}\b)");
  std::smatch match;
  // Group 0 is the whole year; group 1 would be only the "19" or "20". "May 1987" gives 1987 by
  // the match, while "1850" does not match and is read as a whole, giving 1850.
  const std::string text = std::regex_search(*date, match, year) ? match.str(0) : *date;
  return parseDecimalInt(text);
}

Json addressPickChanges(const Property& property, const Address& address) {
  Json changes = Json::object();
  // displayAddress is used only when fullAddress is missing altogether. If the chosen text is
  // empty, the key is left out so that the stored address is not cleared.
  const std::string text = address.fullAddress.value_or(address.displayAddress.value_or(""));
  if (!text.empty()) changes["address"] = text;
  if (address.country) changes["country"] = *address.country;
  // The building height wins over the plain height before the comparison with the default. With a
  // building height of 2.4 and a height of 3.0, no roomHeight is sent; with only the 3.0, it is.
  const std::optional<double> height = address.buildingHeight ? address.buildingHeight : address.height;
  if (height && *height != kDefaultRoomHeight) changes["roomHeight"] = *height;
  if (const std::optional<std::int64_t> year = constructionYear(address.constructionDate)) changes["yearBuilt"] = *year;
  // Only a missing or empty name is filled in, so a pick does not overwrite a name the property
  // already has.
  if (property.name.value_or("").empty() && address.building) changes["name"] = *address.building;
  return changes;
}

// An absent key leaves its field alone, while a present key with null or a value of the wrong kind
// clears it. Each key that the change builders can produce needs a line here, or its row would
// keep showing the old value after a save.
void applyPropertyChanges(Property& property, const Json& changes) {
  const auto text = [&changes](const char* key, std::optional<std::string>& field) {
    if (!changes.contains(key)) return;
    const Json& value = changes[key];
    field = value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
  };
  const auto number = [&changes](const char* key, auto& field) {
    if (!changes.contains(key)) return;
    const Json& value = changes[key];
    using Value = typename std::decay_t<decltype(field)>::value_type;
    // The value type is taken from the field's own optional, so one lambda serves the year and the
    // measures alike.
    field = value.is_number() ? std::optional(value.get<Value>()) : std::nullopt;
  };
  text("name", property.name);
  text("address", property.address);
  text("constructionType", property.constructionType);
  text("roofType", property.roofType);
  text("description", property.description);
  text("country", property.country);
  number("yearBuilt", property.yearBuilt);
  number("squareMeter", property.squareMeter);
  number("roomHeight", property.roomHeight);
  if (changes.contains("propertyType") && changes["propertyType"].is_string()) {
    // The type is not optional in the record, so anything but a string leaves it unchanged instead
    // of clearing it.
    property.propertyType = PropertyType::fromString(changes["propertyType"].get<std::string>());
  }
}

namespace {

platform::Future<PropertyWriteOutcome> sendingChanges(platform::ProviderContainer& container,
                                                      std::shared_ptr<Property> property, Json changes,
                                                      std::string savedMessage, std::string failurePrefix) {
  // The lambda captures nothing and takes all it needs as parameters, which live in the coroutine
  // frame. Captures would belong to the temporary lambda, which is gone after this statement while
  // the coroutine may still be suspended. The container is held by reference and must outlive the
  // save.
  platform::Future<PropertyWriteOutcome> attempt =
      [](platform::ProviderContainer& container, std::shared_ptr<Property> property, Json changes,
         std::string savedMessage) -> platform::Future<PropertyWriteOutcome> {
    platform::Future<void> updating = container.notifier(propertiesProvider).updateProperty(property, changes);
    co_await updating;
    // Must stay after the await: an update that throws skips this line, and the record keeps its
    // old values.
    applyPropertyChanges(*property, changes);
    co_return PropertyWriteOutcome{true, std::move(savedMessage)};
  }(container, std::move(property), std::move(changes), std::move(savedMessage));
  // Hands the attempt's exception over as a value, so it can be turned into a message instead of
  // leaving this coroutine.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  co_return PropertyWriteOutcome{false, failurePrefix + describeException(failure).text};
}

}  // namespace

platform::Future<PropertyWriteOutcome> savePropertyDetail(platform::ProviderContainer& container,
                                                          std::shared_ptr<Property> property, std::string key,
                                                          Json value) {
  std::optional<Json> changes = propertyFieldChanges(key, value);
  // The default outcome is returned already completed, without touching the notifier.
  if (!changes) return platform::Future<PropertyWriteOutcome>::ready(PropertyWriteOutcome{});
  // Lower case is for the messages only; the body keeps the key as given, "yearBuilt".
  const std::string lower = lowerCaseAscii(key);
  return sendingChanges(container, std::move(property), std::move(*changes), "Successfully updated " + lower,
                        "Failed to update " + lower + ": ");
}

platform::Future<PropertyWriteOutcome> saveAddressPick(platform::ProviderContainer& container,
                                                       std::shared_ptr<Property> property, const Address& address) {
  // The address is read in full before anything is awaited, so the caller's reference need not
  // outlive this call.
  Json changes = addressPickChanges(*property, address);
  if (changes.empty()) return platform::Future<PropertyWriteOutcome>::ready(PropertyWriteOutcome{});
  return sendingChanges(container, std::move(property), std::move(changes), kAddressPickSavedMessage,
                        kAddressPickFailedPrefix);
}

}  // namespace tessarel
