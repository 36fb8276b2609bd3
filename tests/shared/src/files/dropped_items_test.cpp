/*
 * Expands dropped files and folders from a sandbox on disk and checks the flat list of files that
 * comes out, along with the log records written on the way. Tests build a tree with touch, run the
 * asynchronous expansion to its end with expand and compare the paths taken out by pathsOf. The
 * last test checks isDirectoryPath on its own.
 */
#include "shared/src/files/dropped_items.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/shared/src/files/log_records.h"
#include "tests/support/sandbox.h"

namespace tessarel::test::dropped_items_test {
namespace {

namespace fs = std::filesystem;

std::string touch(const fs::path& path) {
  // An ofstream does not create missing folders; without this step it would fail silently and
  // leave no file.
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "x";
  return path.string();
}

std::vector<DroppedItem> expand(std::vector<DroppedItem> items) {
  return runUntilComplete(expandDroppedItems(std::move(items)));
}

std::vector<std::string> pathsOf(const std::vector<DroppedItem>& files) {
  std::vector<std::string> paths;
  for (const auto& file : files) {
    // A folder left in the result fails the test here, but its path is still collected so that the
    // caller's comparison shows the whole list.
    EXPECT_EQ(file.kind, DroppedItem::Kind::file);
    paths.push_back(file.path);
  }
  return paths;
}

class DroppedItemsTest : public ::testing::Test {
 protected:
  void SetUp() override { startRecordingLogs(); }
  fs::path root_ = sandboxDir() / "drop";
};

TEST_F(DroppedItemsTest, DroppedFilesPassThroughInOrder) {
  const auto b = touch(root_ / "b.pdf");
  const auto a = touch(root_ / "a.pdf");
  std::vector<DroppedItem> items = {DroppedItem::file(b), DroppedItem::file(a)};
  // b comes before a, so a result sorted by name would fail.
  EXPECT_EQ(expand(items), items);
}

TEST_F(DroppedItemsTest, AFolderGivesItsFilesButNothingHidden) {
  const auto a = touch(root_ / "job" / "a.pdf");
  touch(root_ / "job" / ".hidden.pdf");
  touch(root_ / "job" / ".git" / "config");
  touch(root_ / "job" / ".git" / "objects" / "pack.pdf");
  // pack.pdf has no dot in its own name; it is left out because the walk does not enter the hidden
  // .git folder.
  EXPECT_EQ(pathsOf(expand({DroppedItem::folder((root_ / "job").string())})), std::vector<std::string>{a});
  // With the quotes, a longer path that merely begins with this one does not match.
  const std::string quoted = "\"" + (root_ / "job").string() + "\"";
  EXPECT_EQ(
      matchingLogRecords({.level = "info", .startsWith = kDroppedFolderExpandedLog, .holds = {quoted, "1"}}).size(),
      1u);
}

TEST_F(DroppedItemsTest, NestedFoldersExpandDepthFirstInListingOrder) {
  touch(root_ / "job" / "one.pdf");
  touch(root_ / "job" / "sub" / "inner.pdf");
  touch(root_ / "job" / "sub" / "deeper" / "deepest.pdf");
  touch(root_ / "job" / "two.pdf");
  // What the walk should give, from the file system's own listing order.
  std::vector<std::string> expected;
  // The order of directory_iterator is unspecified, so the expected list cannot be written by
  // hand. Recursing as soon as a folder is met puts its files where the folder was listed, not
  // after its siblings. The std::function type lets the lambda call itself by name.
  std::function<void(const fs::path&)> list = [&](const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_directory()) {
        list(entry.path());
      } else {
        expected.push_back(entry.path().string());
      }
    }
  };
  list(root_ / "job");
  // The folder is handed over as a file item on purpose: the expansion must find out from the disk
  // that it is a directory.
  EXPECT_EQ(pathsOf(expand({DroppedItem::file((root_ / "job").string())})), expected);
}

TEST_F(DroppedItemsTest, AFolderWhoseChildrenCameWithTheDropIsNotReadFromDisk) {
  // Nothing creates these paths, so the result can only come from the children given with the
  // items, at both levels.
  auto children = {DroppedItem::file("/nowhere/a.pdf"),
                   DroppedItem::folder("/nowhere/sub", {DroppedItem::file("/nowhere/sub/b.pdf")})};
  EXPECT_EQ(pathsOf(expand({DroppedItem::folder("/nowhere", children)})),
            (std::vector<std::string>{"/nowhere/a.pdf", "/nowhere/sub/b.pdf"}));
}

TEST_F(DroppedItemsTest, AFolderThatCannotBeReadGivesNoFilesAnErrorAndTheCount) {
  const std::string missing = (root_ / "gone").string();
  const auto kept = touch(root_ / "kept.pdf");
  // The unreadable folder comes first, so the kept file shows that the expansion goes on after a
  // failure.
  EXPECT_EQ(pathsOf(expand({DroppedItem::folder(missing), DroppedItem::file(kept)})), std::vector<std::string>{kept});
  const std::string quoted = "\"" + missing + "\"";
  EXPECT_EQ(matchingLogRecords({.level = "error", .holds = {quoted}}).size(), 1u);
  // The summary record is written even after the error, with a count of 0.
  EXPECT_EQ(
      matchingLogRecords({.level = "info", .startsWith = kDroppedFolderExpandedLog, .holds = {quoted, "0"}}).size(),
      1u);
}

TEST_F(DroppedItemsTest, ALinkBackIntoTheFolderEndsTheWalkAndBrokenLinksAreSkipped) {
  const auto a = touch(root_ / "job" / "a.pdf");
  // The link points to its own parent. Following it again and again would list the same file as
  // job/loop/a.pdf, job/loop/loop/a.pdf and so on; the expected list has it once, under its direct
  // path.
  fs::create_directory_symlink(root_ / "job", root_ / "job" / "loop");
  fs::create_symlink(root_ / "nothing", root_ / "job" / "broken.pdf");
  EXPECT_EQ(pathsOf(expand({DroppedItem::folder((root_ / "job").string())})), std::vector<std::string>{a});
}

TEST_F(DroppedItemsTest, IsDirectoryPathFollowsLinksAndAnswersFalseForNothing) {
  fs::create_directories(root_ / "dir");
  fs::create_directory_symlink(root_ / "dir", root_ / "link");
  const auto file = touch(root_ / "f.txt");
  EXPECT_TRUE(runUntilComplete(isDirectoryPath((root_ / "link").string())));
  // A regular file, an empty path and a missing path answer false instead of throwing.
  EXPECT_FALSE(runUntilComplete(isDirectoryPath(file)));
  EXPECT_FALSE(runUntilComplete(isDirectoryPath("")));
  EXPECT_FALSE(runUntilComplete(isDirectoryPath((root_ / "missing").string())));
}

}  // namespace
}  // namespace tessarel::test::dropped_items_test
