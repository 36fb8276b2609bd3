#include "shared/src/files/zip_archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes zipArchiveBytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ZipArchiveTest, AnEncodedArchiveReadsBackInOrderWithDirectories) {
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

struct BoundCase {
  std::string label;
  std::vector<ZipArchiveEntry> entries;
  ZipArchiveBounds bounds;
  std::string error;
};

TEST(ZipArchiveTest, ArchivesPastABoundOrNotZipAtAllFailWithAClearError) {
  const Bytes zeros(1 << 20, 0);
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
      ADD_FAILURE() << c.label << " was read";
    } catch (const ZipArchiveError& error) {
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << c.label << ": " << error.what();
    }
  }
  EXPECT_THROW((void)ZipArchive::read(zipArchiveBytesOf("name,qty\nCafe,2\n")), ZipArchiveError);
  EXPECT_THROW((void)ZipArchive::read(Bytes{}), ZipArchiveError);
}

TEST(ZipArchiveTest, ADamagedEntryFailsInsteadOfGivingWrongBytes) {
  Bytes archive = ZipArchive::encode({{"a.txt", false, Bytes(4000, 'x')}}, 0);
  // The deflated data starts after the 30-byte local header and the name; flip a byte inside it.
  archive[30 + 5 + 3] ^= 0xFF;
  EXPECT_THROW((void)ZipArchive::read(archive), ZipArchiveError);
}

}  // namespace
}  // namespace tessarel
