#pragma once

#include <cstdint>
#include <string>

#include "app/services/records/pending_recording.h"

namespace tessarel {

// The number of a segment's "speaker" value: an integer as it is, another number cut to an integer, a text (null
// counts as empty) the run of digits it ends in, 0 when it ends in none or they overflow; anything else 0.
[[nodiscard]] std::int64_t recordingSpeakerNumber(const Json* speaker);

// The transcript the backend is handed with a recording, as JSON text: {"version": 1, "segments": [{"speaker",
// "text", "start"}], "speakerCount", "durationSec"}. "text" is empty when absent; "start" is the segment's
// "startTime", else its "start", else 0; "speakerCount" counts the distinct speaker numbers.
[[nodiscard]] std::string recordingTranscriptJson(const PendingRecording& entry);

}  // namespace tessarel
