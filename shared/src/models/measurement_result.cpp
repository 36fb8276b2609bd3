/*
 * Builds a measurement from either of two JSON forms and writes it back as JSON or a map. fromJson
 * first works out the headline quantity by hand, then lets the field table read the rest. The
 * table marks the headline fields as not read, so the second step leaves the first one's result
 * alone. Records without an id get one from a counter shared by the whole process.
 */
#include "shared/src/models/measurement_result.h"

#include <atomic>
#include <chrono>

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// Shared by all threads; it holds the last id issued and only grows.
std::atomic<std::int64_t> lastClockId{0};

// The agent's headline quantity: the largest dimension it measured.
struct Headline {
  const char* key;
  const char* type;
  const char* unit;
};
// In order of precedence: the search in fromJson stops at the first key that has a value, so
// moving a row changes which quantity wins.
constexpr Headline kHeadlines[] = {
    {"volume", "3d_object", "m³"}, {"area", "2d_surface", "m²"}, {"width", "linear", "m"}};

// The headline quantity (type, description, value, unit) depends on the form the object is in, so fromJson reads it
// itself. The JSON form has no id, status or error message and its dates are written in their own zone; the map
// holds only the set fields after the headline, and no perimeter or edge lengths.
constexpr FieldOptions kMappedWhenSet{.map = InMap::whenSet};
constexpr FieldOptions kDate{.map = InMap::whenSet, .merge = Merge::never};
constexpr auto kMeasurementResultFields = recordFields(
    field("id", &MeasurementResult::id, text.orElse(nextClockId), {.write = Write::never, .merge = Merge::never}),
    field("type", &MeasurementResult::type, text, {.read = false}),
    field("description", &MeasurementResult::description, text, {.read = false}),
    field("value", &MeasurementResult::value, number, {.read = false}),
    field("unit", &MeasurementResult::unit, text, {.read = false}),
    field("confidence", &MeasurementResult::confidence, truncatedInteger, kMappedWhenSet),
    field("name", &MeasurementResult::name, text, kMappedWhenSet),
    field("width", &MeasurementResult::width, number, kMappedWhenSet),
    field("height", &MeasurementResult::height, number, kMappedWhenSet),
    field("depth", &MeasurementResult::depth, number, kMappedWhenSet),
    field("area", &MeasurementResult::area, number, kMappedWhenSet),
    field("volume", &MeasurementResult::volume, number, kMappedWhenSet),
    field("perimeter", &MeasurementResult::perimeter, number, {.map = InMap::never}),
    field("edgeLengths", &MeasurementResult::edgeLengths, numberList, {.map = InMap::never}),
    field("explanation", &MeasurementResult::explanation, text, kMappedWhenSet),
    field("createdAt", &MeasurementResult::createdAt, dateAsHeld, kDate),
    field("updatedAt", &MeasurementResult::updatedAt, dateAsHeld, kDate),
    field("deletedAt", &MeasurementResult::deletedAt, dateAsHeld, kDate));

}  // namespace

// Takes the later of the clock and the last id plus one. With 1000 issued last, a clock at 1000
// gives 1001 and one at 1005 gives 1005; a clock set back still gives a new, higher id.
std::string nextClockId() {
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::int64_t last = lastClockId.load();
  std::int64_t next = 0;
  // A failed exchange loads the current value into `last`, so the next round works from the id
  // another thread has just issued.
  do {
    next = now > last ? now : last + 1;
  } while (!lastClockId.compare_exchange_weak(last, next));
  return std::to_string(next);
}

MeasurementResult MeasurementResult::fromJson(const Json& object) {
  expectObject(object, "MeasurementResult");
  MeasurementResult result;
  const auto type = readString(object, "type");
  // The presence of both keys decides the form; their values are read later.
  if (object.contains("name") && object.contains("explanation")) {
    // These stand, with the value 0, when the object has no volume, area or width.
    result.type = type.value_or("unknown");
    result.unit = "m";
    for (const Headline& headline : kHeadlines) {
      if (const auto value = readFiniteDouble(object, headline.key)) {
        // A type sent with the object wins over the headline's own. Without one, an area of 2.5
        // and a width of 1.2 give "2d_surface", 2.5 and "m²", and the width is still read into its
        // own member below.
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
    result.value = readFiniteDouble(object, "value").value_or(0);
    result.unit = readString(object, "unit").value_or("cm");
  }
  // Reads the remaining members in both forms, among them the name and the dimensions the headline
  // was taken from.
  readFields<kMeasurementResultFields>(result, object);
  return result;
}

// A result with both a name and an explanation writes both keys, so fromJson takes the agent
// branch when it reads that JSON again.
Json MeasurementResult::toJson() const { return writeFields<kMeasurementResultFields>(*this); }

FieldMap MeasurementResult::toMap() const { return mapFields<kMeasurementResultFields>(*this); }

}  // namespace tessarel
