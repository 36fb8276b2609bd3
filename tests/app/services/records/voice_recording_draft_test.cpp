/*
 * Covers the draft that lets an interrupted recording be picked up again, and the state rules that
 * decide when a recording may be saved. A draft is written as JSON text and parsed back; text that
 * is no JSON object throws, while an object lacking a required path reads as no draft. A version
 * one draft is first migrated to the current text. pathsInside() then decides whether a draft's
 * two paths may be used at all.
 */
#include "app/services/records/voice_recording_draft.h"

#include <gtest/gtest.h>

#include "app/services/records/voice_recording_capture.h"
#include "app/services/records/voice_recording_state.h"
#include "platform/json/format_error.h"

namespace tessarel {
namespace {

TEST(VoiceRecordingDraft, ItsSevenKeysSurviveTheRoundTripInOrder) {
  VoiceRecordingDraft draft;
  draft.uuid = "u-1";
  draft.m4aPath = "/d/voice_records/recording_u-1.m4a";
  draft.wavPath = "/d/voice_records/recording_u-1.tmp.wav";
  draft.startEpoch = 1767000000;
  draft.durationAtLastTick = 45;
  // The draft stores the short name, here "paused", and not the longer form that toString() gives.
  draft.status = voiceRecordingStatusName(VoiceRecordingStatus::paused);
  draft.segments = Json::array({TranscriptSegment{"Hello", "Speaker 1", 1.5, true}.toMap()});
  const std::string text = draft.toJsonText();
  const Json stored = parseJson(text);
  std::vector<std::string> keys;
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  // Compared as a list, so the order counts too: the keys come back as written, not sorted by
  // name.
  EXPECT_EQ(keys, (std::vector<std::string>{"uuid", "m4aPath", "wavPath", "startEpoch", "durationAtLastTick", "status",
                                            "segments"}));
  const auto read = VoiceRecordingDraft::parse(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->toJsonText(), text);
  EXPECT_EQ(read->status, "paused");
}

TEST(VoiceRecordingDraft, IncompleteDraftsReadAsNoneAndCorruptOnesThrow) {
  // wavPath is required, and a number in its place counts as missing.
  EXPECT_FALSE(VoiceRecordingDraft::parse(R"({"uuid":"u","m4aPath":"/d/a.m4a"})"));
  EXPECT_FALSE(VoiceRecordingDraft::parse(R"({"uuid":"u","m4aPath":"/d/a.m4a","wavPath":3})"));
  const auto truncated = VoiceRecordingDraft::parse(R"({"uuid":"u","m4aPath":"/a","wavPath":"/b",
      "durationAtLastTick":12.9})");
  ASSERT_TRUE(truncated);
  // A fractional duration is cut, not rounded: 12.9 becomes 12. The absent startEpoch falls back
  // to 0.
  EXPECT_EQ(truncated->durationAtLastTick, 12);
  EXPECT_EQ(truncated->startEpoch, 0);
  // The last two are valid JSON but not objects, and throw just as unreadable text does.
  for (const char* corrupt : {"", "{", "[1]", "\"text\""}) {
    EXPECT_THROW((void)VoiceRecordingDraft::parse(corrupt), FormatError) << corrupt;
  }
}

TEST(VoiceRecordingDraft, AVersionOneDraftMigratesItsPathIntoBothPaths) {
  // The single path becomes m4aPath, and wavPath is derived from it: recording_u.m4a gives
  // recording_u.tmp.wav. Null segments turn into an empty array, and without a path there is
  // nothing to migrate.
  const auto migrated = migrateVoiceRecordingDraftV1(
      R"({"uuid":"u","path":"/d/recording_u.m4a","startEpoch":5,"durationAtLastTick":7,"status":"recording",
          "segments":null})");
  ASSERT_TRUE(migrated);
  EXPECT_EQ(*migrated, R"({"uuid":"u","m4aPath":"/d/recording_u.m4a","wavPath":"/d/recording_u.tmp.wav",)"
                       R"("startEpoch":5,"durationAtLastTick":7,"status":"recording","segments":[]})");
  EXPECT_FALSE(migrateVoiceRecordingDraftV1(R"({"uuid":"u","durationAtLastTick":7})"));
  EXPECT_THROW((void)migrateVoiceRecordingDraftV1("not json"), FormatError);
}

TEST(VoiceRecordingDraft, OnlyPathsDirectlyInTheRecordingsDirectoryCount) {
  // Paths are judged after "." and ".." are resolved. A file in a subdirectory, a relative path
  // and the directory itself do not count, since a path has to name something directly inside.
  const std::pair<const char*, bool> cases[] = {
      {"/data/voice_records/recording_u.m4a", true},
      {"/data/voice_records/./recording_u.m4a", true},
      {"/data/voice_records/pending/u.m4a", false},
      {"/data/voice_records/../shared_preferences.json", false},
      {"/home/user/.bashrc", false},
      {"voice_records/recording_u.m4a", false},
      {"/data/voice_records/", false},
      {"/data/voice_records/..", false},
  };
  for (const auto& [path, inside] : cases) {
    VoiceRecordingDraft draft;
    draft.m4aPath = path;
    draft.wavPath = "/data/voice_records/recording_u.tmp.wav";
    EXPECT_EQ(draft.pathsInside("/data/voice_records"), inside) << path;
    EXPECT_EQ(draft.pathsInside("/data/voice_records/"), inside) << path;
    // Swapped so that the doubtful path is now the capture's: one path outside is enough to refuse
    // the draft, whichever it is.
    std::swap(draft.m4aPath, draft.wavPath);
    EXPECT_EQ(draft.pathsInside("/data/voice_records"), inside) << path;
  }
}

TEST(VoiceRecordingState, ARecordingCanBeSavedFromOneSecondUnlessItIsBusyOrSaved) {
  // Relies on error being the last status; a status added after it would not be visited.
  for (int index = 0; index <= static_cast<int>(VoiceRecordingStatus::error); ++index) {
    const auto status = static_cast<VoiceRecordingStatus>(index);
    const bool settled = status == VoiceRecordingStatus::recording || status == VoiceRecordingStatus::paused ||
                         status == VoiceRecordingStatus::idle || status == VoiceRecordingStatus::error;
    // One second is the least that can be saved, so 0 fails in any status, while 1 and 6000 pass
    // in the four settled ones.
    for (std::int64_t duration : {0, 1, 6000}) {
      VoiceRecordingState state;
      state.status = status;
      state.durationSec = duration;
      EXPECT_EQ(state.canSave(), settled && duration >= 1) << toString(status) << " at " << duration << " s";
    }
    EXPECT_EQ(voiceRecordingStatusNamed(voiceRecordingStatusName(status)), status);
  }
  EXPECT_EQ(toString(VoiceRecordingStatus::transcribing), "VoiceRecordingStatus.transcribing");
  // The name lookup accepts the stored short names and not the text of toString().
  EXPECT_FALSE(voiceRecordingStatusNamed("VoiceRecordingStatus.idle"));
}

}  // namespace
}  // namespace tessarel
