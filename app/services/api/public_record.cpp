/*
 * Decodes a publicly shared voice record and its audio file through two constexpr field tables.
 * The record's table hands a nested audio object to the audio type, and both tables also check
 * some keys whose values are not kept, so a wrong type there still fails the decoding.
 */
#include "app/services/api/public_record.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// "contentType" and "size" are checked, not kept.
constexpr auto kAudioFields = recordFields(checked("contentType", text), checked("size", truncatedInteger),
                                           field("name", &PublicRecordAudio::name, text),
                                           field("signedUrl", &PublicRecordAudio::signedUrl, text));

// "updatedAt" and "status" are checked, not kept; an "audio" that is no object is none.
constexpr auto kRecordFields = recordFields(
    checked("updatedAt", lenientDateText), checked("status", text), field("id", &PublicRecord::id, text),
    field("title", &PublicRecord::title, text.orElse(PublicRecord::kDefaultTitle)),
    field("createdAt", &PublicRecord::createdAt, lenientDateText), field("summary", &PublicRecord::summary, text),
    field("mindmap", &PublicRecord::mindmap, text), field("transcriptJson", &PublicRecord::transcriptJson, text),
    field("speakerCount", &PublicRecord::speakerCount, truncatedInteger),
    field("durationSec", &PublicRecord::durationSec, number),
    field("audio", &PublicRecord::audio, nestedIfObject<PublicRecordAudio>));

}  // namespace

// The signed URL is kept exactly as text; nothing here parses or shortens it.
PublicRecordAudio PublicRecordAudio::fromJson(const Json& object) {
  PublicRecordAudio audio;
  readFields<kAudioFields>(audio, expectObject(object, "PublicRecordAudio"));
  return audio;
}

// Decoding starts from the member defaults and fills in what the table reads. A "speakerCount" of
// 2.9 becomes 2, while "durationSec" keeps its fraction.
PublicRecord PublicRecord::fromJson(const Json& object) {
  PublicRecord record;
  readFields<kRecordFields>(record, expectObject(object, "PublicRecord"));
  return record;
}

}  // namespace tessarel
