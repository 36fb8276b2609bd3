/*
 * Reads and writes logo records, refusing input that is null or lacks an id with messages that say
 * so before the field table is applied.
 */
#include "shared/src/models/brand_logo.h"

#include "platform/json/format_error.h"
#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

constexpr auto kBrandLogoFields =
    recordFields(field("id", &BrandLogo::id, text, {.required = true}), field("name", &BrandLogo::name, text),
                 field("imageUrl", &BrandLogo::imageUrl, text));

}  // namespace

BrandLogo BrandLogo::fromJson(const Json& object) {
  // This must precede the object check, which would otherwise report null as a wrong type instead
  // of a FormatError.
  if (object.is_null()) throw FormatError("BrandLogo JSON cannot be null");
  expectObject(object, "BrandLogo");
  // Checked ahead of the table so that the error can carry an excerpt of the received JSON.
  if (!findValue(object, "id")) {
    throw FormatError("BrandLogo id cannot be null. Received JSON: " + excerptOfValue(object));
  }
  BrandLogo logo;
  readFields<kBrandLogoFields>(logo, object);
  return logo;
}

Json BrandLogo::toJson() const { return writeFields<kBrandLogoFields>(*this); }

}  // namespace tessarel
