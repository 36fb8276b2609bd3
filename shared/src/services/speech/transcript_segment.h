#pragma once

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// One line of live speech recognition: what the recogniser heard, who said it and when. Immutable value; the
// recording's state, its crash draft and the queue of unsent recordings keep it in its map form.
struct TranscriptSegment {
  std::string text;
  // "Speaker 1", ...
  std::string speaker;
  // Seconds from the start of the recording.
  double startTime = 0;
  // A provisional result that a later one may replace.
  bool isPartial = false;

  // The map form {"text", "speaker", "startTime", "isPartial"}: "startTime" may be any number and "isPartial" is
  // false when absent. A missing or mistyped "text", "speaker" or "startTime" (or a mistyped "isPartial") throws
  // JsonTypeError naming the field; the caller decides what a failed read means.
  [[nodiscard]] static TranscriptSegment fromMap(const Json& map);
  // The four fields in that order, "startTime" always a real number.
  [[nodiscard]] Json toMap() const;
  // The same line as a final result.
  [[nodiscard]] TranscriptSegment finalCopy() const;

  bool operator==(const TranscriptSegment&) const = default;
};

}  // namespace tessarel
