#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// A task linked to a diary entry. A member that is missing or no string reads as "".
struct DailyLogLineItemRef {
  std::string id;
  std::string name;

  // The name, or "Untitled task" when it is blank: an id means nothing to a reader.
  [[nodiscard]] std::string label() const;
  [[nodiscard]] static DailyLogLineItemRef fromJson(const tessarel::Json& object);
};

// One entry of a project's site diary, read-only in the client. Read leniently, so that a diary shows whatever the
// server left out: a member of the wrong JSON type reads as its empty value (or none); a "loggedAt" that is missing
// or no ISO-8601 text reads as the local time of decoding. Only a file element that AssessmentFile refuses fails the
// read.
struct CadixDailyLog {
  std::string id;
  tessarel::DateTime loggedAt;
  std::string summary;
  std::string weather;
  std::string labourSummary;
  double percentComplete = 0;
  std::vector<DailyLogLineItemRef> lineItems;
  std::vector<tessarel::AssessmentFile> files;
  std::optional<double> windSpeedKmh;
  std::optional<double> rainfallMm;
  std::optional<std::string> groundCondition;
  std::optional<double> tempMinC;
  std::optional<double> tempMaxC;

  // A weather text or any of the five weather values; the labour summary does not count.
  [[nodiscard]] bool hasWeather() const;
  [[nodiscard]] std::vector<std::string> lineItemIds() const;
  [[nodiscard]] std::vector<std::string> fileIds() const;

  [[nodiscard]] static CadixDailyLog fromJson(const tessarel::Json& object);
};

// The entries of a list reply, latest instant first (UTC and local values compare by instant): the object elements
// of an array; an empty body, another JSON value or another element gives nothing.
[[nodiscard]] std::vector<CadixDailyLog> dailyLogsFromReply(const tessarel::Json& reply);

// "Thu 5 Mar 2026": the local calendar day of the instant, whether it was read in UTC or not, so that an entry
// written for a local day is labelled by that day wherever the server stored it.
[[nodiscard]] std::string formatDiaryDay(const tessarel::DateTime& value);
// The same instant's wall time moved by whole calendar days, as a local value: a step across a daylight-saving
// change keeps the time of day rather than 24 hours.
[[nodiscard]] tessarel::DateTime shiftDiaryDay(const tessarel::DateTime& value, int days);
// Local midnight of the current local date on the Clock.
[[nodiscard]] tessarel::DateTime diaryToday();

// "38% COMPLETE": the nearest whole number, halves away from zero.
[[nodiscard]] std::string diaryPercentLabel(double percent);
// The share of a progress bar's track that `percent` fills, 0..1.
[[nodiscard]] double diaryPercentFill(double percent);
// "1 FILE", "3 FILES".
[[nodiscard]] std::string diaryFileCountLabel(std::size_t count);
// The names of the files, one per line; a file without a name reads "Unnamed file".
[[nodiscard]] std::string diaryFileNames(const std::vector<tessarel::AssessmentFile>& files);
// "13 km/h" for 12.5; "—" when none.
[[nodiscard]] std::string diaryWindText(const std::optional<double>& kmh);
// "12 mm", "0.4 mm"; "—" when none.
[[nodiscard]] std::string diaryRainText(const std::optional<double>& mm);

}  // namespace cadix
