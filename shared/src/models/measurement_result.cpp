#include "shared/src/models/measurement_result.h"

#include <atomic>
#include <chrono>

#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

std::atomic<std::int64_t> lastClockId{0};

// The agent's headline quantity: the largest dimension it measured.
struct Headline {
  const char* key;
  const char* type;
  const char* unit;
};
constexpr Headline kHeadlines[] = {
    {"volume", "3d_object", "m³"}, {"area", "2d_surface", "m²"}, {"width", "linear", "m"}};

}  // namespace

std::string nextClockId() {
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::int64_t last = lastClockId.load();
  std::int64_t next = 0;
  do {
    next = now > last ? now : last + 1;
  } while (!lastClockId.compare_exchange_weak(last, next));
  return std::to_string(next);
}

MeasurementResult MeasurementResult::fromJson(const Json& object) {
  expectObject(object, "MeasurementResult");
  MeasurementResult result;
  const auto type = readString(object, "type");
  if (object.contains("name") && object.contains("explanation")) {
    result.type = type.value_or("unknown");
    result.unit = "m";
    for (const Headline& headline : kHeadlines) {
      if (const auto value = readDouble(object, headline.key)) {
        result.type = type.value_or(headline.type);
        result.value = *value;
        result.unit = headline.unit;
        break;
      }
    }
    result.description = readString(object, "name").value_or("");
  } else {
    result.type = type.value_or("linear");
    result.description = readString(object, "description").value_or("");
    result.value = readDouble(object, "value").value_or(0);
    result.unit = readString(object, "unit").value_or("cm");
  }
  result.id = readString(object, "id");
  if (!result.id) result.id = nextClockId();
  result.confidence = readTruncatedInt(object, "confidence");
  result.name = readString(object, "name");
  result.explanation = readString(object, "explanation");
  result.width = readDouble(object, "width");
  result.height = readDouble(object, "height");
  result.depth = readDouble(object, "depth");
  result.area = readDouble(object, "area");
  result.volume = readDouble(object, "volume");
  result.perimeter = readDouble(object, "perimeter");
  if (const Json* lengths = readArray(object, "edgeLengths")) {
    std::vector<double> values;
    values.reserve(lengths->size());
    for (const Json& length : *lengths) {
      if (!length.is_number()) throw JsonTypeError("edgeLengths", "number", jsonTypeName(length));
      values.push_back(*asDouble(length, "edgeLengths"));
    }
    result.edgeLengths = std::move(values);
  }
  result.createdAt = readDateField(object, "createdAt");
  result.updatedAt = readDateField(object, "updatedAt");
  result.deletedAt = readDateField(object, "deletedAt");
  return result;
}

Json MeasurementResult::toJson() const {
  Json object = {{"type", type}, {"description", description}, {"value", value}, {"unit", unit}};
  putIfSet(object, "confidence", confidence);
  putIfSet(object, "name", name);
  putIfSet(object, "width", width);
  putIfSet(object, "height", height);
  putIfSet(object, "depth", depth);
  putIfSet(object, "area", area);
  putIfSet(object, "volume", volume);
  putIfSet(object, "perimeter", perimeter);
  putIfSet(object, "edgeLengths", edgeLengths);
  putIfSet(object, "explanation", explanation);
  writeDateAsHeld(object, "createdAt", createdAt);
  writeDateAsHeld(object, "updatedAt", updatedAt);
  writeDateAsHeld(object, "deletedAt", deletedAt);
  return object;
}

FieldMap MeasurementResult::toMap() const {
  FieldMap map{{"id", fieldValue(id)}, {"type", type}, {"description", description}, {"value", value}, {"unit", unit}};
  const auto add = [&map](const char* key, const auto& field) {
    if (field) map.emplace_back(key, *field);
  };
  add("confidence", confidence);
  add("name", name);
  add("width", width);
  add("height", height);
  add("depth", depth);
  add("area", area);
  add("volume", volume);
  add("explanation", explanation);
  add("createdAt", createdAt);
  add("updatedAt", updatedAt);
  add("deletedAt", deletedAt);
  return map;
}

}  // namespace tessarel
