/*
 * Builds the JSON bodies of export requests from an assessment id and the choices that are set.
 * Fergus, QuickBooks and MYOB choices go into a nested "overrides" object, while Xero's stand
 * beside the assessment id. Fergus ids are sent as numbers, the other choices as text.
 */
#include "shared/src/models/integrations/export_request.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace tessarel {

namespace {

using OptionalText = const std::optional<std::string>*;

// The whole text as a signed 64-bit integer, else 0.
std::int64_t exportIdNumber(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Both tests are needed: "12a" parses as 12 but stops early, so it gives 0, as do "", " 12",
  // "+12" and a number too large for 64 bits.
  return error == std::errc() && stop == end ? value : 0;
}

Json textOverrides(std::initializer_list<std::pair<const char*, OptionalText>> entries) {
  Json overrides = Json::object();
  for (const auto& [key, value] : entries) {
    // Unset choices are left out, but one set to an empty text is still sent.
    if (*value) overrides[key] = **value;
  }
  return overrides;
}

Json withOverrides(const std::string& assessmentId, Json overrides) {
  Json body{{"assessmentId", assessmentId}};
  // With nothing chosen the key is absent, rather than sent as an empty object.
  if (!overrides.empty()) body["overrides"] = std::move(overrides);
  return body;
}

}  // namespace

Json FergusExportRequest::toJson() const {
  Json overrides = Json::object();
  for (const auto& [key, value] : {std::pair{"customerId", &customerId}, {"siteId", &siteId}, {"jobId", &jobId}}) {
    // A set id is sent even when its text is not a number; it then goes out as 0.
    if (*value) overrides[key] = exportIdNumber(**value);
  }
  return withOverrides(assessmentId(), std::move(overrides));
}

Json XeroExportRequest::toJson() const {
  Json body{{"assessmentId", assessmentId()}};
  const Json chosen = textOverrides({{"contactId", &contactId}, {"accountCode", &accountCode}, {"taxType", &taxType}});
  // None of the three keys is "assessmentId", so the copy cannot replace it. With only a tax type
  // set, the body has two keys.
  for (const auto& [key, value] : chosen.items()) body[key] = value;
  return body;
}

Json QuickBooksExportRequest::toJson() const {
  return withOverrides(
      assessmentId(),
      textOverrides(
          {{"customerId", &customerId}, {"itemId", &itemId}, {"taxCodeRef", &taxCodeRef}, {"groupBy", &groupBy}}));
}

Json MyobExportRequest::toJson() const {
  return withOverrides(assessmentId(), textOverrides({{"customerUid", &customerUid},
                                                      {"accountUid", &accountUid},
                                                      {"taxCodeUid", &taxCodeUid},
                                                      {"groupBy", &groupBy}}));
}

}  // namespace tessarel
