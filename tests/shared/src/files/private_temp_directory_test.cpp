/*
 * Checks that generated temporary names lie in the private folder, keep their prefix and suffix,
 * and differ from call to call.
 */
#include "shared/src/files/private_temp_directory.h"

#include <gtest/gtest.h>

#include <set>

namespace tessarel::private_temp_directory_test {
namespace {

TEST(PrivateTemporaryNameTest, NamesAreDistinctInThePrivateFolderAndNothingIsMadeUnderThem) {
  std::set<std::filesystem::path> names;
  for (int i = 0; i < 3; ++i) {
    const auto archive = privateTemporaryName("files-archive-", ".zip");
    const auto folder = privateTemporaryName("docx-fonts-");
    EXPECT_EQ(archive.parent_path(), privateTempDirectory());
    EXPECT_TRUE(archive.filename().string().starts_with("files-archive-")) << archive;
    EXPECT_EQ(archive.extension(), ".zip");
    EXPECT_TRUE(folder.filename().string().starts_with("docx-fonts-")) << folder;
    // Only a name is handed out; making the file is left to the caller.
    EXPECT_FALSE(std::filesystem::exists(archive));
    names.insert(archive);
    names.insert(folder);
  }
  // Three rounds of two names: the set drops repeats, so a smaller size means a duplicate.
  EXPECT_EQ(names.size(), 6u);
}

}  // namespace
}  // namespace tessarel::private_temp_directory_test
