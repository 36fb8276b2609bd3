#pragma once

// The golden files of the wire forms: a folder's golden/fixtures/<name>.json holds the inputs, golden/<name>.json
// what the current code makes of them, compared on each run. TESSAREL_UPDATE_GOLDEN=1 rewrites the golden files
// from the current code.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/json/format_error.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/date_time.h"

namespace tessarel::test {

// Within a day of now: a date or id taken from the clock while the test runs.
inline bool isNearNow(std::int64_t micros) {
  const auto now =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  return std::llabs(now - micros) < std::int64_t{86'400'000'000};
}

// Texts that depend on when the test runs (dates that default to now, ids taken from the clock) are replaced, so
// that the files stay the same from one run to the next.
inline Json stable(Json value) {
  if (value.is_structured()) {
    for (auto& element : value) element = stable(std::move(element));
    return value;
  }
  if (!value.is_string()) return value;
  const std::string text = value.get<std::string>();
  if (text.size() == 13 && text.find_first_not_of("0123456789") == std::string::npos &&
      isNearNow(std::stoll(text) * 1000)) {
    return "<clock id>";
  }
  try {
    if (text.size() >= 19 && isNearNow(DateTime::parse(text).microsecondsSinceEpoch())) return "<now>";
  } catch (const std::exception&) {
  }
  return value;
}

inline std::string errorKind(const std::exception& error) {
  if (dynamic_cast<const JsonTypeError*>(&error)) return "JsonTypeError";
  if (dynamic_cast<const DateFormatError*>(&error)) return "DateFormatError";
  if (dynamic_cast<const FormatError*>(&error)) return "FormatError";
  if (dynamic_cast<const std::invalid_argument*>(&error)) return "invalid_argument";
  return "exception";
}

// The value `body` gives, or the error it raises.
inline Json outcome(const std::function<Json()>& body) {
  try {
    return Json{{"json", body()}};
  } catch (const std::exception& error) {
    return Json{{"error", errorKind(error)}, {"message", error.what()}};
  }
}

inline Json dateJson(const DateTime& date) {
  if (isNearNow(date.microsecondsSinceEpoch())) return "<now>";
  return formatDateTimeAsHeld(date) + (date.isUtc() ? "" : " (local)");
}

inline Json readGoldenFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) return Json();
  return Json::parse(in);
}

// The rich fixture with every key null but those the record requires.
inline Json allNull(const Json& fixture) {
  Json object = fixture["rich"];
  if (!object.is_object()) return object;
  for (auto& [key, value] : object.items()) {
    bool kept = false;
    for (const Json& required : fixture["keptInNulls"]) kept = kept || required == key;
    if (!kept) value = nullptr;
  }
  return object;
}

// What `describe` makes of the rich fixture, of it with its keys null, of each variant and of each failure.
template <class Describe>
Json readOnlyGolden(const Json& fixture, Describe describe) {
  Json golden;
  golden["rich"] = outcome([&] { return describe(fixture["rich"]); });
  golden["nulls"] = outcome([&] { return describe(allNull(fixture)); });
  golden["variants"] = Json::array();
  for (const Json& variant : fixture["variants"])
    golden["variants"].push_back(outcome([&] { return describe(variant); }));
  golden["failures"] = Json::array();
  for (const Json& failure : fixture["failures"])
    golden["failures"].push_back(outcome([&] { return describe(failure); }));
  return golden;
}

// A named golden case: what the current code makes of golden/fixtures/<name>.json.
struct GoldenCase {
  std::string name;
  std::function<Json(const Json& fixture)> golden;
};

// The case of a record read by T::fromJson: what `keep` makes of the record read from each input (readOnlyGolden).
template <class T, class Keep>
GoldenCase readCase(std::string name, Keep keep) {
  return {std::move(name), [keep](const Json& fixture) {
            return readOnlyGolden(fixture, [&keep](const Json& object) { return keep(T::fromJson(object)); });
          }};
}

// readCase, and what `keep` makes of a record made by default.
template <class T, class Keep>
GoldenCase decodedCase(std::string name, Keep keep) {
  GoldenCase golden = readCase<T>(std::move(name), keep);
  golden.golden = [read = std::move(golden.golden), keep](const Json& fixture) {
    Json result = read(fixture);
    result["defaults"] = keep(T{});
    return result;
  };
  return golden;
}

inline void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.name; }

inline std::string goldenCaseName(const testing::TestParamInfo<GoldenCase>& info) { return info.param.name; }

// Compares the case's result with golden/<name>.json under `dir`, or rewrites the file on request.
inline void expectGoldenFile(const std::filesystem::path& dir, const GoldenCase& golden) {
  const Json fixture = readGoldenFile(dir / "fixtures" / (golden.name + ".json"));
  const std::string actual = stable(golden.golden(fixture)).dump(1, ' ', false) + "\n";
  const std::filesystem::path path = dir / (golden.name + ".json");
  if (std::getenv("TESSAREL_UPDATE_GOLDEN") != nullptr) std::ofstream(path) << actual;
  std::ifstream in(path);
  ASSERT_TRUE(in) << path << " is missing; run with TESSAREL_UPDATE_GOLDEN=1";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str()) << path;
}

}  // namespace tessarel::test
