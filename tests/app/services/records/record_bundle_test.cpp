/*
 * Builds zip bundles of a record's audio, summary, mindmap and transcript, and checks their
 * entries, names and file on disk. A spec becomes a RecordItem, the asynchronous build runs to its
 * end with a fake download that answers "AUD" at once, and the saved archive is then read back as
 * text. Reading also removes the file, so a bundle can be read once, and each successful build has
 * to be read or it stays in the private temporary folder. Two tests look for such leftovers there,
 * one after a success and one after a failed download.
 */
#include "app/services/records/record_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/files/private_temp_directory.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/support/hostile_file_names.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using BundleBytes = std::vector<std::uint8_t>;

// Designated initializers must follow the declaration order, so a test names its fields in this
// order. An empty spec gives a record with audio alone and no title.
struct BundleSpec {
  std::string key = "files/u1/records/3f2a.m4a";
  std::optional<std::string> name;
  std::optional<std::string> summary;
  std::optional<std::string> transcript;
  std::optional<std::string> mindmap;
};

RecordItem bundleRecordOf(const BundleSpec& spec) {
  auto object = std::make_shared<S3Object>("s3-1", "bucket", spec.key);
  auto file = std::make_shared<AssessmentFile>(object, "file-1", spec.name);
  file->summary = spec.summary;
  file->transcriptJson = spec.transcript;
  file->mindmap = spec.mindmap;
  return RecordItem::fromAssessmentFile(file);
}

std::string bundleTextOf(const BundleBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The archive's entries as "name=contents" lines, as a reader of the saved file sees them; the file goes then.
std::string bundleEntriesOf(const RecordBundle& bundle) {
  // Binary mode keeps the archive's bytes as they are; a text-mode translation of line endings
  // could damage them.
  std::ifstream in(bundle.file, std::ios::binary);
  const BundleBytes bytes{std::istreambuf_iterator<char>(in), {}};
  // The recorded size must match the file on disk. A file that could not be opened reads as zero
  // bytes and shows up here as well.
  EXPECT_EQ(bytes.size(), bundle.size);
  std::string text;
  for (const auto& entry : ZipArchive::read(bytes)) text += entry.name + "=" + bundleTextOf(entry.bytes) + "\n";
  // The removal must report success, and it comes after the read because nothing is left to read
  // afterwards.
  EXPECT_TRUE(test::runUntilComplete(removeRecordBundleFile(bundle.file)));
  return text;
}

// Pass a vector to learn which keys were requested; with null the keys are dropped. The lambda
// holds the bare pointer, so the vector has to live until the build completes, which this function
// waits for.
RecordBundle bundleBuilt(const RecordItem& record, std::vector<std::string>* fetched = nullptr) {
  auto fetch = [fetched](std::string key) {
    if (fetched) fetched->push_back(key);
    return platform::Future<BundleBytes>::ready(BundleBytes{'A', 'U', 'D'});
  };
  return test::runUntilComplete(buildRecordBundle(record, fetch));
}

// The bundles' files and their downloads' partial files left in the process's private temporary folder.
std::vector<std::string> bundleTemporaries() {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(privateTempDirectory())) {
    const std::string name = item.path().filename().string();
    // The match is on "record-" anywhere in the name, and subfolders are not searched.
    if (name.find("record-") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST(RecordBundleTest, TheBundleIsAFileOfTheOwnerAloneInThePrivateTemporaryFolder) {
  const RecordBundle bundle = bundleBuilt(bundleRecordOf({}));
  EXPECT_EQ(bundle.file.parent_path(), privateTempDirectory());
  // Equality rather than a mask test: a single permission bit for the group or others fails it.
  EXPECT_EQ(std::filesystem::status(bundle.file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // This call deletes the bundle, so it must stay ahead of the check for an empty folder.
  EXPECT_EQ(bundleEntriesOf(bundle), "3f2a.m4a=AUD\n");
  EXPECT_EQ(bundleTemporaries(), std::vector<std::string>{});
}

TEST(RecordBundleTest, ARecordWithoutSummaryMindmapOrTranscriptHoldsTheAudioAlone) {
  std::vector<std::string> fetched;
  const RecordBundle bundle = bundleBuilt(bundleRecordOf({}), &fetched);
  EXPECT_EQ(fetched, std::vector<std::string>{"files/u1/records/3f2a.m4a"});
  EXPECT_EQ(bundleEntriesOf(bundle), "3f2a.m4a=AUD\n");
}

TEST(RecordBundleTest, EveryPartComesInOrderWithTheTranscriptAsLabelledLines) {
  // The audio leads, then summary, mindmap and transcript. A start of 75 seconds prints as
  // [01:15], a missing start as [00:00], and speaker -1 as Unknown. Of the two line breaks that
  // end the expected text, one belongs to the transcript and one is added by bundleEntriesOf.
  const RecordBundle bundle = bundleBuilt(bundleRecordOf(
      {.name = "Site visit: 3/4",
       .summary = "# Summary",
       .transcript = R"({"segments":[{"speakerId":-1,"start":75,"text":"ok"},{"speaker":2,"text":"x"}]})",
       .mindmap = "mindmap\n  root"}));
  EXPECT_EQ(bundle.fileName, "Site visit_ 3_4.zip");
  EXPECT_EQ(bundleEntriesOf(bundle),
            "3f2a.m4a=AUD\nsummary.md=# Summary\nmindmap.mmd=mindmap\n  root\n"
            "transcript.txt=[01:15] Unknown: ok\n[00:00] Speaker 2: x\n\n");
}

TEST(RecordBundleTest, AnUnreadableTranscriptGoesInAsItsRawText) {
  // This is valid JSON, but "segments" is an object and not an array, so no lines can be formed
  // and the text is stored unchanged.
  const RecordBundle bundle = bundleBuilt(bundleRecordOf({.transcript = R"({"segments":{"a":1}})"}));
  EXPECT_EQ(bundleEntriesOf(bundle), "3f2a.m4a=AUD\ntranscript.txt={\"segments\":{\"a\":1}}\n");
}

TEST(RecordBundleTest, TheAudioEntryNameIsMadeSafeAndYieldsToTheFixedNames) {
  struct Case {
    std::string key;
    std::string expected;
  };
  // The name is the key's last segment, or the whole key when it has no slash. A segment of ".."
  // falls back to "file", and "summary.md" gets " (2)" because the record's summary already takes
  // that name.
  const std::vector<Case> cases{
      {"files/u1/records/..", "file"},
      {"files/u1/records/a:b*.m4a", "a_b_.m4a"},
      {"files/u1/records/summary.md", "summary (2).md"},
      {"plain.ogg", "plain.ogg"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.key);
    const auto entries = recordBundleEntries(bundleRecordOf({.key = row.key, .summary = "s"}), BundleBytes{});
    // A fatal check, since the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, row.expected);
    EXPECT_EQ(entries[1].name, "summary.md");
  }
}

TEST(RecordBundleTest, TheFileNameIsTheSafeTitleOfAtMost80Characters) {
  const std::string hundred(100, 'a');
  // Ninety two-byte characters make 180 bytes. The expected cut at 80 characters is 160 bytes, so
  // a limit counted in bytes would fail this row.
  const std::string umlauts = [] {
    std::string text;
    for (int i = 0; i < 90; ++i) text += "\xC3\xA4";
    return text;
  }();
  // Neighbouring forbidden characters collapse into one underscore, as in "a_b_c". The ".zip"
  // ending comes on top of the 80 characters.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Site visit: 3/4", "Site visit_ 3_4.zip"},
      {"   ", "recording.zip"},
      {"a\\\\b||c", "a_b_c.zip"},
      {hundred, std::string(80, 'a') + ".zip"},
      {umlauts, umlauts.substr(0, 160) + ".zip"},
  };
  for (const auto& [title, expected] : cases) {
    SCOPED_TRACE(title);
    EXPECT_EQ(recordBundleFileName(title), expected);
  }
}

TEST(RecordBundleTest, EveryHostileTitleAndKeyNameBecomesOneSafeFileName) {
  for (const test::HostileFileName& row : test::hostileFileNames()) {
    SCOPED_TRACE(row.label);
    const std::string bundle = recordBundleFileName(row.name);
    EXPECT_EQ(test::unsafeFileNameReason(bundle), "") << bundle;
    EXPECT_TRUE(bundle.ends_with(".zip")) << bundle;
    // A longer safe name may be shortened, so the exact comparison is limited to names that fit in
    // 80 bytes.
    if (row.safe.size() <= 80) {
      EXPECT_EQ(bundle, (row.safe.empty() ? "recording" : row.safe) + ".zip");
    }
    // A separator in the name would split the key, and the entry would then be named after the
    // last piece instead of the whole name.
    if (row.name.find_first_of("/\\") != std::string::npos) continue;
    const auto entries = recordBundleEntries(bundleRecordOf({.key = "files/u1/records/" + row.name}), BundleBytes{});
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].name, row.safe.empty() ? "file" : row.safe);
  }
}

TEST(RecordBundleTest, AFailedAudioDownloadFailsTheBundle) {
  auto fetch = [](std::string) {
    return platform::Future<BundleBytes>::failed(std::make_exception_ptr(std::runtime_error("no such key")));
  };
  EXPECT_THROW((void)test::runUntilComplete(buildRecordBundle(bundleRecordOf({}), fetch)), std::runtime_error);
  // A failed download must leave neither an archive nor a partial file behind.
  EXPECT_EQ(bundleTemporaries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarel
