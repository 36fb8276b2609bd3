#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// Readers and writers of one optional field chosen by the field's type, for records that walk their fields in
// key order once for every form.

// The date under `key`: absent, null and "" give none; other text must be ISO-8601 (DateFormatError naming
// the key); another JSON type is a JsonTypeError.
[[nodiscard]] std::optional<DateTime> readDateField(const Json& object, std::string_view key);

void readField(const Json& object, std::string_view key, std::optional<std::string>& field);
void readField(const Json& object, std::string_view key, std::optional<std::int64_t>& field);
void readField(const Json& object, std::string_view key, std::optional<double>& field);
void readField(const Json& object, std::string_view key, std::optional<DateTime>& field);

// Writes `key` only when the field is set; dates in the UTC wire form.
void writeField(Json& object, std::string_view key, const std::optional<std::string>& field);
void writeField(Json& object, std::string_view key, const std::optional<std::int64_t>& field);
void writeField(Json& object, std::string_view key, const std::optional<double>& field);
void writeField(Json& object, std::string_view key, const std::optional<DateTime>& field);

}  // namespace tessarel
