#include "app/services/api/api_key_view.h"

#include <array>

#include "app/services/api/api_wire_readers.h"

namespace tessarel {
namespace {

constexpr std::array<std::pair<std::string_view, ApiKeyStatus>, 3> kWireStatuses{{
    {"active", ApiKeyStatus::active},
    {"revoked", ApiKeyStatus::revoked},
    {"expired", ApiKeyStatus::expired},
}};

}  // namespace

ApiKeyStatus apiKeyStatusFromWire(std::optional<std::string_view> wire) {
  for (const auto& [text, status] : kWireStatuses) {
    if (wire == text) return status;
  }
  return ApiKeyStatus::unknown;
}

std::string toString(ApiKeyStatus status) {
  switch (status) {
    case ApiKeyStatus::active:
      return "ApiKeyStatus.active";
    case ApiKeyStatus::revoked:
      return "ApiKeyStatus.revoked";
    case ApiKeyStatus::expired:
      return "ApiKeyStatus.expired";
    case ApiKeyStatus::unknown:
      break;
  }
  return "ApiKeyStatus.unknown";
}

ApiKeyView ApiKeyView::fromJson(const Json& object) {
  expectObject(object, "ApiKeyView");
  (void)readStrictDate(object, "revokedAt");
  return ApiKeyView{
      .keyId = requireString(object, "keyId"),
      .prefix = requireString(object, "prefix"),
      .name = requireString(object, "name"),
      .scopes = readStringEntries(object, "scopes").value_or(std::vector<std::string>{}),
      .createdAt = requireStrictDate(object, "createdAt"),
      .expiresAt = requireStrictDate(object, "expiresAt"),
      .status = apiKeyStatusFromWire(readString(object, "status")),
      .lastUsedAt = readStrictDate(object, "lastUsedAt"),
  };
}

ApiKeyCreateResponse ApiKeyCreateResponse::fromJson(const Json& object) {
  expectObject(object, "ApiKeyCreateResponse");
  return ApiKeyCreateResponse{requireString(object, "key"), ApiKeyView::fromJson(requireObject(object, "apiKey"))};
}

}  // namespace tessarel
