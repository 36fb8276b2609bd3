#include "app/services/api/public_record.h"

#include "app/services/api/api_wire_readers.h"

namespace tessarel {

PublicRecordAudio PublicRecordAudio::fromJson(const Json& object) {
  expectObject(object, "PublicRecordAudio");
  (void)readString(object, "contentType");
  (void)readTruncatedInt(object, "size");
  return PublicRecordAudio{readString(object, "name").value_or(""), readString(object, "signedUrl").value_or("")};
}

PublicRecord PublicRecord::fromJson(const Json& object) {
  expectObject(object, "PublicRecord");
  (void)readLenientDate(object, "updatedAt");
  (void)readString(object, "status");
  const Json* audio = findValue(object, "audio");
  return PublicRecord{
      .id = readString(object, "id").value_or(""),
      .title = readString(object, "title").value_or(kDefaultTitle),
      .createdAt = readLenientDate(object, "createdAt"),
      .summary = readString(object, "summary").value_or(""),
      .mindmap = readString(object, "mindmap").value_or(""),
      .transcriptJson = readString(object, "transcriptJson").value_or(""),
      .speakerCount = readTruncatedInt(object, "speakerCount").value_or(0),
      .durationSec = readDouble(object, "durationSec").value_or(0),
      .audio = audio && audio->is_object() ? std::optional(PublicRecordAudio::fromJson(*audio)) : std::nullopt,
  };
}

}  // namespace tessarel
