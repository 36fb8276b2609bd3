/*
 * Turns a pending recording's segments into the transcript's JSON text. Each segment gives one
 * line in the same order, with defaults for fields that are missing or of the wrong type, and the
 * distinct speaker numbers are counted along the way.
 */
#include "app/services/records/recording_transcript.h"

#include <cmath>
#include <limits>
#include <set>

namespace tessarel {
namespace {

const Json* numberUnder(const Json& segment, const char* key) {
  const Json* value = findValue(segment, key);
  return value && value->is_number() ? value : nullptr;
}

}  // namespace

// Takes a number, or a string that ends in digits: "Speaker 12" gives 12. Anything else, a missing
// speaker included, gives 0.
std::int64_t recordingSpeakerNumber(const Json* speaker) {
  if (speaker && speaker->is_number_integer()) {
    // Clamped because an unsigned value above the signed maximum would turn negative in the cast.
    return speaker->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                               speaker->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                                         : speaker->get<std::int64_t>();
  }
  if (speaker && speaker->is_number_float()) {
    const double value = std::trunc(speaker->get<double>());
    // Checked before the cast, which is undefined for a double out of range; the bounds lie just
    // inside the 64-bit limits. 2.7 has become 2 by now.
    const bool fits = std::isfinite(value) && value >= -9.2e18 && value <= 9.2e18;
    return fits ? static_cast<std::int64_t>(value) : 0;
  }
  if (speaker && !speaker->is_string()) return 0;
  const std::string text = speaker ? speaker->get<std::string>() : std::string();
  // Walks back over the trailing digits only, so "a1b23" gives 23.
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  if (start == text.size()) return 0;
  std::int64_t number = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, so the number never overflows. Text that is too large gives 0,
    // where an integer is clamped.
    if (number > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return 0;
    number = number * 10 + digit;
  }
  return number;
}

std::string recordingTranscriptJson(const PendingRecording& entry) {
  Json segments = Json::array();
  std::set<std::int64_t> speakers;
  for (const Json& segment : entry.segments) {
    const std::int64_t speaker = recordingSpeakerNumber(findValue(segment, "speaker"));
    // Speakers that could not be read share the number 0 and count as one speaker.
    speakers.insert(speaker);
    const Json* text = findValue(segment, "text");
    const Json* start = numberUnder(segment, "startTime");
    // Also used when "startTime" is there but is not a number.
    if (!start) start = numberUnder(segment, "start");
    Json line = Json::object();
    line["speaker"] = speaker;
    line["text"] = text && text->is_string() ? *text : Json("");
    line["start"] = start ? *start : Json(0);
    segments.push_back(std::move(line));
  }
  Json transcript = Json::object();
  transcript["version"] = 1;
  transcript["segments"] = std::move(segments);
  transcript["speakerCount"] = speakers.size();
  transcript["durationSec"] = entry.durationSec;
  return transcript.dump();
}

}  // namespace tessarel
