/*
 * Turns a draft into JSON text and back, lifts version 1 text to the current form and checks where
 * a draft's paths lead. Migration yields text, not a draft, so its result still has to go through
 * parse, which decides whether the draft is complete. parse does not look at where the paths lead:
 * a caller must ask pathsInside before acting on them.
 */
#include "app/services/records/voice_recording_draft.h"

#include <cmath>

#include "app/services/records/voice_recording_capture.h"
#include "platform/json/format_error.h"

namespace tessarel {
namespace {

std::int64_t draftWholeNumber(const Json& object, const char* key) {
  const Json* value = findValue(object, key);
  if (!value || !value->is_number()) return 0;
  // Cuts towards zero: 12.9 gives 12 and -1.5 gives -1.
  return static_cast<std::int64_t>(std::trunc(value->get<double>()));
}

bool draftFileDirectlyIn(const std::string& path, const std::filesystem::path& directory) {
  const std::filesystem::path file(path);
  const std::filesystem::path name = file.filename();
  // A path ending in a slash has an empty file name, and "." and ".." name folders, so none of
  // these is a file.
  if (!file.is_absolute() || name.empty() || name == "." || name == "..") return false;
  // Appending a name, normalising and taking the parent removes a trailing slash and resolves
  // "..": "/data/rec/" and "/data/tmp/../rec" both become "/data/rec". This works on the text
  // alone, without reading the disk.
  const auto folder = [](const std::filesystem::path& dir) { return (dir / "x").lexically_normal().parent_path(); };
  return folder(file.parent_path()) == folder(directory);
}

}  // namespace

std::string VoiceRecordingDraft::toJsonText() const {
  Json draft = Json::object();
  draft["uuid"] = uuid;
  draft["m4aPath"] = m4aPath;
  draft["wavPath"] = wavPath;
  draft["startEpoch"] = startEpoch;
  draft["durationAtLastTick"] = durationAtLastTick;
  draft["status"] = status;
  // parse keeps whatever the text held under "segments", so this may be null or an object; an
  // empty array is written for those.
  draft["segments"] = segments.is_array() ? segments : Json::array();
  return draft.dump();
}

std::optional<VoiceRecordingDraft> VoiceRecordingDraft::parse(std::string_view text) {
  const Json value = parseJson(text);
  const Json& object = expectObject(value, "voice recording draft");
  VoiceRecordingDraft draft;
  // The pointers lead into `value`, which must outlive them; the draft takes copies.
  const auto textAt = [&](const char* key) -> const std::string* {
    const Json* value = findValue(object, key);
    return value && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
  };
  const std::string* uuid = textAt("uuid");
  const std::string* m4a = textAt("m4aPath");
  const std::string* wav = textAt("wavPath");
  // Only a missing or non-text value fails here. An empty path passes, but pathsInside then
  // refuses it as not absolute.
  if (!uuid || !m4a || !wav) return std::nullopt;
  draft.uuid = *uuid;
  draft.m4aPath = *m4a;
  draft.wavPath = *wav;
  draft.startEpoch = draftWholeNumber(object, "startEpoch");
  draft.durationAtLastTick = draftWholeNumber(object, "durationAtLastTick");
  if (const std::string* status = textAt("status")) draft.status = *status;
  if (const Json* segments = findValue(object, "segments")) draft.segments = *segments;
  return draft;
}

bool VoiceRecordingDraft::pathsInside(const std::filesystem::path& directory) const {
  return draftFileDirectlyIn(m4aPath, directory) && draftFileDirectlyIn(wavPath, directory);
}

std::optional<std::string> migrateVoiceRecordingDraftV1(std::string_view v1Text) {
  const Json value = parseJson(v1Text);
  const Json& object = expectObject(value, "version 1 voice recording draft");
  const Json* path = findValue(object, "path");
  if (!path || !path->is_string()) return std::nullopt;
  // A missing field becomes null, which parse reads as 0 for a number and as an empty status; a
  // null uuid makes it answer none.
  const auto copied = [&](const char* key) {
    const Json* field = findValue(object, key);
    return field ? *field : Json();
  };
  Json migrated = Json::object();
  migrated["uuid"] = copied("uuid");
  migrated["m4aPath"] = *path;
  // Version 1 kept only the M4A path, so the capture's path is derived from it by the naming rule.
  migrated["wavPath"] = voiceRecordingWavPathOf(path->get<std::string>());
  migrated["startEpoch"] = copied("startEpoch");
  migrated["durationAtLastTick"] = copied("durationAtLastTick");
  migrated["status"] = copied("status");
  const Json segments = copied("segments");
  migrated["segments"] = segments.is_null() ? Json::array() : segments;
  return migrated.dump();
}

}  // namespace tessarel
