/*
 * Converts custom field values between their JSON form, the text shown for them and what the user
 * types or picks. Reading functions take a pointer that may be null and treat a value of an
 * unexpected shape as absent, without throwing. customFieldDisplayText() ties them together by
 * choosing the conversion from the field's type. The writing functions for text, numbers and lists
 * return no value when the input holds nothing usable. No state is kept between calls.
 */
#include "hub/providers/custom_field_value_rules.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "hub/utils/flow_timeline.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::CustomFieldType;
using tessarel::Json;

// The separator depends on the text gathered so far, so leading empty parts add none: "", "A", "B"
// gives "A, B".
std::string customFieldJoined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += ", ";
    joined += part;
  }
  return joined;
}

// Trimming removes the joining space when a name part is missing: only "Ann" gives "Ann", and
// neither part gives an empty string.
std::string customFieldUserName(const tessarel::User& user) {
  const std::string whole = user.firstName.value_or("") + " " + user.lastName.value_or("");
  return std::string(tessarel::trimUnicodeSpace(whole));
}

// A missing id matches nothing, even if the list contains an empty string.
bool customFieldIdAmong(const std::vector<std::string>& ids, const std::optional<std::string>& id) {
  return id && std::find(ids.begin(), ids.end(), *id) != ids.end();
}

}  // namespace

// The list is built once, on the first call, and the returned reference stays valid for the rest
// of the program.
const std::vector<CustomFieldType>& customFieldTypeOrder() {
  static const std::vector<CustomFieldType> kOrder{CustomFieldType::TEXT,         CustomFieldType::NUMBER,
                                                   CustomFieldType::DATE,         CustomFieldType::SINGLE_SELECT,
                                                   CustomFieldType::MULTI_SELECT, CustomFieldType::PEOPLE};
  return kOrder;
}

std::string customFieldTypeLabel(CustomFieldType type) {
  switch (type) {
    case CustomFieldType::TEXT:
      return "Text";
    case CustomFieldType::NUMBER:
      return "Number";
    case CustomFieldType::DATE:
      return "Date";
    case CustomFieldType::SINGLE_SELECT:
      return "Single select";
    case CustomFieldType::MULTI_SELECT:
      return "Multi-select";
    case CustomFieldType::PEOPLE:
      return "People";
  }
  // Reached only for a value outside the listed enumerators, which is then labelled like a text
  // field.
  return "Text";
}

std::string customFieldTypeGlyph(CustomFieldType type) {
  switch (type) {
    case CustomFieldType::TEXT:
      return "text_fields";
    case CustomFieldType::NUMBER:
      return "pin";
    case CustomFieldType::DATE:
      return "calendar_today";
    case CustomFieldType::SINGLE_SELECT:
      return "arrow_drop_down_circle";
    case CustomFieldType::MULTI_SELECT:
      return "check_box";
    case CustomFieldType::PEOPLE:
      return "person_outline";
  }
  return "text_fields";
}

bool customFieldNeedsOptions(CustomFieldType type) {
  return type == CustomFieldType::SINGLE_SELECT || type == CustomFieldType::MULTI_SELECT;
}

// Only null, an empty string and an empty array count as no value. The number 0, false and a
// string of blanks therefore count as values.
bool customFieldHasValue(const Json* value) {
  if (value == nullptr || value->is_null()) return false;
  if (value->is_string()) return !value->get_ref<const std::string&>().empty();
  if (value->is_array()) return !value->empty();
  return true;
}

// Entries that are not strings are skipped, so ["a", 3, "b"] gives a and b. A lone string is not
// an array and gives an empty list.
std::vector<std::string> customFieldValueTexts(const Json* value) {
  std::vector<std::string> texts;
  if (value == nullptr || !value->is_array()) return texts;
  for (const Json& entry : *value) {
    if (entry.is_string()) texts.push_back(entry.get<std::string>());
  }
  return texts;
}

std::string customFieldNumberText(const Json* value) {
  if (value == nullptr || value->is_null()) return {};
  return tessarel::jsonTextForm(*value);
}

// Unreadable text is treated like a missing date: the parser's exception is caught here, so one
// bad stored value cannot break the display.
std::optional<tessarel::DateTime> customFieldDate(const Json* value) {
  if (value == nullptr || !value->is_string()) return std::nullopt;
  const std::string& text = value->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  try {
    return tessarel::DateTime::parse(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The moment is converted to the local calendar day first, so the day shown can differ from the
// one in the stored UTC text.
std::string customFieldDateText(const tessarel::DateTime& moment) {
  return formatGroupSecondary(tessarel::localDate(moment));
}

// Stops at the first project with the id. Roles that carry a deletion time or have no user are
// left out, so every pointer returned is non-null; an unknown project gives an empty list.
CustomFieldUsers customFieldProjectUsers(const std::vector<std::shared_ptr<tessarel::Assessment>>& projects,
                                         const std::string& projectId) {
  CustomFieldUsers users;
  for (const auto& project : projects) {
    if (!project || project->id != projectId) continue;
    for (const auto& role : project->userRoles) {
      if (role && role->user && !role->deletedAt) users.push_back(role->user);
    }
    break;
  }
  return users;
}

// Walks the project's people, not the stored ids, so the result follows project order. The value
// ["u2", "u1"] with project users u1, u2 gives u1, u2, and ids of people no longer listed drop
// out.
CustomFieldUsers customFieldSelectedUsers(const CustomFieldUsers& projectUsers, const Json* value) {
  const std::vector<std::string> ids = customFieldValueTexts(value);
  CustomFieldUsers selected;
  for (const auto& user : projectUsers) {
    if (user && customFieldIdAmong(ids, user->id)) selected.push_back(user);
  }
  return selected;
}

// Each pointer must be non-null, which customFieldSelectedUsers() ensures. People without a name
// are left out, so the result can be empty for a non-empty list.
std::string customFieldUserNames(const CustomFieldUsers& users) {
  std::vector<std::string> names;
  for (const auto& user : users) {
    std::string name = customFieldUserName(*user);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return customFieldJoined(names);
}

// Labels come in the order of the field's options, whatever the order of the ids; an id without an
// option adds nothing.
std::string customFieldOptionLabels(const tessarel::CustomFieldDefinition& field, const std::vector<std::string>& ids) {
  std::vector<std::string> labels;
  for (const tessarel::CustomFieldOption& option : field.optionsList()) {
    if (customFieldIdAmong(ids, option.id())) labels.push_back(option.label());
  }
  return customFieldJoined(labels);
}

// Falls back to the id itself, so a selection whose option is gone still shows something.
std::string customFieldOptionLabel(const tessarel::CustomFieldDefinition& field, const std::string& id) {
  for (const tessarel::CustomFieldOption& option : field.optionsList()) {
    if (option.id() == id) return option.label();
  }
  return id;
}

// No result means there is nothing to show, which callers can tell apart from a text. Each case
// checks the value's shape itself, because the stored JSON need not match the field's type.
std::optional<std::string> customFieldDisplayText(const tessarel::CustomFieldDefinition& field, const Json* value,
                                                  const CustomFieldUsers& projectUsers) {
  const auto nonEmpty = [](std::string text) -> std::optional<std::string> {
    if (text.empty()) return std::nullopt;
    return text;
  };
  // Shared by the text and single-select cases; it must hold before either reads the value as a
  // string.
  const bool text = value != nullptr && value->is_string() && !value->get_ref<const std::string&>().empty();
  switch (field.fieldType) {
    case CustomFieldType::TEXT:
      if (text) return value->get<std::string>();
      return std::nullopt;
    case CustomFieldType::NUMBER:
      return nonEmpty(customFieldNumberText(value));
    case CustomFieldType::DATE: {
      const auto date = customFieldDate(value);
      if (!date) return std::nullopt;
      return customFieldDateText(*date);
    }
    case CustomFieldType::SINGLE_SELECT:
      if (text) return customFieldOptionLabel(field, value->get<std::string>());
      return std::nullopt;
    case CustomFieldType::MULTI_SELECT:
      // When none of the stored ids has an option, the joined text is empty and becomes no result,
      // unlike a single select, which shows the raw id.
      return nonEmpty(customFieldOptionLabels(field, customFieldValueTexts(value)));
    case CustomFieldType::PEOPLE: {
      const CustomFieldUsers selected = customFieldSelectedUsers(projectUsers, value);
      if (selected.empty()) return std::nullopt;
      std::string names = customFieldUserNames(selected);
      if (!names.empty()) return names;
      // Used only when none of the selected people has a name: two such people give "2 user(s)".
      // If at least one is named, the names alone are shown.
      return std::to_string(selected.size()) + " user(s)";
    }
  }
  return std::nullopt;
}

// Only the ends are trimmed: "  a b " is stored as "a b", and input of nothing but blanks gives no
// value.
std::optional<Json> customFieldTextValue(std::string_view typed) {
  const std::string_view trimmed = tessarel::trimUnicodeSpace(typed);
  if (trimmed.empty()) return std::nullopt;
  return Json(std::string(trimmed));
}

std::optional<Json> customFieldNumberValue(std::string_view typed) {
  const std::optional<double> number = tessarel::parseDecimalDouble(typed);
  if (!number) return std::nullopt;
  // A real even when whole, so the wire carries 5.0 and the display reads it back as such.
  return Json(static_cast<double>(*number));
}

// Writes ISO 8601 text in UTC, a string that customFieldDate() parses back.
Json customFieldDateValue(const tessarel::DateTime& day) { return Json(day.toIso8601Utc()); }

// An empty selection becomes no value instead of an empty array.
std::optional<Json> customFieldListValue(const std::vector<std::string>& ids) {
  if (ids.empty()) return std::nullopt;
  return Json(ids);
}

// Filters characters without checking their order: "1-2.a3" becomes "1-2.3", so the result still
// has to pass customFieldNumberValue(). Bytes of multi-byte UTF-8 characters lie outside the
// accepted ranges and are dropped.
std::string customFieldNumericCharacters(std::string_view typed) {
  std::string kept;
  for (const char c : typed) {
    if ((c >= '0' && c <= '9') || c == '.' || c == '-') kept.push_back(c);
  }
  return kept;
}

// Works on its own copy, so the caller must use the returned list. Toggling b in a, b gives a;
// toggling it again appends it at the end.
std::vector<std::string> toggleCustomFieldSelection(std::vector<std::string> selected, const std::string& id) {
  const auto found = std::find(selected.begin(), selected.end(), id);
  if (found != selected.end()) {
    selected.erase(found);
  } else {
    selected.push_back(id);
  }
  return selected;
}

}  // namespace cadix
