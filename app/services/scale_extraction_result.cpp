/*
 * Decodes the scale answer through constant field tables: readFields applies kFields to the
 * object, filling the members bound with field and only checking the types of those marked
 * checked.
 */
#include "app/services/scale_extraction_result.h"

#include "platform/json/json_rules.h"

namespace tessarel {

namespace {

// "page_size_mm", read for its types alone.
struct PageSizeMillimetres {
  [[nodiscard]] static PageSizeMillimetres fromJson(const Json& object);
};

constexpr auto kPageSizeFields = recordFields(checked("width", number), checked("height", number));

// The returned value carries no data; the call matters for the error that a wrongly typed width or
// height raises.
PageSizeMillimetres PageSizeMillimetres::fromJson(const Json& object) {
  PageSizeMillimetres size;
  readFields<kPageSizeFields>(size, object);
  return size;
}

constexpr auto kFields =
    recordFields(field("scale_denominator", &ScaleExtractionResult::scaleDenominator, number),
                 field("paper_format", &ScaleExtractionResult::paperFormat, text.orElse("Unknown")),
                 field("description", &ScaleExtractionResult::description, text), checked("scale_string", text),
                 checked("confidence", number), checked("page_size_mm", nested<PageSizeMillimetres>));

}  // namespace

ScaleExtractionResult ScaleExtractionResult::fromJson(const Json& object) {
  ScaleExtractionResult result;
  // The object check comes first, so a non-object is reported under this type's name before a
  // field is read.
  readFields<kFields>(result, expectObject(object, "ScaleExtractionResult"));
  return result;
}

}  // namespace tessarel
