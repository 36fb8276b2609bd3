/*
 * Round-trips small archives through ZipArchive and ZipArchiveReader and checks what comes back,
 * or which exception is raised. Most tests encode in memory; the two that call encodeToFile work
 * in the sandbox directory and look at what is left on disk. Failures fall into two kinds:
 * FileBoundError when entries exceed the configured bounds, and ZipArchiveError for input that is
 * not a zip, is damaged, or refers to something absent. No fixture is shared, so each test builds
 * its own archive.
 */
#include "shared/src/files/zip_archive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/sandbox.h"

namespace tessarel::zip_archive_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes zipArchiveBytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ZipArchiveTest, AnEncodedArchiveReadsBackInOrderWithDirectories) {
  // Covers three shapes together: a directory, a file with content and a file with no bytes, which
  // must come back as a file and not as a directory.
  const std::vector<ZipArchiveEntry> entries = {{"xl/", true, {}},
                                                {"xl/styles.xml", false, zipArchiveBytesOf("<styleSheet/>")},
                                                {"[Content_Types].xml", false, {}}};
  const Bytes archive = ZipArchive::encode(entries, 1'700'000'000);
  const std::vector<ZipArchiveEntry> read = ZipArchive::read(archive);
  ASSERT_EQ(read.size(), 3U);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].name, entries[i].name);
    EXPECT_EQ(read[i].isDirectory, entries[i].isDirectory);
    EXPECT_EQ(read[i].bytes, entries[i].bytes);
  }
}

TEST(ZipArchiveTest, AnArchiveWrittenToAFileTakesAnEntryFromItsSourceFileAndIsTheOwnersAlone) {
  const std::filesystem::path source = test::sandboxDir() / "audio.m4a";
  std::ofstream(source, std::ios::binary) << "AUDIO";
  const std::filesystem::path archive = test::sandboxDir() / "bundle.zip";
  ZipArchive::encodeToFile({{.name = "audio.m4a", .sourceFile = source.string()},
                            {.name = "summary.md", .bytes = zipArchiveBytesOf("# Summary")}},
                           1'700'000'000, archive.string());

  std::ifstream in(archive, std::ios::binary);
  const Bytes written{std::istreambuf_iterator<char>(in), {}};
  const std::vector<ZipArchiveEntry> read = ZipArchive::read(written);
  ASSERT_EQ(read.size(), 2U);
  EXPECT_EQ(read[0].name, "audio.m4a");
  EXPECT_EQ(read[0].bytes, zipArchiveBytesOf("AUDIO"));
  EXPECT_EQ(read[1].bytes, zipArchiveBytesOf("# Summary"));
  struct stat info {};
  ASSERT_EQ(::stat(archive.c_str(), &info), 0);
  // The mask drops the file-type bits; 0600 is read and write for the owner, so a file left at the
  // common 0644 would fail here.
  EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST(ZipArchiveTest, AnArchiveThatCannotBeWrittenLeavesNoFile) {
  const std::filesystem::path archive = test::sandboxDir() / "broken.zip";
  const std::string missing = (test::sandboxDir() / "gone.m4a").string();
  EXPECT_THROW(ZipArchive::encodeToFile({{.name = "gone.m4a", .sourceFile = missing}}, 0, archive.string()),
               ZipArchiveError);
  std::vector<std::string> left;
  for (const auto& item : std::filesystem::directory_iterator(test::sandboxDir())) {
    // A prefix match also finds leftovers that extend the target's name, such as broken.zip.tmp,
    // not just the target itself.
    if (item.path().filename().string().starts_with("broken.zip")) left.push_back(item.path().filename());
  }
  EXPECT_EQ(left, std::vector<std::string>{});
}

struct BoundCase {
  std::string label;
  std::vector<ZipArchiveEntry> entries;
  ZipArchiveBounds bounds;
  std::string error;
};

TEST(ZipArchiveTest, ArchivesPastABoundOrNotZipAtAllFailWithAClearError) {
  const Bytes zeros(1 << 20, 0);
  // In the last case the first entry's 1,048,576 bytes fit under the total of 1,048,586, leaving
  // 10, so it is the second entry that crosses the bound.
  const std::vector<BoundCase> cases = {
      {"too many entries", {{"a", false, {}}, {"b", false, {}}}, {.maxEntries = 1}, "more than 1 entries"},
      {"an entry inflating past its bound",
       {{"bomb", false, zeros}},
       {.maxEntryBytes = 1000},
       "\"bomb\" inflates past 1000 bytes"},
      {"all entries inflating past the total",
       {{"a", false, zeros}, {"b", false, zeros}},
       {.maxTotalBytes = (1 << 20) + 10},
       "The archive inflates past"},
  };
  for (const BoundCase& c : cases) {
    const Bytes archive = ZipArchive::encode(c.entries, 0);
    try {
      (void)ZipArchive::read(archive, c.bounds);
      // Reached only if read returned normally; an exception of another type escapes the catch and
      // fails the test as well.
      ADD_FAILURE() << c.label << " was read";
    } catch (const FileBoundError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.label << ": " << error.what();
    }
  }
  EXPECT_THROW((void)ZipArchive::read(zipArchiveBytesOf("name,qty\nCafe,2\n")), ZipArchiveError);
  // Empty input is an error too, not an archive with zero entries.
  EXPECT_THROW((void)ZipArchive::read(Bytes{}), ZipArchiveError);
}

TEST(ZipArchiveReaderTest, InflatesOnlyTheEntriesAskedForEachUpToItsBound) {
  // A megabyte of zeros deflates to about a kilobyte: a bomb in miniature.
  const Bytes archive = ZipArchive::encode({{"doc/", true, {}},
                                            {"doc/part.xml", false, zipArchiveBytesOf("<a/>")},
                                            {"doc/media.bin", false, Bytes(1 << 20, 0)}},
                                           0);
  ZipArchiveReader reader(archive);
  EXPECT_EQ(reader.names(), (std::vector<std::string>{"doc/", "doc/part.xml", "doc/media.bin"}));
  EXPECT_EQ(reader.read("doc/part.xml"), zipArchiveBytesOf("<a/>"));
  EXPECT_EQ(reader.read("doc/missing.xml"), std::nullopt);
  // A directory entry is listed by names() but has no content to read, so it answers like a
  // missing name; the next line shows that names match case-sensitively.
  EXPECT_EQ(reader.read("doc/"), std::nullopt);
  EXPECT_EQ(reader.read("DOC/PART.XML"), std::nullopt);
  try {
    (void)reader.read("doc/media.bin", 4096);
    ADD_FAILURE() << "the bomb was read";
  } catch (const FileBoundError& error) {
    EXPECT_EQ(std::string(error.what()), "Archive entry \"doc/media.bin\" inflates past 4096 bytes");
  }
  // Here the limit comes from the constructor: the 4 bytes of part.xml fit under 1000, the
  // 1,048,576 zeros do not.
  ZipArchiveReader totalled(archive, {.maxTotalBytes = 1000});
  EXPECT_TRUE(totalled.read("doc/part.xml"));
  EXPECT_THROW((void)totalled.read("doc/media.bin"), FileBoundError);
}

TEST(ZipArchiveTest, ReplacingAnEntryKeepsEveryOtherAsItWas) {
  const Bytes archive = ZipArchive::encode(
      {{"a.xml", false, zipArchiveBytesOf("<old/>")}, {"dir/", true, {}}, {"b.bin", false, Bytes(5000, 7)}}, 0);
  const Bytes replaced = ZipArchive::replace(archive, "a.xml", zipArchiveBytesOf("<new/>"));
  const std::vector<ZipArchiveEntry> entries = ZipArchive::read(replaced);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "a.xml");
  EXPECT_EQ(entries[0].bytes, zipArchiveBytesOf("<new/>"));
  EXPECT_TRUE(entries[1].isDirectory);
  EXPECT_EQ(entries[2].bytes, Bytes(5000, 7));
  // A name absent from the archive throws; replace does not append a new entry.
  EXPECT_THROW((void)ZipArchive::replace(archive, "missing.xml", zipArchiveBytesOf("x")), ZipArchiveError);
  EXPECT_THROW((void)ZipArchive::replace(zipArchiveBytesOf("no zip"), "a.xml", zipArchiveBytesOf("x")),
               ZipArchiveError);
}

TEST(ZipArchiveTest, ADamagedEntryFailsInsteadOfGivingWrongBytes) {
  // The index used below is 38: 30 for the header, 5 for the name a.txt, then the fourth data
  // byte. It holds only while this entry comes first and its name keeps five characters. XOR with
  // 0xFF inverts all eight bits, so the byte is sure to change.
  Bytes archive = ZipArchive::encode({{"a.txt", false, Bytes(4000, 'x')}}, 0);
  // The deflated data starts after the 30-byte local header and the name; flip a byte inside it.
  archive[30 + 5 + 3] ^= 0xFF;
  EXPECT_THROW((void)ZipArchive::read(archive), ZipArchiveError);
}

}  // namespace
}  // namespace tessarel::zip_archive_test
