#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The audio file of a publicly shared voice record.
struct PublicRecordAudio {
  // "name" and "signedUrl" default to ""; "contentType" (text) and "size" (number) are checked but not kept.
  [[nodiscard]] static PublicRecordAudio fromJson(const Json& object);

  std::string name;
  // Issued by the backend for playback; its query is a credential.
  std::string signedUrl;

  bool operator==(const PublicRecordAudio&) const = default;
};

// A voice record as the public record page shows it.
struct PublicRecord {
  static constexpr const char* kDefaultTitle = "Voice Recording";

  // Texts default to "" (the title to kDefaultTitle when absent or null); the dates are parsed leniently, so an
  // unparsable one is none; "speakerCount" is any number truncated; "audio" is decoded only when it is an object.
  // JsonTypeError for a wrongly typed value or a non-object.
  [[nodiscard]] static PublicRecord fromJson(const Json& object);

  std::string id;
  std::string title = kDefaultTitle;
  std::optional<DateTime> createdAt;
  std::string summary;
  std::string mindmap;
  std::string transcriptJson;
  std::int64_t speakerCount = 0;
  double durationSec = 0;
  std::optional<PublicRecordAudio> audio;

  bool operator==(const PublicRecord&) const = default;
};

}  // namespace tessarel
