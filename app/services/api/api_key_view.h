#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

enum class ApiKeyStatus { active, revoked, expired, unknown };

// The exact lower-case wire value; anything else, none included, is `unknown`.
[[nodiscard]] ApiKeyStatus apiKeyStatusFromWire(std::optional<std::string_view> wire);
// "ApiKeyStatus.active", ...
[[nodiscard]] std::string toString(ApiKeyStatus status);

// One personal API key as listed. It never holds the key itself.
struct ApiKeyView {
  // "keyId", "prefix", "name", "createdAt" and "expiresAt" are required; dates are parsed strictly, "revokedAt"
  // too though it is not kept. JsonTypeError for a missing or wrongly typed value, DateFormatError for a bad date.
  [[nodiscard]] static ApiKeyView fromJson(const Json& object);

  std::string keyId;
  // The first characters of the key, for recognising it.
  std::string prefix;
  std::string name;
  std::vector<std::string> scopes;
  DateTime createdAt = DateTime::utc(1970, 1, 1);
  DateTime expiresAt = DateTime::utc(1970, 1, 1);
  ApiKeyStatus status = ApiKeyStatus::unknown;
  std::optional<DateTime> lastUsedAt;

  bool operator==(const ApiKeyView&) const = default;
};

// The answer to creating a key: the only place the complete key ever appears. The creating screen shows it once;
// nothing stores, lists or logs it.
struct ApiKeyCreateResponse {
  // "key" and the "apiKey" object are required (JsonTypeError).
  [[nodiscard]] static ApiKeyCreateResponse fromJson(const Json& object);

  std::string key;
  ApiKeyView apiKey;
};

}  // namespace tessarel
