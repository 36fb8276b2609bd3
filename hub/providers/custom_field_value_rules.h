#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class Assessment;
class User;
}  // namespace tessarel

// How one custom field value is read, shown and turned back into what is stored, for the chips and the field
// section alike. Toolkit-free and request-free; a value is the JSON stored under the field's id, or none.
namespace cadix {

using CustomFieldUsers = std::vector<std::shared_ptr<tessarel::User>>;

// The dash every editor shows for no value.
inline constexpr std::string_view kCustomFieldNoValue = "—";

// The types in the order every picker offers them.
[[nodiscard]] const std::vector<tessarel::CustomFieldType>& customFieldTypeOrder();
// "Text", "Number", "Date", "Single select", "Multi-select", "People".
[[nodiscard]] std::string customFieldTypeLabel(tessarel::CustomFieldType type);
// The icon font name of the type's glyph.
[[nodiscard]] std::string customFieldTypeGlyph(tessarel::CustomFieldType type);
// SINGLE_SELECT and MULTI_SELECT.
[[nodiscard]] bool customFieldNeedsOptions(tessarel::CustomFieldType type);

// A non-empty text, a non-empty list or any other non-null value.
[[nodiscard]] bool customFieldHasValue(const tessarel::Json* value);
// The texts of a list value, in stored order; other entries, and any value that is no list, give none.
[[nodiscard]] std::vector<std::string> customFieldValueTexts(const tessarel::Json* value);

// A number's shortest decimal text, a real keeping its point ("5.0", "12.5") and an integer without one ("5");
// any other value as its JSON text form; empty for none.
[[nodiscard]] std::string customFieldNumberText(const tessarel::Json* value);
// The stored time of a date value: a text that parses as an ISO-8601 time; none for anything else.
[[nodiscard]] std::optional<tessarel::DateTime> customFieldDate(const tessarel::Json* value);
// The local day of `moment` in the module's long form, "Mar 7, 2025".
[[nodiscard]] std::string customFieldDateText(const tessarel::DateTime& moment);

// The project's users: of the project with `projectId` in `projects`, the users of the roles that have one and no
// deletedAt, in role order. None when the project is not there.
[[nodiscard]] CustomFieldUsers customFieldProjectUsers(
    const std::vector<std::shared_ptr<tessarel::Assessment>>& projects, const std::string& projectId);
// Of `projectUsers`, those whose id is among the value's texts, in project-user order.
[[nodiscard]] CustomFieldUsers customFieldSelectedUsers(const CustomFieldUsers& projectUsers,
                                                        const tessarel::Json* value);
// The users' non-empty names ("first last", trimmed) joined with ", "; empty when every name is.
[[nodiscard]] std::string customFieldUserNames(const CustomFieldUsers& users);

// The chip's text; none where the rule finds nothing (the chip then shows the dash). PEOPLE falls back to
// "N user(s)" when every matching user is nameless.
[[nodiscard]] std::optional<std::string> customFieldDisplayText(const tessarel::CustomFieldDefinition& field,
                                                                const tessarel::Json* value,
                                                                const CustomFieldUsers& projectUsers);
// The labels of the options whose id is among `ids`, in the options' order, joined with ", ".
[[nodiscard]] std::string customFieldOptionLabels(const tessarel::CustomFieldDefinition& field,
                                                  const std::vector<std::string>& ids);
// The label of the option with `id`, else the id itself.
[[nodiscard]] std::string customFieldOptionLabel(const tessarel::CustomFieldDefinition& field, const std::string& id);

// What a typed text stores: trimmed, none (clear) when blank.
[[nodiscard]] std::optional<tessarel::Json> customFieldTextValue(std::string_view typed);
// What a typed number stores: the decimal read locale-free as a real (so "5" is 5.0 on the wire), none (clear)
// when blank or when it reads as no number ("-", ".", "1.2.3").
[[nodiscard]] std::optional<tessarel::Json> customFieldNumberValue(std::string_view typed);
// What a chosen day stores: its local midnight as UTC ISO-8601 with milliseconds.
[[nodiscard]] tessarel::Json customFieldDateValue(const tessarel::DateTime& day);
// What a list choice stores: the ids, none (clear) for none.
[[nodiscard]] std::optional<tessarel::Json> customFieldListValue(const std::vector<std::string>& ids);

// `typed` keeping only what a number box accepts: digits, the point and the minus sign.
[[nodiscard]] std::string customFieldNumericCharacters(std::string_view typed);
// The multiple-choice popover's tap: an id in the selection leaves it, any other goes last.
[[nodiscard]] std::vector<std::string> toggleCustomFieldSelection(std::vector<std::string> selected,
                                                                  const std::string& id);

}  // namespace cadix
