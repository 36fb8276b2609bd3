/*
 * Turns the JSON of API keys into typed records by way of two constexpr field tables. A record
 * starts with its default values, expectObject checks the input, and readFields then fills the
 * members from the matching table. The record for a newly created key nests the listed record, and
 * the status passes through apiKeyStatusFromWire, so both records depend on the tables above them.
 */
#include "app/services/api/api_key_view.h"

#include <array>

#include "shared/src/models/record_fields.h"

namespace tessarel {
namespace {

// Matching is exact: "active" gives ApiKeyStatus::active, while "Active" matches no row and ends
// as unknown. A status added to the enum needs a row here and a case in toString.
constexpr std::array<std::pair<std::string_view, ApiKeyStatus>, 3> kWireStatuses{{
    {"active", ApiKeyStatus::active},
    {"revoked", ApiKeyStatus::revoked},
    {"expired", ApiKeyStatus::expired},
}};

// Read only: the status is never written back.
constexpr auto kStatus = wireValue<ApiKeyStatus, apiKeyStatusFromWire, nullptr>.orFallback();

// "revokedAt" is checked, not kept.
constexpr auto kViewFields = recordFields(
    checked("revokedAt", nonEmptyDate), field("keyId", &ApiKeyView::keyId, text, {.required = true}),
    field("prefix", &ApiKeyView::prefix, text, {.required = true}),
    field("name", &ApiKeyView::name, text, {.required = true}), field("scopes", &ApiKeyView::scopes, textEntries),
    field("createdAt", &ApiKeyView::createdAt, nonEmptyDate, {.required = true}),
    field("expiresAt", &ApiKeyView::expiresAt, nonEmptyDate, {.required = true}),
    field("status", &ApiKeyView::status, kStatus), field("lastUsedAt", &ApiKeyView::lastUsedAt, nonEmptyDate));

constexpr auto kCreateFields =
    recordFields(field("key", &ApiKeyCreateResponse::key, text, {.required = true}),
                 field("apiKey", &ApiKeyCreateResponse::apiKey, nested<ApiKeyView>, {.required = true}));

}  // namespace

ApiKeyStatus apiKeyStatusFromWire(std::optional<std::string_view> wire) {
  for (const auto& [text, status] : kWireStatuses) {
    // An empty optional compares unequal to each text, so a missing status needs no check of its
    // own.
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
      // Leaves the switch for the shared return below, which also covers a value outside the
      // enumerators.
      break;
  }
  return "ApiKeyStatus.unknown";
}

ApiKeyView ApiKeyView::fromJson(const Json& object) {
  ApiKeyView view;
  readFields<kViewFields>(view, expectObject(object, "ApiKeyView"));
  return view;
}

ApiKeyCreateResponse ApiKeyCreateResponse::fromJson(const Json& object) {
  ApiKeyCreateResponse response;
  readFields<kCreateFields>(response, expectObject(object, "ApiKeyCreateResponse"));
  return response;
}

}  // namespace tessarel
