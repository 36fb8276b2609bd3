/*
 * Checks which file names the upload filter accepts, how a caller's list narrows that choice, and
 * what is logged and told to the user about the rest. The filter works on any file type through a
 * function that gets the name; here the files are plain strings. The last test covers the
 * extension parsing on its own.
 */
#include "shared/src/files/supported_upload_types.h"

#include <gtest/gtest.h>

#include "tests/shared/src/files/log_records.h"

namespace tessarel::test::supported_upload_types_test {
namespace {

const std::function<std::string(const std::string&)> kSelf = [](const std::string& name) { return name; };

TEST(SupportedUploadTypes, TheListHoldsTheFortyEightExtensionsInOrder) {
  const auto& extensions = SupportedUploadTypes::extensions();
  ASSERT_EQ(extensions.size(), 48u);
  EXPECT_EQ(extensions.front(), "pdf");
  EXPECT_EQ(extensions[15], "zip");
  EXPECT_EQ(extensions.back(), "msg");
}

// Case and outer spaces don't matter, and only the last dot counts, so "a.b.tar.gz" is judged as
// gz. A name with nothing before or after its only dot has no extension and is rejected.
TEST(SupportedUploadTypes, NamesAreJudgedByTheExtensionOfTheirTrimmedName) {
  const std::vector<std::string> accepted = {"report.PDF", " plan.dwg ", "a.b.tar.gz", "photo.HEIC", "x.3gpp"};
  const std::vector<std::string> rejected = {".pdf", "report.", "report", "movie.mkv", "", "."};
  for (const auto& name : accepted)
    EXPECT_TRUE(SupportedUploadTypes::filter<std::string>({name}, kSelf).rejected.empty()) << name;
  for (const auto& name : rejected) {
    EXPECT_EQ(SupportedUploadTypes::filter<std::string>({name}, kSelf).rejected, std::vector<std::string>{name})
        << "[" << name << "]";
  }
}

// "mkv" is in the caller's list but not among the supported types, so c.mkv stays rejected: the
// list can take types away but can't add one.
TEST(SupportedUploadTypes, ANarrowingListIsLowerCasedAndOnlyNarrows) {
  // Recording has to start before the filter runs, or its warning would not be in the buffer.
  startRecordingLogs();
  auto result = SupportedUploadTypes::filter<std::string>({"a.pdf", " b.docx ", "c.mkv"}, kSelf,
                                                          std::vector<std::string>{"PDF", "mkv"}, "PDF only");
  EXPECT_EQ(result.accepted, std::vector<std::string>{"a.pdf"});
  EXPECT_EQ(result.rejected, (std::vector<std::string>{" b.docx ", "c.mkv"}));
  EXPECT_EQ(result.supportedSummary, "PDF only");
  auto warnings = matchingLogRecords({.level = "warn", .startsWith = kUnsupportedFilesRejectedLog, .holds = {"2"}});
  ASSERT_EQ(warnings.size(), 1u);
  // Rejected names are logged as they were given, spaces included, and the counts are logged as
  // text.
  EXPECT_EQ(warnings[0]["rejected"], " b.docx , c.mkv");
  EXPECT_EQ(warnings[0]["accepted"], "1");
}

// Past three names the rest are only counted: five rejected files give "a, b, c and 2 more". With
// none rejected the message is empty.
TEST(SupportedUploadTypes, TheRejectionMessageNamesUpToThreeFiles) {
  const std::string summary = SupportedUploadTypes::kDefaultSummary;
  struct Case {
    std::vector<std::string> rejected;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{"a"}, "a is not a supported file type. Supported: " + summary + "."},
      {{"a", "b"}, "Skipped 2 unsupported files: a, b. Supported: " + summary + "."},
      {{"a", "b", "c"}, "Skipped 3 unsupported files: a, b, c. Supported: " + summary + "."},
      {{"a", "b", "c", "d", "e"}, "Skipped 5 unsupported files: a, b, c and 2 more. Supported: " + summary + "."},
  };
  for (const auto& c : cases) {
    UploadFileFilterResult<std::string> result{{}, c.rejected, summary};
    EXPECT_EQ(result.rejectionMessage(), c.message) << c.rejected.size() << " rejected";
    // Emptiness looks at the accepted files alone, so it holds even when some were rejected.
    EXPECT_TRUE(result.isEmpty());
  }
}

// The directory is cut off first, so the dot in "dir.v2/readme" doesn't count, and a leading dot
// marks a hidden file, not an extension. Spaces are kept here (" plan.dwg " gives "dwg "), so
// trimming is the task of the upload filter.
TEST(PlatformFileNameParts, TheExtensionIsTheLowerCaseTextAfterTheLastDotOfTheBaseName) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"archive.tar.gz", "gz"},      {"Report.PDF", "pdf"},   {".env", std::nullopt},
      {"notes.", std::nullopt},      {"notes", std::nullopt}, {"dir.v2/readme", std::nullopt},
      {"dir/.hidden", std::nullopt}, {" plan.dwg ", "dwg "}};
  for (const auto& [name, extension] : cases) EXPECT_EQ(PlatformFileNameParts::extension(name), extension) << name;
}

}  // namespace
}  // namespace tessarel::test::supported_upload_types_test
