#include "app/services/records/pending_recording.h"

#include "platform/json/format_error.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

std::string plainName(const Json& sidecar, std::string_view key) {
  const std::optional<std::string> name = readString(sidecar, key);
  if (!name || !isPlainFileName(*name)) {
    throw FormatError("\"" + std::string(key) + "\" is not the name of a file in the queue");
  }
  return *name;
}

std::int64_t countOf(const Json& sidecar, std::string_view key) { return readTruncatedInt(sidecar, key).value_or(0); }

}  // namespace

std::string PendingRecording::extension() const {
  const std::size_t dot = audioFileName.rfind('.');
  if (dot == std::string::npos) return "m4a";
  return lowerCaseAscii(std::string_view(audioFileName).substr(dot + 1));
}

Json PendingRecording::toSidecar() const {
  Json sidecar = Json::object();
  sidecar["version"] = 1;
  sidecar["uuid"] = uuid;
  sidecar["audioFileName"] = audioFileName;
  sidecar["durationSec"] = durationSec;
  sidecar["segments"] = Json(segments);
  sidecar["createdAtEpoch"] = createdAtEpoch;
  sidecar["attempts"] = attempts;
  sidecar["lastAttemptEpoch"] = lastAttemptEpoch;
  if (lastError) sidecar["lastError"] = *lastError;
  return sidecar;
}

PendingRecording PendingRecording::fromSidecar(const Json& sidecar) {
  expectObject(sidecar, "sidecar");
  PendingRecording entry;
  entry.uuid = plainName(sidecar, "uuid");
  entry.audioFileName = plainName(sidecar, "audioFileName");
  entry.durationSec = countOf(sidecar, "durationSec");
  if (const Json* segments = findValue(sidecar, "segments"); segments && segments->is_array()) {
    for (const Json& segment : *segments) {
      if (segment.is_object()) entry.segments.push_back(segment);
    }
  }
  entry.createdAtEpoch = countOf(sidecar, "createdAtEpoch");
  entry.attempts = countOf(sidecar, "attempts");
  entry.lastAttemptEpoch = countOf(sidecar, "lastAttemptEpoch");
  entry.lastError = readString(sidecar, "lastError");
  return entry;
}

bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string toString(UploadOutcome outcome) {
  switch (outcome) {
    case UploadOutcome::succeeded:
      return "UploadOutcome.succeeded";
    case UploadOutcome::retry:
      return "UploadOutcome.retry";
    case UploadOutcome::notReady:
      return "UploadOutcome.notReady";
    case UploadOutcome::dropped:
      return "UploadOutcome.dropped";
  }
  return "UploadOutcome.retry";
}

}  // namespace tessarel
