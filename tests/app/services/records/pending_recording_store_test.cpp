/*
 * Runs a PendingRecordingStore against real files in a sandbox directory and checks three things
 * after each step: what the call answers, which files remain, and what was logged. Audio starts in
 * the captures directory, enqueue moves it into the queue beside a JSON sidecar, and
 * recordFailure, list and remove then work on that pair. Time comes from a virtual clock that
 * stands still until a test advances it, so epochs can be compared exactly. Several tests write
 * queue files by hand, to give the listing states that enqueue alone would not leave behind.
 */
#include "app/services/records/pending_recording_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;
using test::runUntilComplete;

// In seconds, like the epoch fields of a sidecar. The virtual clock takes milliseconds, hence the
// factor of 1000 in the fixture.
constexpr std::int64_t kStoreTestNowEpoch = 1'800'000'000;

// A file that can't be opened reads as an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Creates the parent directories first, so a test can fill the queue before the store has made it.
// A modifiedEpoch of 0 leaves the file's time as the write set it.
void writeFile(const fs::path& path, const std::string& contents, std::int64_t modifiedEpoch = 0) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary that closes at the end of this statement. The time must be set after
  // that, since a later flush would change it again.
  std::ofstream(path, std::ios::binary) << contents;
  if (modifiedEpoch != 0) {
    const utimbuf times{modifiedEpoch, modifiedEpoch};
    ::utime(path.c_str(), &times);
  }
}

std::string audioOf(std::size_t size) { return std::string(size, 'a'); }

// Members are built in the order they are declared: scoped_ needs clock_, and store_ needs queue_,
// so those pairs must keep their order.
class PendingRecordingStoreTest : public testing::Test {
 protected:
  PendingRecordingStoreTest() : clock_(kStoreTestNowEpoch * 1000), scoped_(clock_) {
    clock_.setAutoAdvance(false);
    test::startRecordingLogs();
    // Marks where this test's log begins. Passing first_ to logLines leaves out anything buffered
    // earlier.
    first_ = AppLoggingService::instance().bufferedRecords().size();
  }

  [[nodiscard]] std::set<std::string> filesInQueue() const {
    std::set<std::string> names;
    // Iterating a directory that doesn't exist would throw, so a queue not yet created counts as
    // empty.
    if (!fs::exists(queue_)) return names;
    for (const auto& item : fs::directory_iterator(queue_)) names.insert(item.path().filename().string());
    return names;
  }
  [[nodiscard]] Json sidecarOf(const std::string& uuid) const {
    return Json::parse(readText(queue_ / (uuid + ".json")));
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  const fs::path queue_ = test::sandboxDir() / "voice_records" / "pending";
  const fs::path captures_ = test::sandboxDir() / "voice_records";
  PendingRecordingStore store_{queue_};
  std::size_t first_ = 0;
};

// Pins the size limit from both sides: 99 bytes are refused with nullopt, 100 bytes are accepted.
TEST_F(PendingRecordingStoreTest, AMissingOrTinySourceIsRefusedAndAnAcceptedOneIsNamedAfterItsUuid) {
  const fs::path missing = captures_ / "gone.m4a";
  EXPECT_EQ(runUntilComplete(store_.enqueue(missing, "u-1", 5, {}, kStoreTestNowEpoch)), std::nullopt);
  const fs::path tiny = captures_ / "tiny.m4a";
  writeFile(tiny, audioOf(99));
  EXPECT_EQ(runUntilComplete(store_.enqueue(tiny, "u-1", 5, {}, kStoreTestNowEpoch)), std::nullopt);
  EXPECT_TRUE(fs::exists(tiny)) << "a refused source stays where it was";
  // The whole list is compared, so an extra log line would fail the test as well as a missing one.
  EXPECT_EQ(test::logLines(first_),
            (std::vector<std::string>{
                "warn [PendingRecordings] enqueue skipped, source missing: " + missing.string(),
                "warn [PendingRecordings] enqueue skipped, source too small (99 bytes): " + tiny.string()}));

  // The upper-case suffix is deliberate: the queued name keeps the extension but in lower case,
  // giving 9f1c.m4a.
  const fs::path source = captures_ / "X.M4A";
  writeFile(source, audioOf(100));
  const std::vector<TranscriptSegment> segments{{"Ridge is cracked", "Speaker 1", 0.0, false},
                                                {"north face", "Speaker 2", 3.0, false}};
  const std::optional<PendingRecording> entry =
      runUntilComplete(store_.enqueue(source, "9f1c", 42, segments, kStoreTestNowEpoch - 5));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->audioFileName, "9f1c.m4a");
  EXPECT_FALSE(fs::exists(source)) << "the audio moves into the queue";
  EXPECT_EQ(filesInQueue(), (std::set<std::string>{"9f1c.m4a", "9f1c.json"}));
  EXPECT_EQ(readText(store_.audioFile(*entry)), audioOf(100));
  // Compared as text, which fixes the key order and the form of the numbers too. createdAtEpoch is
  // the caller's value, 1800000000 - 5 = 1799999995, and there is no lastError key before a first
  // failure.
  EXPECT_EQ(readText(queue_ / "9f1c.json"),
            R"({"version":1,"uuid":"9f1c","audioFileName":"9f1c.m4a","durationSec":42,)"
            R"("segments":[{"text":"Ridge is cracked","speaker":"Speaker 1","startTime":0.0,"isPartial":false},)"
            R"({"text":"north face","speaker":"Speaker 2","startTime":3.0,"isPartial":false}],)"
            R"("createdAtEpoch":1799999995,"attempts":0,"lastAttemptEpoch":0})");
  // Skips the two warnings about the refused sources above.
  EXPECT_EQ(test::logLines(first_ + 2),
            (std::vector<std::string>{"info [PendingRecordings] Quarantined 9f1c.m4a (100 bytes, 42s, 2 segments)"}));

  // A name without a suffix falls back to m4a, and so does .hidden, whose leading dot starts no
  // extension. With several dots just the last part counts, so take.Final.WAV gives wav.
  const std::vector<std::pair<std::string, std::string>> names{
      {"capture", "u-2.m4a"}, {".hidden", "u-3.m4a"}, {"take.Final.WAV", "u-4.wav"}};
  for (std::size_t i = 0; i < names.size(); ++i) {
    writeFile(captures_ / names[i].first, audioOf(200));
    const auto queued = runUntilComplete(
        store_.enqueue(captures_ / names[i].first, "u-" + std::to_string(i + 2), 1, {}, kStoreTestNowEpoch));
    ASSERT_TRUE(queued) << names[i].first;
    EXPECT_EQ(queued->audioFileName, names[i].second) << names[i].first;
  }
  // The loop has already moved this source into the queue, yet the answer is an exception and not
  // the nullopt of a missing source: a uuid that is no plain name is rejected before the source
  // matters.
  EXPECT_THROW(runUntilComplete(store_.enqueue(captures_ / "take.Final.WAV", "../u", 1, {}, kStoreTestNowEpoch)),
               std::invalid_argument);
}

TEST_F(PendingRecordingStoreTest, AFailureRewritesTheSidecarByRenameAndRemoveDeletesBothFiles) {
  writeFile(captures_ / "a.wav", audioOf(500));
  const PendingRecording entry = *runUntilComplete(store_.enqueue(captures_ / "a.wav", "u-1", 7, {}, 100));
  // A reader holding the old sidecar keeps reading it whole: the new one replaced its name, not its bytes.
  std::ifstream reader(queue_ / "u-1.json", std::ios::binary);
  // Moves time on so that lastAttemptEpoch can be told from the time the test began.
  clock_.advance(std::chrono::seconds(30));

  const PendingRecording failed =
      runUntilComplete(store_.recordFailure(entry, "summarize returned 202: {\"queued\":true}"));

  EXPECT_EQ(failed.attempts, 1);
  EXPECT_EQ(failed.lastAttemptEpoch, kStoreTestNowEpoch + 30);
  // The stream was opened before the failure was recorded, so it must still give the sidecar with
  // no attempts in it.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), entry.toSidecar().dump());
  const Json sidecar = sidecarOf("u-1");
  EXPECT_EQ(sidecar.dump(), failed.toSidecar().dump());
  // Collects the keys in document order. lastError joins at the end once there is a failure,
  // leaving the order of the others unchanged.
  std::vector<std::string> keys;
  for (const auto& [key, value] : sidecar.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"version", "uuid", "audioFileName", "durationSec", "segments",
                                            "createdAtEpoch", "attempts", "lastAttemptEpoch", "lastError"}));
  EXPECT_EQ(sidecar["lastError"], "summarize returned 202: {\"queued\":true}");
  // What recordFailure returned and what a fresh listing reads from disk must be equal, so no
  // field may be lost on the way through the sidecar.
  EXPECT_EQ(runUntilComplete(store_.list()), std::vector<PendingRecording>{failed});

  runUntilComplete(store_.remove(failed));
  EXPECT_TRUE(filesInQueue().empty());
  EXPECT_EQ(test::matchingLogRecords({.level = "info", .startsWith = "[PendingRecordings] Removed u-1.wav"}).size(),
            1U);
}

// Fills the queue with one example of each state the listing has to sort out, then checks the
// answer, the files left and the warnings.
TEST_F(PendingRecordingStoreTest, ListingTidiesTheDirectoryAndAnswersTheOldestFirst) {
  // The one segment and the duration of 12 are markers: an entry that still has them was read from
  // its sidecar, one without them was rebuilt from the audio.
  const auto sidecar = [](const std::string& uuid, const std::string& audio, std::int64_t created) {
    PendingRecording entry{.uuid = uuid, .audioFileName = audio, .durationSec = 12, .createdAtEpoch = created};
    entry.segments.push_back(
        Json{{"text", "kept"}, {"speaker", "Speaker 1"}, {"startTime", 1.0}, {"isPartial", false}});
    return entry.toSidecar().dump();
  };
  // A write cut short before its rename. The listing removes it.
  writeFile(queue_ / "half.json.tmp", "{\"version\":1,\"uu");
  writeFile(queue_ / "good.wav", audioOf(300));
  writeFile(queue_ / "good.json", sidecar("good", "good.wav", 50));
  // Audio with no sidecar at all; its modification time, 300, becomes its creation time.
  writeFile(queue_ / "loose.m4a", audioOf(300), 300);
  writeFile(queue_ / "abc.m4a", audioOf(300), 200);
  // The sidecar names abc.wav but the audio is abc.m4a, so the two don't belong together and the
  // audio is adopted as if it had none.
  writeFile(queue_ / "abc.json", sidecar("abc", "abc.wav", 10));
  writeFile(queue_ / "garbled.M4A", audioOf(300), 100);
  writeFile(queue_ / "garbled.json", "not json");
  // A sidecar whose audio is gone has nothing to deliver and is removed.
  writeFile(queue_ / "orphan.json", sidecar("orphan", "orphan.m4a", 5));
  // At 99 bytes this is under the same limit that enqueue applies, so audio and sidecar both go.
  writeFile(queue_ / "empty.m4a", audioOf(99));
  writeFile(queue_ / "empty.json", sidecar("empty", "empty.m4a", 1));
  writeFile(queue_ / "notes.txt", "left alone");

  const std::vector<PendingRecording> entries = runUntilComplete(store_.list());

  std::vector<std::string> order;
  for (const PendingRecording& entry : entries) order.push_back(entry.audioFileName);
  // Sorted by creation time: 50, 100, 200, 300. Had abc kept its old sidecar, its creation time of
  // 10 would have put it first.
  EXPECT_EQ(order, (std::vector<std::string>{"good.wav", "garbled.M4A", "abc.m4a", "loose.m4a"}));
  EXPECT_EQ(entries[0].durationSec, 12) << "a sidecar of its own is read as it is";
  EXPECT_EQ(entries[0].segments.size(), 1U);
  for (std::size_t i = 1; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].durationSec, 0) << order[i];
    EXPECT_TRUE(entries[i].segments.empty()) << order[i];
    EXPECT_EQ(entries[i].attempts, 0) << order[i];
  }
  EXPECT_EQ(entries[2].createdAtEpoch, 200) << "adopted audio was queued when it last changed";
  EXPECT_EQ(entries[1].uuid, "garbled");
  EXPECT_EQ(sidecarOf("abc")["audioFileName"], "abc.m4a") << "the sidecar is written afresh";
  EXPECT_EQ(filesInQueue(), (std::set<std::string>{"good.wav", "good.json", "loose.m4a", "loose.json", "abc.m4a",
                                                   "abc.json", "garbled.M4A", "garbled.json", "notes.txt"}));
  // The three are loose, abc and garbled.
  EXPECT_EQ(test::matchingLogRecords(
                {.level = "warn", .startsWith = "[PendingRecordings] Adopting pending audio with no sidecar: "})
                .size(),
            3U);
  EXPECT_EQ(
      test::matchingLogRecords(
          {.level = "warn", .startsWith = "[PendingRecordings] Dropping empty pending audio ", .holds = {"empty.m4a"}})
          .size(),
      1U);
  EXPECT_EQ(test::matchingLogRecords(
                {.level = "warn", .startsWith = "[PendingRecordings] Unreadable sidecar ", .holds = {"garbled.json"}})
                .size(),
            1U);
  EXPECT_EQ(runUntilComplete(store_.count()), 4U);
  // The first pass wrote sidecars for the adopted audio, so the second reads them back and must
  // arrive at equal entries.
  EXPECT_EQ(runUntilComplete(store_.list()), entries) << "a tidy directory lists the same";

  // A queue directory that doesn't exist is an empty queue, not an error.
  PendingRecordingStore missing(test::sandboxDir() / "nowhere");
  EXPECT_TRUE(runUntilComplete(missing.list()).empty());
}

TEST_F(PendingRecordingStoreTest, SidecarsNamingAnythingButAPlainFileAreUnreadableAndNothingOutsideIsTouched) {
  // Placed exactly where ../outside.m4a leads from the queue directory, so following that name
  // would reach a real file.
  const fs::path outside = test::sandboxDir() / "voice_records" / "outside.m4a";
  writeFile(outside, audioOf(300));
  // Pairs of uuid and audio file name with at least one bad half: separators of either kind, dot
  // names, an empty uuid, and an embedded NUL. The explicit length of 3 keeps the NUL, which would
  // otherwise end the string.
  const std::vector<std::pair<std::string, std::string>> names{
      {"../outside", "../outside.m4a"},
      {"a/b", "a.m4a"},
      {"a", "a\\b.m4a"},
      {".", "x.m4a"},
      {"..", "x.m4a"},
      {"x", ".."},
      {"", "x.m4a"},
      {std::string("x\0y", 3), "x.m4a"},
  };
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The optional fields are left out on purpose. A sidecar may lack them, so the error can come
    // from the names alone.
    Json sidecar{{"version", 1}, {"uuid", names[i].first}, {"audioFileName", names[i].second}};
    EXPECT_THROW((void)PendingRecording::fromSidecar(sidecar), FormatError) << sidecar.dump();
    // The sidecar's own file name is harmless, so the listing finds and opens it and has to judge
    // it by its content.
    writeFile(queue_ / ("evil" + std::to_string(i) + ".json"), sidecar.dump());
  }
  EXPECT_TRUE(runUntilComplete(store_.list()).empty());
  EXPECT_EQ(test::matchingLogRecords({.level = "warn", .startsWith = "[PendingRecordings] Unreadable sidecar "}).size(),
            names.size());
  EXPECT_EQ(readText(outside), audioOf(300));
  EXPECT_EQ(filesInQueue().size(), names.size()) << "unreadable sidecars are left as they are";
}

TEST_F(PendingRecordingStoreTest, ASidecarsFieldsAreReadLeniently) {
  // Fractions are cut toward zero, so 3.9 gives 3 and -2.5 gives -2. Segments that aren't objects
  // are skipped, a null lastError counts as none, and the version isn't checked.
  const PendingRecording read = PendingRecording::fromSidecar(
      Json::parse(R"({"uuid":"u","audioFileName":"u.WAV","durationSec":3.9,"segments":[{"text":"a"},"b",7,null],)"
                  R"("createdAtEpoch":-2.5,"lastError":null,"version":"whatever"})"));
  EXPECT_EQ(read.durationSec, 3);
  EXPECT_EQ(read.createdAtEpoch, -2);
  EXPECT_EQ(read.attempts, 0);
  EXPECT_EQ(read.segments, (std::vector<Json>{Json{{"text", "a"}}}));
  EXPECT_EQ(read.lastError, std::nullopt);
  EXPECT_EQ(read.extension(), "wav");
  EXPECT_TRUE(
      PendingRecording::fromSidecar(Json::parse(R"({"uuid":"u","audioFileName":"u","segments":{}})")).segments.empty());
  EXPECT_EQ(PendingRecording::fromSidecar(Json::parse(R"({"uuid":"u","audioFileName":"u"})")).extension(), "m4a");
  // Leniency ends at the wrong type: a missing attempts reads as 0, but the text "2" is refused,
  // as are a numeric lastError and a document that isn't an object.
  for (const char* refused : {R"({"uuid":"u","audioFileName":"u.m4a","attempts":"2"})",
                              R"({"uuid":"u","audioFileName":"u.m4a","lastError":5})", R"(["u"])"}) {
    EXPECT_THROW((void)PendingRecording::fromSidecar(Json::parse(refused)), FormatError) << refused;
  }
  EXPECT_EQ(toString(UploadOutcome::dropped), "UploadOutcome.dropped");
}

// A rename can't cross file systems, so this needs a source on a different device from the sandbox
// and is skipped where there is none.
TEST_F(PendingRecordingStoreTest, ARenameAcrossFileSystemsBecomesACopyFlushedBeforeTheSourceGoes) {
  const fs::path shared = "/dev/shm";
  struct stat sandbox {};
  struct stat memory {};
  if (::stat(test::sandboxDir().c_str(), &sandbox) != 0 || ::stat(shared.c_str(), &memory) != 0 ||
      sandbox.st_dev == memory.st_dev) {
    GTEST_SKIP() << "no second file system beside the sandbox";
  }
  // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char pattern[] = "/dev/shm/tessarel-test-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path elsewhere = pattern;
  writeFile(elsewhere / "take.m4a", audioOf(4096));

  const auto entry = runUntilComplete(store_.enqueue(elsewhere / "take.m4a", "u-9", 3, {}, kStoreTestNowEpoch));

  ASSERT_TRUE(entry);
  EXPECT_EQ(readText(queue_ / "u-9.m4a"), audioOf(4096));
  EXPECT_FALSE(fs::exists(elsewhere / "take.m4a"));
  EXPECT_EQ(filesInQueue(), (std::set<std::string>{"u-9.m4a", "u-9.json"}));
  // Shows that the fallback really ran; without this check a rename that happened to work would
  // pass too.
  EXPECT_EQ(test::matchingLogRecords({.level = "warn", .startsWith = "[PendingRecordings] Rename failed ("}).size(),
            1U);
  // This directory lies outside the sandbox, so the test removes it itself.
  fs::remove_all(elsewhere);
}

}  // namespace
}  // namespace tessarel
