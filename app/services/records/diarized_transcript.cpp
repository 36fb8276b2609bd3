/*
 * Reads a transcript split by speaker from JSON and turns it into timestamped lines, speaker names
 * and the list of speakers that can be named. recordTranscriptText runs the whole path from stored
 * JSON to text and is where a parse failure is caught; the other functions let it through. Labels
 * are passed and returned by value, and a speaker without an entry gets the default "Speaker N",
 * so the renaming functions keep blank names out of the map. A negative id means an unknown
 * speaker, with no palette slot and no place among the speakers to name.
 */
#include "app/services/records/diarized_transcript.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

DiarizedTranscriptSegment DiarizedTranscriptSegment::fromJson(const Json& object) {
  const Json& segment = expectObject(object, "segment");
  DiarizedTranscriptSegment result;
  std::optional<std::int64_t> speaker = readTruncatedInt(segment, "speakerId");
  // "speaker" is read only when "speakerId" gives nothing. With neither, the segment goes to
  // speaker 0, an ordinary speaker that can be named, and not to "Unknown".
  if (!speaker) speaker = readTruncatedInt(segment, "speaker");
  result.speakerId = speaker.value_or(0);
  result.start = readDouble(segment, "start").value_or(0);
  (void)readDouble(segment, "end");
  result.text = readString(segment, "text").value_or("");
  return result;
}

DiarizedTranscript DiarizedTranscript::fromJson(const Json& object) {
  const Json& document = expectObject(object, "transcript");
  (void)readDouble(document, "speakerCount");
  (void)readDouble(document, "durationSec");
  DiarizedTranscript result;
  const Json* segments = readArray(document, "segments");
  // A document without segments is an empty transcript, not an error. A segment that throws,
  // however, ends the whole parse, so no partial transcript comes back.
  if (!segments) return result;
  result.segments.reserve(segments->size());
  for (const Json& segment : *segments) result.segments.push_back(DiarizedTranscriptSegment::fromJson(segment));
  return result;
}

DiarizedTranscript DiarizedTranscript::parse(std::string_view text) { return fromJson(parseJson(text)); }

std::string speakerLabel(std::int64_t speaker, const SpeakerLabels& labels) {
  if (speaker < 0) return "Unknown";
  if (const auto found = labels.find(speaker); found != labels.end() && !found->second.empty()) return found->second;
  return "Speaker " + std::to_string(speaker);
}

std::optional<std::size_t> speakerPaletteSlot(std::int64_t speaker) {
  // The remainder of a negative id could be negative and would become a huge index in the cast.
  // From 0 up the slots repeat: speaker kSpeakerPaletteSize shares slot 0 with speaker 0.
  if (speaker < 0) return std::nullopt;
  return static_cast<std::size_t>(speaker % static_cast<std::int64_t>(kSpeakerPaletteSize));
}

std::string formatTranscriptTimestamp(double seconds) {
  // NaN and infinity have to go before the conversion to an integer, which is undefined for them;
  // like negative starts they read "00:00".
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Past the 64-bit range a start is nonsense; clamp rather than overflow.
  const double whole = std::min(std::floor(seconds), 9.0e15);
  const auto total = static_cast<long long>(whole);
  // 3725.9 seconds is floored to 3725, giving 1 hour, 2 minutes and 5 seconds: "01:02:05". Below
  // an hour the hours are left out, so 59.9 reads "00:59".
  const long long hours = total / 3600;
  const long long minutes = (total % 3600) / 60;
  const long long rest = total % 60;
  char buffer[48];
  if (hours > 0) {
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", hours, minutes, rest);
  } else {
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes, rest);
  }
  return buffer;
}

std::vector<std::int64_t> manageableSpeakers(const DiarizedTranscript& transcript,
                                             std::optional<std::int64_t> speakerCount) {
  // The set drops repeats and sorts: segments of speakers 2, 0, 2 and -1 give 0 and 2.
  std::set<std::int64_t> known;
  for (const auto& segment : transcript.segments) {
    if (segment.speakerId >= 0) known.insert(segment.speakerId);
  }
  std::vector<std::int64_t> speakers(known.begin(), known.end());
  // The count matters only when no segment names a known speaker; a count of 3 then gives 0, 1 and
  // 2.
  if (speakers.empty() && speakerCount && *speakerCount > 0) {
    // A count from the backend is trusted only so far: a dialog of thousands of rows helps nobody.
    const std::int64_t count = std::min<std::int64_t>(*speakerCount, 64);
    for (std::int64_t i = 0; i < count; ++i) speakers.push_back(i);
  }
  return speakers;
}

SpeakerLabels renamedSpeakerLabels(SpeakerLabels labels, std::int64_t speaker, std::string_view name) {
  const std::string_view trimmed = trimText(name);
  if (trimmed.empty()) {
    // A blank name takes the entry out, which brings back the default label.
    labels.erase(speaker);
  } else {
    labels[speaker] = std::string(trimmed);
  }
  return labels;
}

SpeakerLabels managedSpeakerLabels(const std::vector<std::int64_t>& speakers, const std::vector<std::string>& names) {
  // Starts from an empty map, so a speaker left out or given a blank name loses any earlier label.
  // Names pair with speakers by position: speakers 0 and 2 with "Host" and " " give only 0 as
  // "Host".
  SpeakerLabels labels;
  for (std::size_t i = 0; i < speakers.size() && i < names.size(); ++i) {
    const std::string_view trimmed = trimText(names[i]);
    if (!trimmed.empty()) labels[speakers[i]] = std::string(trimmed);
  }
  return labels;
}

std::optional<std::string> recordTranscriptText(const std::optional<std::string>& transcriptJson,
                                                const SpeakerLabels& labels) {
  if (!transcriptJson || transcriptJson->empty()) return std::nullopt;
  DiarizedTranscript transcript;
  try {
    transcript = DiarizedTranscript::parse(*transcriptJson);
  } catch (const std::exception& error) {
    logWarning(std::string(kRecordBundleTranscriptParseLog) + error.what());
    // Text that does not parse is handed back as it is, so the content is kept; none is returned
    // only for a missing or empty input or a transcript without segments.
    return *transcriptJson;
  }
  if (transcript.segments.empty()) return std::nullopt;
  std::string text;
  for (const auto& segment : transcript.segments) {
    // Gives lines such as "[01:02:05] Speaker 1: Hello", the last one ending in a newline too.
    text += "[" + formatTranscriptTimestamp(segment.start) + "] " + speakerLabel(segment.speakerId, labels) + ": " +
            segment.text + "\n";
  }
  return text;
}

}  // namespace tessarel
