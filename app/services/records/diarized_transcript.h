#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/api/records_speaker_labels_api.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// One segment of a delivered record's diarized transcript; a type apart from the live recognition's segment.
struct DiarizedTranscriptSegment {
  std::int64_t speakerId = 0;  // negative: an unknown speaker
  double start = 0;            // seconds from the start of the recording
  std::string text;

  // "speakerId", else "speaker", else 0 (the integer part of a number); "start" 0 when absent; "text" empty when
  // absent; "end" read and dropped. Throws JsonTypeError for a value of the wrong kind.
  [[nodiscard]] static DiarizedTranscriptSegment fromJson(const Json& object);
};

// The backend's diarized transcript of a record, as the client reads it: its segments in spoken order.
struct DiarizedTranscript {
  std::vector<DiarizedTranscriptSegment> segments;

  // "segments" absent or null: none; "speakerCount" and "durationSec" checked and dropped. Throws JsonTypeError
  // when the document, "segments", a segment or one of its values has the wrong kind.
  [[nodiscard]] static DiarizedTranscript fromJson(const Json& object);
  // The record's transcript text decoded (bounded) and read; throws FormatError or JsonTypeError.
  [[nodiscard]] static DiarizedTranscript parse(std::string_view text);
};

inline constexpr const char* kTranscriptSectionParseLog = "[_TranscriptSection] parse error: ";
inline constexpr const char* kTranscriptParseFailedPrefix = "Failed to parse transcript: ";
inline constexpr std::size_t kSpeakerPaletteSize = 8;

// "Unknown" for a negative speaker, its non-empty label, else "Speaker <n>".
[[nodiscard]] std::string speakerLabel(std::int64_t speaker, const SpeakerLabels& labels);
// The speaker's slot in the eight-colour speaker palette (n mod 8); none for an unknown speaker, who is gray.
[[nodiscard]] std::optional<std::size_t> speakerPaletteSlot(std::int64_t speaker);
// MM:SS under an hour, else HH:MM:SS (hours may have more digits), of the whole seconds; a negative or non-finite
// value counts as 0.
[[nodiscard]] std::string formatTranscriptTimestamp(double seconds);

// The speakers the manage dialog offers: the distinct known speakers of the segments, ascending; when there are none,
// 0 to speakerCount - 1; possibly none (no dialog then).
[[nodiscard]] std::vector<std::int64_t> manageableSpeakers(const DiarizedTranscript& transcript,
                                                           std::optional<std::int64_t> speakerCount);
// A copy of `labels` with the speaker's trimmed name set, or its entry removed when the name is blank.
[[nodiscard]] SpeakerLabels renamedSpeakerLabels(SpeakerLabels labels, std::int64_t speaker, std::string_view name);
// The map of the manage dialog alone: each offered speaker with its trimmed, non-blank name (`names` runs parallel
// to `speakers`). Labels of speakers not offered are not carried over.
[[nodiscard]] SpeakerLabels managedSpeakerLabels(const std::vector<std::int64_t>& speakers,
                                                 const std::vector<std::string>& names);

// The transcript as plain text for the bundle: "[MM:SS] <label>: <text>\n" per segment; none without transcript JSON
// or segments. An unreadable transcript is logged as a warning and given raw.
[[nodiscard]] std::optional<std::string> recordTranscriptText(const std::optional<std::string>& transcriptJson,
                                                              const SpeakerLabels& labels);
inline constexpr const char* kRecordBundleTranscriptParseLog = "[RecordBundle] transcript parse error: ";

}  // namespace tessarel
