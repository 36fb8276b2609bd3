#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// One recording in the queue of unsent recordings: its audio file and what its JSON sidecar says. Immutable value.
struct PendingRecording {
  std::string uuid;
  // The audio file inside the queue's directory: the uuid and the audio's extension with its dot.
  std::string audioFileName;
  // Whole seconds; 0 when none was measured.
  std::int64_t durationSec = 0;
  // Final speech segments in their map form.
  std::vector<Json> segments;
  // When it was queued (or the file's last change, for adopted audio), in seconds since the epoch.
  std::int64_t createdAtEpoch = 0;
  // Failed delivery attempts so far, and when the last one failed (0 for none).
  std::int64_t attempts = 0;
  std::int64_t lastAttemptEpoch = 0;
  std::optional<std::string> lastError;

  // The audio file name after its last ".", in lower case; "m4a" when it has no ".".
  [[nodiscard]] std::string extension() const;

  // The sidecar: "version" 1, "uuid", "audioFileName", "durationSec", "segments", "createdAtEpoch", "attempts",
  // "lastAttemptEpoch", then "lastError" when there is one.
  [[nodiscard]] Json toSidecar() const;
  // Reads a sidecar: "uuid" and "audioFileName" must be plain file names; "segments" keeps its elements that are
  // objects (a value that is no list gives none); the counts take any number, cut to an integer, 0 when absent;
  // "version" is not looked at. Throws FormatError (a JsonTypeError for a mistyped field) otherwise.
  [[nodiscard]] static PendingRecording fromSidecar(const Json& sidecar);

  bool operator==(const PendingRecording&) const = default;
};

// A name that can only mean a file directly inside one directory: not empty, not "." or "..", and without "/",
// "\" or NUL. The queue's files are named from sidecars, so nothing else is ever opened or deleted.
[[nodiscard]] bool isPlainFileName(std::string_view name);

// What one delivery attempt came to.
enum class UploadOutcome {
  succeeded,  // the backend took the recording; it left the queue
  retry,      // it failed and stays, to be tried again
  notReady,   // nobody is signed in; it stays untouched
  dropped,    // its audio had vanished; its sidecar was removed and nothing was delivered
};

// "UploadOutcome.succeeded", ...
[[nodiscard]] std::string toString(UploadOutcome outcome);

}  // namespace tessarel
