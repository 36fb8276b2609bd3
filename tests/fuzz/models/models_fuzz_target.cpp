// Every decoder of the records and their helpers over one input. Decoders may only fail with exceptions
// derived from std::exception; anything else, or a crash, ends the run.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "shared/src/models/annotation.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/models/measurement_ref.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/product.h"
#include "shared/src/models/role.h"
#include "shared/src/models/usage.h"
#include "shared/src/utils/number_text.h"

namespace {

using tessarel::Json;

template <class Body>
void guarded(Body body) {
  try {
    body();
  } catch (const std::exception&) {
  }
}

// Touches every output form of a decoded record.
void exerciseRecord(const tessarel::BaseModel& record) {
  (void)record.toJson().dump();
  for (const auto& [key, value] : record.toMap()) (void)record[key];
  (void)record["missing"];
}

void exerciseJson(const Json& json) {
  guarded([&] { exerciseRecord(tessarel::Product::fromJson(json)); });
  guarded([&] { exerciseRecord(tessarel::Usage::fromJson(json)); });
  guarded([&] { (void)tessarel::MeasurementRef::fromJson(json).toJson().dump(); });
  guarded([&] {
    const auto citation = tessarel::LineItemCitation::fromJson(json);
    (void)citation.toJson().dump();
    (void)citation.hasExternalTarget();
  });
  guarded([&] {
    const auto annotation = tessarel::Annotation::fromJson(json);
    exerciseRecord(*annotation);
    (void)annotation->toAIAnalysisFormat().dump();
    (void)annotation->toAbsoluteCoordinates({640, 480});
  });
  guarded([&] {
    tessarel::Product product("p");
    product.updateFromJson(json);
    exerciseRecord(product);
  });
  (void)tessarel::CostType::maybeFromJson(json);
  guarded([&] { (void)tessarel::CostType::fromJson(json); });
}

void exerciseText(std::string_view text) {
  guarded([&] { (void)tessarel::DateTime::parse(text).toIso8601Utc(); });
  guarded([&] { (void)tessarel::LineItemCitation::fromDeepLink(text, text); });
  (void)tessarel::ProcessingStatus::fromString(text);
  (void)tessarel::Role::fromString(text);
  (void)tessarel::LineItemType::fromString(text);
  (void)tessarel::parseDecimalInt(text);
  (void)tessarel::parseDecimalDouble(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exerciseText(std::string_view(reinterpret_cast<const char*>(data), size));
  const Json json = Json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return 0;
  exerciseJson(json);
  // Records usually arrive nested in lists of their parents.
  if (json.is_array()) {
    for (const Json& element : json) exerciseJson(element);
  }
  return 0;
}
